#include "config/panel_init.h"

#include "base/qt_command_guard.h"
#include "base/qt_file_filters.h"
#include "base/qt_messages.h"
#include "base/text_file.h"
#include "config/parameter_exchange.h"
#include "config/parameter_file.h"
#include "link/panel_comport.h"
#include "link/panel_read.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QVBoxLayout>

namespace talvex {

namespace {

using namespace field;

// How long the status line tells why a typed character was refused.
constexpr int RefusalShownMilliseconds = 6000;

enum class Kind { Text, Decimal, Float, Float3, Integer, SignedInteger, MonthYear, Date, Time };

struct FieldKind {
    int field;
    Kind kind;
    int length; // at most this many characters typed
};

// What each field accepts. Decimal fields take a number with the decimal point, float
// fields a signed one (the probe's coefficients may be negative or in E notation); the
// pressure adjustment is a signed whole number of millibars.
const std::vector<FieldKind>& field_kinds() {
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
        for (int f = flash_param_18; f <= flash_param_29; ++f)
            k.push_back({f, Kind::Float, 15});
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
    State validate(QString& input, int& pos) const override {
        input.replace(QLatin1Char(','), QLatin1Char('.'));
        return QRegularExpressionValidator::validate(input, pos);
    }
};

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
    return new NumberValidator(QRegularExpression(QString::fromLatin1(pattern)), parent);
}

// What a field accepts, as the status line says it when a typed character is refused.
QString accepted_by(Kind kind, int length) {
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

// The editor's status line. A refusal names the field and all that it accepts, longer than
// the window is wide: the message wraps onto as many lines as it needs instead of being cut
// at the window's edge, the window growing to show them.
class WrappingStatusBar : public QStatusBar {
  public:
    explicit WrappingStatusBar(QWidget* parent) : QStatusBar(parent), text_(new QLabel(this)) {
        text_->setObjectName(QStringLiteral("StatusText"));
        text_->setWordWrap(true);
        addPermanentWidget(text_, 1);
        connect(this, &QStatusBar::messageChanged, this, [this](const QString& message) {
            text_->setText(message);
            fitText();
        });
    }

  protected:
    // The bar alone: its label shows the message, on as many lines as it takes.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
    }
    void resizeEvent(QResizeEvent* event) override {
        QStatusBar::resizeEvent(event);
        fitText();
    }

  private:
    void fitText() {
        const int height = text_->heightForWidth(text_->width());
        if (height > 0 && height != text_->minimumHeight())
            text_->setMinimumHeight(height);
    }

    QLabel* text_;
};

QString fromBytes(const std::string& cp1252) {
    return QString::fromStdString(cp1252_to_utf8(cp1252));
}

std::string toBytes(const QString& text) { return utf8_to_cp1252(text.toStdString()); }

} // namespace

TForm_Init::TForm_Init(Session& session, TForm_Port& port, QWidget* mainWindow)
    : QDialog(nullptr), session_(session), port_(port), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Form_Init"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowModality(Qt::ApplicationModal);

    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Every tab in sight: the window is as wide as its seven tabs.
    PageControl->setUsesScrollButtons(false);
    layout->addWidget(PageControl, 1);
    buildGeneralTab();
    buildRadonTab();
    buildPressureTab();
    buildTemperatureTab();
    buildHumidityTab();
    buildGsmTab();
    buildCommentTab();
    PeriodAloneNote = new QLabel(this);
    PeriodAloneNote->setObjectName(QStringLiteral("PeriodAloneNote"));
    PeriodAloneNote->setWordWrap(true);
    PeriodAloneNote->hide();
    layout->addWidget(PeriodAloneNote);
    layout->addWidget(buildButtons());
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    layout->addWidget(ProgressBar);
    StatusBar = new WrappingStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    layout->addWidget(StatusBar);

    setFields(designed_parameter_fields());
    retranslate();
    Load_Parfile();
}

QLineEdit* TForm_Init::makeEdit(int textField, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(text_field(textField).name));
    edits_.at(static_cast<size_t>(textField)) = e;
    for (const FieldKind& k : field_kinds()) {
        if (k.field != textField)
            continue;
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
                    StatusBar->showMessage(
                        tr("Caractère refusé : « %1 » accepte %2.")
                            .arg(fromProgramText(std::string(text_field(textField).description)),
                                 accepted_by(kind, length)),
                        RefusalShownMilliseconds);
                });
        const int characters = std::min(k.length, 15) + 2;
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * characters + 12);
    }
    return e;
}

