// The parameter editor's seven tabs and its row of buttons: each field with what it accepts
// (and the status line's word when a typed character is refused), the tabs' layouts, and
// their texts in the language in force. The window's modes and handlers are in
// panel_init.cpp.
#include "config/panel_init.h"

#include "base/qt_messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace talvex {

namespace {

using namespace field;

// How long the status line tells why a typed character was refused.
constexpr int RefusalShownMilliseconds = 6000;

// Text fields are limited by their length alone, the numeric kinds by a validator, and MonthYear,
// Date and Time by an input mask that fixes each character's place.
enum class Kind { Text, Decimal, Float, Float3, Integer, SignedInteger, MonthYear, Date, Time };

// One entry per field that `makeEdit` finds by its id. A field with no entry gets a plain line
// edit: no length limit, no validator, no width limit, no refusal message, and its designed length
// stays 0.
struct FieldKind {
    int field;
    Kind kind;
    int length; // at most this many characters typed
};

// What each field accepts. Decimal fields take a number with the decimal point, float
// fields a signed one (the probe's coefficients may be negative or in E notation); the
// pressure adjustment is a signed whole number of millibars.
const std::vector<FieldKind>& field_kinds() {
    // Built once, at the first call, by a lambda so the two ranges of coefficients can be appended
    // to the fixed list.
    static const std::vector<FieldKind> kinds = [] {
        std::vector<FieldKind> k = {
            {pic_param, Kind::Text, 4},
            {flash_param_1, Kind::Text, 15},
            {flash_param_2, Kind::Decimal, 4},
            {flash_param_3, Kind::Decimal, 4},
            {flash_param_4, Kind::Integer, 3},
            {flash_param_5, Kind::Decimal, 4},
            {flash_param_6, Kind::Decimal, 4},
            {flash_param_7, Kind::Decimal, 4},
            {flash_param_8, Kind::Decimal, 4},
            {flash_param_9, Kind::SignedInteger, 3},
            {flash_param_11, Kind::Integer, 2},
            {flash_param_12, Kind::Integer, 2},
            {flash_param_16, Kind::Decimal, 4},
            {flash_param_17, Kind::Float, 6},
            {flash_param_30, Kind::Integer, 15},
            {flash_param_31, Kind::Float3, 6},
            {flash_param_38_39, Kind::MonthYear, 7},
            {flash_param_40, Kind::Integer, 2},
            {virtual_param_1, Kind::MonthYear, 7},
            {flash_param_41, Kind::Integer, 3},
            {flash_param_42, Kind::Integer, 3},
            {flash_param_43, Kind::Integer, 3},
            {eep_param_45, Kind::Integer, 9},
            {eep_param_46, Kind::Integer, 3},
            {eep_param_47, Kind::Decimal, 4},
            {eep_param_48, Kind::Decimal, 4},
            {eep_param_49_51, Kind::Date, 8},
            {eep_param_52_53, Kind::Time, 5},
            {eep_param_57, Kind::Integer, 2},
        };
        // Twelve pressure coefficients, 18 to 29 inclusive, taken as consecutive ids. That matches
        // the twelve names `buildPressureTab` passes to `coefficientTable` starting at
        // `flash_param_18`.
        for (int f = flash_param_18; f <= flash_param_29; ++f)
            k.push_back({f, Kind::Float, 15});
        // Six humidity coefficients, 32 to 37. With `flash_param_31` (Float3, listed above) they
        // give the seven consecutive fields Beta, Gamma, a0, b0, c0, a1, b1 of the humidity table.
        for (int f = flash_param_32; f <= flash_param_37; ++f)
            k.push_back({f, Kind::Float, 6});
        return k;
    }();
    return kinds;
}

// A number typed with the decimal comma keeps its value: the comma becomes the point the
// probe and the files use.
class NumberValidator : public QRegularExpressionValidator {
  public:
    using QRegularExpressionValidator::QRegularExpressionValidator;
    // The comma is replaced in the text itself before the pattern is matched, so "3,5" is stored
    // as "3.5" and accepted as a Decimal. The replacement keeps the length, so the cursor position
    // stays valid.
    State validate(QString& input, int& pos) const override {
        input.replace(QLatin1Char(','), QLatin1Char('.'));
        return QRegularExpressionValidator::validate(input, pos);
    }
};

// Text and the three masked kinds get no validator (nullptr). Every pattern also matches the empty
// text and partial entries such as "-", "1." or "1e", so a field can be cleared or typed into
// character by character. Float3 refuses a fourth decimal, so "1.2345" stops at "1.234".
QValidator* validator_for(Kind kind, QObject* parent) {
    const char* pattern = nullptr;
    switch (kind) {
    case Kind::Decimal:
        pattern = "[0-9]*\\.?[0-9]*";
        break;
    case Kind::Float:
        pattern = "-?[0-9]*\\.?[0-9]*([eE][-+]?[0-9]*)?";
        break;
    case Kind::Float3:
        pattern = "-?[0-9]*\\.?[0-9]{0,3}";
        break;
    case Kind::Integer:
        pattern = "[0-9]*";
        break;
    case Kind::SignedInteger:
        pattern = "[-+]?[0-9]*";
        break;
    default:
        return nullptr;
    }
    // The edit is the validator's parent, so the validator goes with it.
    return new NumberValidator(QRegularExpression(QString::fromLatin1(pattern)), parent);
}

// What a field accepts, as the status line says it when a typed character is refused.
QString accepted_by(Kind kind, int length) {
    // The default branch covers the masked kinds, where a refused character is one that does not
    // fit the mask's next place.
    switch (kind) {
    case Kind::Decimal:
        return TForm_Init::tr("un nombre positif de %1 caractères au plus, avec le point ou la "
                              "virgule décimale")
            .arg(length);
    case Kind::Float:
        return TForm_Init::tr("un nombre de %1 caractères au plus, avec son signe, le point ou la "
                              "virgule décimale et un exposant E")
            .arg(length);
    case Kind::Float3:
        return TForm_Init::tr("un nombre de %1 caractères au plus, avec son signe, le point ou la "
                              "virgule décimale et trois décimales")
            .arg(length);
    case Kind::Integer:
        return TForm_Init::tr("un nombre entier positif de %1 chiffres au plus").arg(length);
    case Kind::SignedInteger:
        return TForm_Init::tr("un nombre entier de %1 caractères au plus, avec son signe")
            .arg(length);
    case Kind::Text:
        return TForm_Init::tr("%1 caractères au plus").arg(length);
    default:
        return TForm_Init::tr("des chiffres à leur place");
    }
}

} // namespace