QLabel* TForm_Init::label(QWidget* parent, const char* french) {
    auto* l = new QLabel(parent);
    labels_.push_back({l, french});
    return l;
}

QGroupBox* TForm_Init::group(QWidget* parent, const char* french) {
    auto* g = new QGroupBox(parent);
    groups_.push_back({g, french});
    return g;
}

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
    row->addStretch(1);
    return row;
}

// Labels and their fields, one pair a row from `first`.
void addRows(QGridLayout* grid, std::initializer_list<std::pair<QLabel*, QWidget*>> rows,
             int first = 0) {
    int row = first;
    for (const auto& [label, field] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
}

} // namespace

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
    showAsReadOnly(edit(eep_param_45));
    grid->addWidget(measures, 2, 1);
    grid->setRowStretch(3, 1);

    for (int f : {flash_param_38_39, virtual_param_1, eep_param_49_51, eep_param_52_53})
        edit(f)->installEventFilter(this);
}

void TForm_Init::buildRadonTab() {
    QWidget* page = TabSheet_Radon = addPage("TabSheet_Radon");
    auto* grid = new QGridLayout(page);
    const std::array<const char*, 3> columns = {QT_TR_NOOP("Radon 1"), QT_TR_NOOP("Radon 2"),
                                                QT_TR_NOOP("Radon 3")};
    const std::array<std::array<int, 2>, 3> fieldsOf = {
        {{flash_param_2, flash_param_3}, {flash_param_5, flash_param_6}, {flash_param_7, flash_param_8}}};
    for (size_t c = 0; c < 3; ++c) {
        QGroupBox* g = group(page, columns[c]);
        addRows(new QGridLayout(g), {{label(g, QT_TR_NOOP("Coef Radon")), makeEdit(fieldsOf[c][0], g)},
                                     {label(g, QT_TR_NOOP("Bruit de fond")), makeEdit(fieldsOf[c][1], g)}});
        grid->addWidget(g, 0, static_cast<int>(c));
    }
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
    addRows(grid, {{coefficient, makeEdit(flash_param_30, page)},
                   {label(page, QT_TR_NOOP("Température de mise en route chauffage (°C)")),
                    makeEdit(flash_param_43, page)}});
    coefficient->setVisible(false);
    edit(flash_param_30)->setVisible(false);
    grid->setRowStretch(2, 1);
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
    flash_param_44->installEventFilter(this);
    column->addWidget(flash_param_44);
}

QWidget* TForm_Init::buildButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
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
    connect(OKButton, &QPushButton::clicked, this, &TForm_Init::OKButtonClick);
    return row;
}

void TForm_Init::retranslate() {
    setWindowTitle(tr("Initialisation"));
    PageControl->setTabText(0, tr("  Général  "));
    PageControl->setTabText(1, tr("    Radon    "));
    PageControl->setTabText(2, tr("   Pression   "));
    PageControl->setTabText(3, tr(" Temperature "));
    PageControl->setTabText(4, tr("  Humidite  "));
    PageControl->setTabText(5, tr(" Option GSM "));
    PageControl->setTabText(6, tr(" Commentaires "));
    for (const auto& [label, french] : labels_)
        label->setText(tr(french));
    for (const auto& [group, french] : groups_)
        group->setTitle(tr(french));
    flash_param_10_items[0]->setText(tr("Câble uniquement"));
    flash_param_10_items[1]->setText(tr("GSM ou câble"));
    GSM_Mode_items[0]->setText(tr("Toujours actif"));
    GSM_Mode_items[1]->setText(tr("Programmé"));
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

void TForm_Init::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

bool TForm_Init::eventFilter(QObject* watched, QEvent* event) {
    if (watched == flash_param_44 && event->type() == QEvent::KeyPress) {
        // The Enter key inserts no line; Ctrl+Enter still does.
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ControlModifier))
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            flash_param_44->insertPlainText(QStringLiteral("\n"));
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && watched != flash_param_44) {
        // Leaving the field for another control; the window losing the focus (a message
        // box, hiding it) is not leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason ||
            reason == Qt::OtherFocusReason)
            flash_param_38_39Exit();
    }
    return QDialog::eventFilter(watched, event);
}