// Registers the edit in `edits_` under its field id (`at` throws for an id outside `field::Count`)
// and names it after the field. It then scans `field_kinds` for the field's entry to apply its
// length, mask or validator, its refusal message and its width.
QLineEdit* TForm_Init::makeEdit(int textField, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(text_field(textField).name));
    edits_.at(static_cast<size_t>(textField)) = e;
    for (const FieldKind& k : field_kinds()) {
        if (k.field != textField)
            continue;
        // Recorded for every kind, masked ones included. For those, the length (7, 8 or 5) equals
        // the mask's character count and no maximum length is set.
        designedLength_.at(static_cast<size_t>(textField)) = k.length;
        switch (k.kind) {
        case Kind::MonthYear:
            e->setInputMask(QStringLiteral("00/0000;_"));
            break;
        case Kind::Date:
            e->setInputMask(QStringLiteral("00/00/00;_"));
            break;
        case Kind::Time:
            e->setInputMask(QStringLiteral("00:00;_"));
            break;
        default:
            e->setMaxLength(k.length);
            if (QValidator* v = validator_for(k.kind, e))
                e->setValidator(v);
        }
        // A character refused is never dropped without a word.
        connect(e, &QLineEdit::inputRejected, this,
                [this, textField, kind = k.kind, length = k.length] {
                    // Shows the field's description and what its kind accepts for
                    // `RefusalShownMilliseconds`, for example "accepts a whole positive number of
                    // 3 digits at most" for `flash_param_41`.
                    StatusBar->showMessage(
                        tr("Caractère refusé : « %1 » accepte %2.")
                            .arg(fromProgramText(std::string(text_field(textField).description)),
                                 accepted_by(kind, length)),
                        RefusalShownMilliseconds);
                });
        // Room for the designed length, capped at 15, plus two digits, in widths of '0', then 12
        // pixels. A length of 4 gives six digit widths plus 12, and the 15-character coefficients
        // stop at 17 digit widths.
        const int characters = std::min(k.length, 15) + 2;
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * characters + 12);
    }
    return e;
}

// The label starts empty. `retranslate` later sets its text from the kept French source, so
// `french` must be a string that lives as long as the window, such as a literal marked with
// `QT_TR_NOOP`.
QLabel* TForm_Init::label(QWidget* parent, const char* french) {
    auto* l = new QLabel(parent);
    labels_.push_back({l, french});
    return l;
}

// Same as `label`: the title comes later from `retranslate`, through `groups_`.
QGroupBox* TForm_Init::group(QWidget* parent, const char* french) {
    auto* g = new QGroupBox(parent);
    groups_.push_back({g, french});
    return g;
}

// Tabs are appended in call order, and `retranslate` names them by index 0 to 6. The build order
// general, Radon, pressure, temperature, humidity, GSM, comments must therefore stay as it is.
// `PageControl` must exist first.
QWidget* TForm_Init::addPage(const char* name) {
    auto* page = new QWidget(PageControl);
    page->setObjectName(QString::fromLatin1(name));
    PageControl->addTab(page, QString());
    return page;
}

namespace {

// A field the probe fills and the user cannot change, and that looks it: the window's
// colour behind its text instead of the white of a field to type in.
void showAsReadOnly(QLineEdit* field) {
    // Read-only rather than disabled, so the text stays readable and can still be selected and
    // copied.
    field->setReadOnly(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    field->setPalette(palette);
}

// Widgets side by side, left-aligned.
QHBoxLayout* rowOf(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets)
        row->addWidget(w);
    // The trailing stretch takes the spare width, keeping the widgets on the left.
    row->addStretch(1);
    return row;
}

// Labels and their fields, one pair a row from `first`.
void addRows(QGridLayout* grid, std::initializer_list<std::pair<QLabel*, QWidget*>> rows,
             int first = 0) {
    // Label in column 0, field in column 1, one row per pair, starting at `first`.
    int row = first;
    for (const auto& [label, field] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
}

} // namespace

// `places` must have at least as many entries as `names`: it is indexed without a check. Each
// place column takes two grid columns, the name at 2c and the field at 2c+1. The names use a plain
// QLabel, outside `labels_`, so they are never translated.
QGroupBox* TForm_Init::coefficientTable(QWidget* parent, const char* french,
                                        const std::vector<const char*>& names, int first,
                                        const std::vector<std::pair<int, int>>& places) {
    QGroupBox* box = group(parent, french);
    auto* table = new QGridLayout(box);
    int lastColumn = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const auto [row, column] = places[i];
        table->addWidget(new QLabel(QString::fromLatin1(names[i]), box), row, column * 2);
        table->addWidget(makeEdit(first + static_cast<int>(i), box), row, column * 2 + 1);
        lastColumn = std::max(lastColumn, column * 2 + 1);
    }
    // A stretch after the last field column keeps the table to the left. For pressure, column 3
    // uses grid columns 6 and 7, and the stretch goes on 8.
    table->setColumnStretch(lastColumn + 1, 1);
    return box;
}