ParameterFields TForm_Init::fields() const {
    ParameterFields f;
    for (int i = 0; i < field::Count; ++i)
        if (QLineEdit* e = edit(i))
            f[i] = toBytes(e->text());
    f[field::flash_param_44] = toBytes(flash_param_44->toPlainText());
    f.flash_param_10 = flash_param_10_items[1]->isChecked() ? 1 : 0;
    f.GSM_Mode = GSM_Mode_items[1]->isChecked() ? 1 : 0;
    for (size_t d = 0; d < DayCount; ++d)
        f.days[d] = days[d]->isChecked();
    return f;
}

void TForm_Init::setFields(const ParameterFields& f) {
    for (int i = 0; i < field::Count; ++i) {
        QLineEdit* e = edit(i);
        if (!e)
            continue;
        const QString text = fromBytes(f[i]);
        // The length limits what the user types; a longer text from a header or a file is
        // kept whole, never cut.
        if (e->inputMask().isEmpty())
            e->setMaxLength(std::max(designedLength_.at(static_cast<size_t>(i)),
                                     static_cast<int>(text.size())));
        e->setText(text);
    }
    flash_param_44->setPlainText(fromBytes(f[field::flash_param_44]));
    flash_param_10_items[f.flash_param_10 == 1 ? 1 : 0]->setChecked(true);
    GSM_Mode_items[f.GSM_Mode == 1 ? 1 : 0]->setChecked(true);
    for (size_t d = 0; d < DayCount; ++d)
        days[d]->setChecked(f.days[d]);
}

bool TForm_Init::Display_Probe_Parameters(const ProbeHeader& header) {
    ParameterFields f = fields();
    try {
        talvex::Display_Probe_Parameters(header, f);
        setFields(f);
        return true;
    } catch (const std::exception& error) {
        setFields(f);
        showError(isVisible() ? static_cast<QWidget*>(this) : mainWindow_,
                  fromProgramText(std::string(error.what())));
        return false;
    }
}

void TForm_Init::AccessControl() {
    const FieldAccess access =
        talvex::AccessControl(session_.AccessLevel == 2, session_.settings.ConnectionType == 1,
                              flash_param_10_items[1]->isChecked(), GSM_Mode_items[1]->isChecked());
    for (int f : {flash_param_1, flash_param_2, flash_param_3, flash_param_4, flash_param_5,
                  flash_param_6, flash_param_7, flash_param_8})
        edit(f)->setEnabled(access.calibration);
    flash_param_10->setEnabled(access.calibration);
    for (int f = flash_param_16; f <= flash_param_29; ++f)
        edit(f)->setEnabled(access.calibration);
    for (int f = flash_param_31; f <= flash_param_37; ++f)
        edit(f)->setEnabled(access.calibration);
    for (int f : {flash_param_38_39, flash_param_40, eep_param_47, eep_param_48, eep_param_57})
        edit(f)->setEnabled(access.calibration);
    for (int f : {eep_param_46, flash_param_9, flash_param_30, flash_param_41, flash_param_42,
                  flash_param_43})
        edit(f)->setEnabled(access.operating);
    flash_param_44->setEnabled(access.operating);
    GSM_Mode->setEnabled(access.gsmMode);
    for (QCheckBox* day : days)
        day->setEnabled(access.schedule);
    edit(flash_param_11)->setEnabled(access.schedule);
    edit(flash_param_12)->setEnabled(access.schedule);
    if (periodAlone_) {
        // Nothing typed in the other fields would reach the probe.
        for (int f = 0; f < field::Count; ++f)
            if (QLineEdit* e = edit(f); e && f != eep_param_46)
                e->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{flash_param_10, GSM_Mode, flash_param_44})
            w->setEnabled(false);
        for (QCheckBox* day : days)
            day->setEnabled(false);
    }
}

void TForm_Init::setPagesEnabled(bool enabled) {
    // The pages' contents, not their tabs: a viewer still goes from tab to tab.
    for (QWidget* page : {TabSheet_general, TabSheet_Radon, TabSheet_Pression, TabSheet_Temperature,
                          TabSheet_Humidite, TabSheet_Gsm, TabSheet_Commentaires})
        page->setEnabled(enabled);
}