void TForm_Init::buildGeneralTab() {
    QWidget* page = TabSheet_general = addPage("TabSheet_general");
    auto* grid = new QGridLayout(page);
    grid->addLayout(rowOf({label(page, QT_TR_NOOP("Sonde n°")), makeEdit(flash_param_1, page)}), 0,
                    0, 1, 2);

    QGroupBox* model = group(page, QT_TR_NOOP(" Modèle "));
    addRows(new QGridLayout(model),
            {{label(model, QT_TR_NOOP("Version Soft")), makeEdit(pic_param, model)},
             {label(model, QT_TR_NOOP("Type de Sonde")), makeEdit(eep_param_57, model)}});
    // The software version is filled from the probe only.
    showAsReadOnly(edit(pic_param));
    grid->addWidget(model, 1, 0);

    QGroupBox* battery = group(page, QT_TR_NOOP(" Batterie "));
    addRows(new QGridLayout(battery),
            {{label(battery, QT_TR_NOOP("Coefficient Batterie")), makeEdit(flash_param_16, battery)},
             {label(battery, QT_TR_NOOP("Tension minimale (Volts)")), makeEdit(eep_param_47, battery)},
             {label(battery, QT_TR_NOOP("Référence (Volts)")), makeEdit(eep_param_48, battery)}});
    grid->addWidget(battery, 1, 1);

    QGroupBox* maintenance = group(page, QT_TR_NOOP(" Maintenance "));
    addRows(new QGridLayout(maintenance),
            {{label(maintenance, QT_TR_NOOP("Dernière maintenance")),
              makeEdit(flash_param_38_39, maintenance)},
             {label(maintenance, QT_TR_NOOP("Intervalle (années)")),
              makeEdit(flash_param_40, maintenance)},
             {label(maintenance, QT_TR_NOOP("Prochaine maintenance")),
              makeEdit(virtual_param_1, maintenance)}});
    // Next maintenance is derived, by `flash_param_38_39Exit`, from the last maintenance and the
    // interval, so it is not typed.
    edit(virtual_param_1)->setEnabled(false);
    grid->addWidget(maintenance, 2, 0);

    QGroupBox* measures = group(page, QT_TR_NOOP(" Mesures "));
    auto* measuresGrid = new QGridLayout(measures);
    addRows(measuresGrid,
            {{label(measures, QT_TR_NOOP("Nombre de mesures")), makeEdit(eep_param_45, measures)},
             {label(measures, QT_TR_NOOP("Période d'acquisition en minutes")),
              makeEdit(eep_param_46, measures)}});
    measuresGrid->addWidget(label(measures, QT_TR_NOOP("Lancement le")), 2, 0);
    measuresGrid->addLayout(rowOf({makeEdit(eep_param_49_51, measures),
                                   label(measures, QT_TR_NOOP("à")),
                                   makeEdit(eep_param_52_53, measures)}),
                            2, 1);
    // The number of measurements is shown as read-only.
    showAsReadOnly(edit(eep_param_45));
    grid->addWidget(measures, 2, 1);
    grid->setRowStretch(3, 1);

    // The three masked fields and the derived next-maintenance field pass their events to this
    // window's `eventFilter` first.
    for (int f : {flash_param_38_39, virtual_param_1, eep_param_49_51, eep_param_52_53})
        edit(f)->installEventFilter(this);
}