void TForm_Init::showButtonsOf(bool initialisation, bool view) {
    const bool parameters = !initialisation && !view;
    periodAlone_ = initialisation && session_.settings.ConnectionType == 1;
    PeriodAloneNote->setVisible(periodAlone_);
    OKButton->setVisible(view);
    CANCELButton->setVisible(initialisation);
    InitButton->setVisible(initialisation);
    CANCELButton->setEnabled(true);
    InitButton->setEnabled(true);
    PanelButton1->setVisible(parameters);
    PanelButton2->setVisible(parameters);
    Bevel4->setVisible(parameters);
    // Writing is offered over the cable only.
    WriteParamButton->setEnabled(session_.settings.ConnectionType != 1);
}

bool TForm_Init::prepareViewMode(const ProbeHeader& header) {
    setWindowTitle(tr("Paramètres"));
    setPagesEnabled(false);
    showButtonsOf(false, true);
    return Display_Probe_Parameters(header);
}

void TForm_Init::prepareParameterMode() {
    setPagesEnabled(true);
    showButtonsOf(false, false);
    AccessControl();
}

bool TForm_Init::prepareInitialisationMode(const ProbeHeader& header) {
    setPagesEnabled(true);
    if (!Display_Probe_Parameters(header))
        return false;
    initialisationHeader_ = header;
    showButtonsOf(true, false);
    AccessControl();
    setWindowTitle(tr("Initialisation"));
    ProgressBar->setValue(0);
    return true;
}

bool TForm_Init::prepareAfterReadMode(const ProbeHeader& header) {
    setPagesEnabled(true);
    if (!Display_Probe_Parameters(header))
        return false;
    AccessControl();
    setWindowTitle(tr("Initialisation"));
    showButtonsOf(false, false);
    return true;
}

void TForm_Init::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (mainWindow_)
        mainWindow_->setEnabled(false);
    ProgressBar->setValue(0);
}

void TForm_Init::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string failure = writeFieldsToSettings();
    QApplication::restoreOverrideCursor();
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    if (!failure.empty())
        showError(mainWindow_, fromProgramText(failure));
}

std::string TForm_Init::writeFieldsToSettings() {
    try {
        IniFile settings(session_.settingsFile());
        write_parameter_fields(settings, fields());
        settings.save();
        return {};
    } catch (const std::exception& error) {
        return error.what();
    }
}

void TForm_Init::Load_Parfile() {
    setFields(read_parameter_fields(IniFile(session_.settingsFile())));
}

void TForm_Init::flash_param_38_39Exit() {
    try {
        const std::string next =
            next_maint(toBytes(edit(flash_param_38_39)->text()), toBytes(edit(flash_param_40)->text()));
        edit(virtual_param_1)->setText(fromBytes(next));
    } catch (const std::exception& error) {
        showError(this, fromProgramText(std::string(error.what())));
    }
}