void TForm_Init::buildRadonTab() {
    QWidget* page = TabSheet_Radon = addPage("TabSheet_Radon");
    auto* grid = new QGridLayout(page);
    const std::array<const char*, 3> columns = {QT_TR_NOOP("Radon 1"), QT_TR_NOOP("Radon 2"),
                                                QT_TR_NOOP("Radon 3")};
    // Row c holds the coefficient and background fields of column c, in the order of `columns`.
    const std::array<std::array<int, 2>, 3> fieldsOf = {
        {{flash_param_2, flash_param_3}, {flash_param_5, flash_param_6}, {flash_param_7, flash_param_8}}};
    for (size_t c = 0; c < 3; ++c) {
        QGroupBox* g = group(page, columns[c]);
        addRows(new QGridLayout(g), {{label(g, QT_TR_NOOP("Coef Radon")), makeEdit(fieldsOf[c][0], g)},
                                     {label(g, QT_TR_NOOP("Bruit de fond")), makeEdit(fieldsOf[c][1], g)}});
        grid->addWidget(g, 0, static_cast<int>(c));
    }
    // Spans all three Radon columns.
    grid->addLayout(rowOf({label(page, QT_TR_NOOP("Temps de détermination du bruit de fond")),
                           makeEdit(flash_param_4, page)}),
                    1, 0, 1, 3);

    QGroupBox* alarms = group(page, QT_TR_NOOP("Alarmes"));
    addRows(new QGridLayout(alarms),
            {{label(alarms, QT_TR_NOOP("Seuil d'alarme 1")), makeEdit(flash_param_41, alarms)},
             {label(alarms, QT_TR_NOOP("Seuil d'alarme 2")), makeEdit(flash_param_42, alarms)}});
    grid->addWidget(alarms, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
}

void TForm_Init::buildPressureTab() {
    QWidget* page = TabSheet_Pression = addPage("TabSheet_Pression");
    auto* grid = new QGridLayout(page);
    grid->addLayout(rowOf({label(page, QT_TR_NOOP("Ajustement Pression")),
                           makeEdit(flash_param_9, page), label(page, QT_TR_NOOP("(mBar)"))}),
                    0, 0);
    // Three rows of four: i = 5 gives row 1, column 1, which is "b1". The row is the letter and
    // the column the index.
    std::vector<std::pair<int, int>> places;
    for (int i = 0; i < 12; ++i)
        places.push_back({i / 4, i % 4});
    grid->addWidget(coefficientTable(page, QT_TR_NOOP("Coefficients Pression"),
                                     {"a0", "a1", "a2", "a3", "b0", "b1", "b2", "b3", "c0", "c1",
                                      "c2", "c3"},
                                     flash_param_18, places),
                    1, 0);
    grid->setRowStretch(2, 1);
}

void TForm_Init::buildTemperatureTab() {
    QWidget* page = TabSheet_Temperature = addPage("TabSheet_Temperature");
    auto* grid = new QGridLayout(page);
    // The temperature coefficient is carried unchanged, never shown.
    QLabel* coefficient = label(page, QT_TR_NOOP("Coefficient Température"));
    // `flash_param_30` is still created and registered in `edits_`, so `fields()` and `setFields`
    // carry its text even though it is hidden below.
    addRows(grid, {{coefficient, makeEdit(flash_param_30, page)},
                   {label(page, QT_TR_NOOP("Température de mise en route chauffage (°C)")),
                    makeEdit(flash_param_43, page)}});
    coefficient->setVisible(false);
    edit(flash_param_30)->setVisible(false);
    grid->setRowStretch(2, 1);
    // The stretch on column 2 keeps both columns of fields to the left.
    grid->setColumnStretch(2, 1);
}

void TForm_Init::buildHumidityTab() {
    QWidget* page = TabSheet_Humidite = addPage("TabSheet_Humidite");
    auto* grid = new QGridLayout(page);
    grid->addLayout(rowOf({label(page, QT_TR_NOOP("Coefficient de pluviométrie")),
                           makeEdit(flash_param_17, page),
                           label(page, QT_TR_NOOP("(mm H2O / Impulsion)"))}),
                    0, 0);
    // Beta and Gamma, then a0 b0 c0, then a1 b1.
    grid->addWidget(coefficientTable(page, QT_TR_NOOP("Coefficients Humidité"),
                                     {"Beta", "Gamma", "a0", "b0", "c0", "a1", "b1"}, flash_param_31,
                                     {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}}),
                    1, 0);
    grid->setRowStretch(2, 1);
}

void TForm_Init::buildGsmTab() {
    QWidget* page = TabSheet_Gsm = addPage("TabSheet_Gsm");
    auto* grid = new QGridLayout(page);

    // Builds one two-choice box. Ids 0 and 1 follow the items' order, the box owns the button
    // group, and `buttons` receives the group through its reference.
    auto radioGroup = [this, page](const char* name, const char* french, QButtonGroup*& buttons,
                                   std::array<QRadioButton*, 2>& items) {
        QGroupBox* box = group(page, french);
        box->setObjectName(QString::fromLatin1(name));
        auto* column = new QVBoxLayout(box);
        buttons = new QButtonGroup(box);
        for (int i = 0; i < 2; ++i) {
            QRadioButton*& item = items[static_cast<size_t>(i)];
            item = new QRadioButton(box);
            item->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
            buttons->addButton(item, i);
            column->addWidget(item);
        }
        // Checked before the connection below exists, so building the tab does not call
        // `AccessControl`.
        items[0]->setChecked(true);
        // What may be changed follows the selection.
        connect(buttons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
            if (checked)
                AccessControl();
        });
        return box;
    };
    flash_param_10 = radioGroup("flash_param_10", QT_TR_NOOP("Type de connexion"), comTypeGroup_,
                                flash_param_10_items);
    GSM_Mode = radioGroup("GSM_Mode", QT_TR_NOOP("Fonctionnement GSM"), gsmModeGroup_, GSM_Mode_items);
    grid->addWidget(flash_param_10, 0, 0, 1, 2);
    grid->addWidget(GSM_Mode, 1, 0);
    grid->addWidget(label(page, QT_TR_NOOP("( Augmente l'autonomie de\nla  sonde  en  réduisant  la\n"
                                           "consommation en courant )")),
                    1, 1);

    grid->addWidget(label(page, QT_TR_NOOP("Plage de fonctionnement :")), 2, 0, 1, 2);
    grid->addLayout(rowOf({label(page, QT_TR_NOOP("Mise en marche de")), makeEdit(flash_param_11, page),
                           label(page, QT_TR_NOOP("h à")), makeEdit(flash_param_12, page),
                           label(page, QT_TR_NOOP("h"))}),
                    3, 0, 1, 2);

    grid->addWidget(label(page, QT_TR_NOOP("Uniquement les jours suivants :")), 4, 0, 1, 2);
    auto* dayRow = new QHBoxLayout;
    // Object names only; the visible texts come from `retranslate`. The seven names fill
    // `DayCount` places, in the same order as `dayTexts` there.
    static const char* const dayNames[DayCount] = {"Lundi", "Mardi", "Mercredi", "Jeudi",
                                                   "Vendredi", "Samedi", "Dimanche"};
    for (size_t d = 0; d < DayCount; ++d) {
        days[d] = new QCheckBox(page);
        days[d]->setObjectName(QString::fromLatin1(dayNames[d]));
        dayRow->addWidget(days[d]);
    }
    dayRow->addStretch(1);
    grid->addLayout(dayRow, 5, 0, 1, 2);
    grid->setRowStretch(6, 1);
}

void TForm_Init::buildCommentTab() {
    TabSheet_Commentaires = addPage("TabSheet_Commentaires");
    auto* column = new QVBoxLayout(TabSheet_Commentaires);
    flash_param_44 = new QPlainTextEdit(TabSheet_Commentaires);
    flash_param_44->setObjectName(QStringLiteral("flash_param_44"));
    // Tab moves to the next control: a tab in the comment would come back as a line break.
    flash_param_44->setTabChangesFocus(true);
    // Key and other events of the comment pass through this window's `eventFilter` first.
    flash_param_44->installEventFilter(this);
    column->addWidget(flash_param_44);
}