QString TForm_Init::chooseParameterFile(bool save) {
    // Each dialog opens where its last file was saved or loaded.
    const char* folderKey = save ? "savepardir" : "openpardir";
    QFileDialog dialog(this, save ? tr("Sauver") : tr("Charger"), dialogFolder(session_, folderKey),
                       tr("Fichier Paramètres (*.par)"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("par"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    rememberDialogFolder(session_, folderKey, QFileInfo(chosen).absolutePath(), this);
    return chosen;
}

void TForm_Init::SaveParamButtonClick() {
    const QString chosen = chooseParameterFile(true);
    if (chosen.isEmpty())
        return;
    try {
        save_parameter_file(parameter_file_name(chosen.toStdString()), fields());
    } catch (const std::exception& error) {
        showError(this, fromProgramText(std::string(error.what())));
    }
}

void TForm_Init::LoadParamButtonClick() {
    const QString chosen = chooseParameterFile(false);
    if (chosen.isEmpty())
        return;
    try {
        setFields(load_parameter_file(chosen.toStdString()));
    } catch (const std::exception& error) {
        showError(this, fromProgramText(std::string(error.what())));
        return;
    }
    AccessControl();
}

ExchangeHooks TForm_Init::exchangeHooks() {
    ExchangeHooks hooks;
    hooks.notify = [this](const Notice& n) {
        show_notice(isVisible() ? static_cast<QWidget*>(this) : mainWindow_, n);
    };
    hooks.progress = [this](int percent) { ProgressBar->setValue(percent); };
    hooks.status = [this](const std::string& text) {
        StatusBar->showMessage(text.empty() ? QString() : fromProgramText(text));
    };
    hooks.messages = port_.linkMessages();
    return hooks;
}

void TForm_Init::setBusy(QWidget* button, bool busy) {
    // The hourglass over the tabs, the button pressed and the window.
    std::vector<QWidget*> widgets = {TabSheet_general, TabSheet_Radon,    TabSheet_Pression,
                                     TabSheet_Temperature, TabSheet_Humidite, TabSheet_Gsm,
                                     TabSheet_Commentaires, PageControl,     button, this};
    if (button == WriteParamButton)
        widgets.push_back(PanelButton1);
    for (QWidget* w : widgets) {
        if (busy)
            w->setCursor(Qt::WaitCursor);
        else
            w->unsetCursor();
    }
}

void TForm_Init::workingFilesReplaced() {
    if (onWorkingFilesReplaced)
        onWorkingFilesReplaced();
}

long TForm_Init::checkedPeriod() {
    PeriodCheck check;
    try {
        check = check_period(toBytes(edit(eep_param_46)->text()));
    } catch (const std::exception& error) {
        showError(this, fromProgramText(std::string(error.what())));
        return 0;
    }
    if (check.refused) {
        showWarning(this, fromProgramText(std::string(PeriodZeroMessage)));
        return 0;
    }
    if (check.limited)
        edit(eep_param_46)->setText(QString::number(check.period));
    return check.period;
}

bool TForm_Init::collect(PreparedParameters& prepared) {
    try {
        prepared = Prepare_Data(fields());
        return true;
    } catch (const std::exception& error) {
        showError(this, fromProgramText(std::string(error.what())));
        return false;
    }
}

void TForm_Init::ReadParamButtonClick() {
    CommandGuard oneCommand;
    setBusy(ReadParamButton, true);
    const ParameterReading reading =
        read_probe_parameters(port_.link(), session_.working.header(), exchangeHooks());
    if (reading.connected)
        workingFilesReplaced();
    // A header that could not be read leaves the fields, caption and buttons as they were.
    if (reading.read)
        prepareAfterReadMode(reading.header);
    ProgressBar->setValue(0);
    setBusy(ReadParamButton, false);
}

void TForm_Init::WriteParamButtonClick() {
    const long period = checkedPeriod();
    if (period == 0)
        return;
    if (!askYesNo(this, fromProgramText(period_question(period))))
        return;
    setBusy(WriteParamButton, true);
    PreparedParameters prepared;
    if (collect(prepared)) {
        CommandGuard oneCommand;
        write_probe_parameters(port_.link(), prepared, session_.working.header(), exchangeHooks());
        workingFilesReplaced();
    }
    ProgressBar->setValue(0);
    StatusBar->clearMessage();
    setBusy(WriteParamButton, false);
}

void TForm_Init::InitButtonClick() {
    const long period = checkedPeriod();
    if (period == 0)
        return;
    if (!askYesNo(this, fromProgramText(initialisation_question(period, !periodAlone_))))
        return;
    if (asks_gsm_only_question(fields()) &&
        !askOkCancel(this, fromProgramText(std::string(GsmOnlyQuestion))))
        return;
    setBusy(InitButton, true);
    CANCELButton->setEnabled(false);
    InitButton->setEnabled(false);
    PreparedParameters prepared;
    Initialisation done;
    // Over a GSM call the probe receives the period alone and keeps its other parameters.
    if (periodAlone_)
        prepared = period_alone(initialisationHeader_, period);
    if (periodAlone_ || collect(prepared)) {
        CommandGuard oneCommand;
        done = initialise_probe(port_.link(), prepared, period, session_.working.header(),
                                exchangeHooks());
        if (done.connected)
            workingFilesReplaced();
    }
    ProgressBar->setValue(0);
    StatusBar->clearMessage();
    setBusy(InitButton, false);
    CANCELButton->setEnabled(true);
    InitButton->setEnabled(true);
    if (done.done) {
        hide();
        if (onInitialised)
            onInitialised();
    }
}

void TForm_Init::CANCELButtonClick() {
    hide();
    if (onInitialisationCancelled)
        onInitialisationCancelled();
}

} // namespace talvex