QWidget* TForm_Init::buildButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each button is created without text; `retranslate` gives it one.
    auto button = [this](QWidget* parent, const char* name) {
        auto* b = new QPushButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        // Enter in a field must not press a button.
        b->setAutoDefault(false);
        return b;
    };
    // A group of two buttons, shown or hidden together.
    auto panel = [&row, &button](const char* name, const char* first, QPushButton*& firstButton,
                                 const char* second, QPushButton*& secondButton) {
        auto* group = new QWidget(row);
        group->setObjectName(QString::fromLatin1(name));
        auto* pair = new QHBoxLayout(group);
        pair->setContentsMargins(0, 0, 0, 0);
        firstButton = button(group, first);
        secondButton = button(group, second);
        pair->addWidget(firstButton);
        pair->addWidget(secondButton);
        return group;
    };
    PanelButton2 = panel("PanelButton2", "LoadParamButton", LoadParamButton, "SaveParamButton",
                         SaveParamButton);
    Bevel4 = new QFrame(row);
    Bevel4->setObjectName(QStringLiteral("Bevel4"));
    Bevel4->setFrameShape(QFrame::VLine);
    Bevel4->setFrameShadow(QFrame::Sunken);
    PanelButton1 = panel("PanelButton1", "ReadParamButton", ReadParamButton, "WriteParamButton",
                         WriteParamButton);
    InitButton = button(row, "InitButton");
    CANCELButton = button(row, "CANCELButton");
    OKButton = button(row, "OKButton");
    layout->addWidget(PanelButton2);
    layout->addWidget(Bevel4);
    layout->addWidget(PanelButton1);
    // The stretch pushes ANNULER, INITIALISATION and OK to the right edge, in that order.
    layout->addStretch(1);
    layout->addWidget(CANCELButton);
    layout->addWidget(InitButton);
    layout->addWidget(OKButton);

    connect(LoadParamButton, &QPushButton::clicked, this, &TForm_Init::LoadParamButtonClick);
    connect(SaveParamButton, &QPushButton::clicked, this, &TForm_Init::SaveParamButtonClick);
    connect(ReadParamButton, &QPushButton::clicked, this, &TForm_Init::ReadParamButtonClick);
    connect(WriteParamButton, &QPushButton::clicked, this, &TForm_Init::WriteParamButtonClick);
    connect(InitButton, &QPushButton::clicked, this, &TForm_Init::InitButtonClick);
    connect(CANCELButton, &QPushButton::clicked, this, &TForm_Init::CANCELButtonClick);
    // OK only hides the window; `hideEvent` then does the saving.
    connect(OKButton, &QPushButton::clicked, this, &TForm_Init::OKButtonClick);
    return row;
}

// Sets every visible text from its French source in the language in force. It dereferences the
// tabs, every button, radio item and day box, and `PeriodAloneNote`, so it must run after all of
// them are built.
void TForm_Init::retranslate() {
    setWindowTitle(tr("Initialisation"));
    PageControl->setTabText(0, tr("  Général  "));
    PageControl->setTabText(1, tr("    Radon    "));
    PageControl->setTabText(2, tr("   Pression   "));
    PageControl->setTabText(3, tr(" Temperature "));
    PageControl->setTabText(4, tr("  Humidite  "));
    PageControl->setTabText(5, tr(" Option GSM "));
    PageControl->setTabText(6, tr(" Commentaires "));
    // `labels_` and `groups_` hold every label and box made through `label` and `group`, each with
    // the French text `tr` translates again at each call.
    for (const auto& [label, french] : labels_)
        label->setText(tr(french));
    for (const auto& [group, french] : groups_)
        group->setTitle(tr(french));
    flash_param_10_items[0]->setText(tr("Câble uniquement"));
    flash_param_10_items[1]->setText(tr("GSM ou câble"));
    GSM_Mode_items[0]->setText(tr("Toujours actif"));
    GSM_Mode_items[1]->setText(tr("Programmé"));
    // Marked so the day names are found for translation; `tr` looks each up by its French text.
    const char* const dayTexts[DayCount] = {QT_TR_NOOP("Lundi"),    QT_TR_NOOP("Mardi"),
                                            QT_TR_NOOP("Mercredi"), QT_TR_NOOP("Jeudi"),
                                            QT_TR_NOOP("Vendredi"), QT_TR_NOOP("Samedi"),
                                            QT_TR_NOOP("Dimanche")};
    for (size_t d = 0; d < DayCount; ++d)
        days[d]->setText(tr(dayTexts[d]));
    LoadParamButton->setText(tr("Charger"));
    SaveParamButton->setText(tr("Sauver"));
    ReadParamButton->setText(tr("Lecture"));
    WriteParamButton->setText(tr("Ecriture"));
    InitButton->setText(tr("INITIALISATION"));
    CANCELButton->setText(tr("ANNULER"));
    OKButton->setText(tr("OK"));
    PeriodAloneNote->setText(tr("Par modem GSM, l'initialisation n'envoie à la sonde que la "
                                "période d'acquisition : ses autres paramètres restent tels "
                                "qu'ils sont affichés."));
}

} // namespace talvex
