/*
 * Builds and drives the top-level exposure window: inputs and buttons on top, a period line and a
 * red notice line. Below them sit a table with one column per radon channel and one row per Row
 * value, and a channel list that picks the profile chart. ExpositionClick removes chart cursors,
 * lets Inputs prepare from the session and charts, shows the window over a disabled main window
 * and computes at once. ApplyButtonClick clears everything, runs the analysis and stores result_,
 * notices_ and reference_; showResults fills the table and list. retranslate derives every
 * translated text, headers included, from that stored state, so it runs after each change.
 */
#include "display/panel_exposition.h"

#include "base/qt_messages.h"
#include "data/instant.h"
#include "display/qt_analysis_window.h"
#include "display/qt_chart_area.h"
#include "display/qt_exposure_charts.h"
#include "display/qt_exposure_inputs.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace talvex {

namespace {

QString text(const std::string& figure) {
    return QString::fromStdString(figure);
}

// A channel's column of the table, row by row.
QStringList column(const ChannelExposure& c) {
    // The cells follow the order of the Row enum and of the vertical labels in retranslate, and
    // showResults reads cells[r] for each r below RowCount, so a new figure means changing all
    // three together.
    QStringList cells;
    cells << QString::number(c.measures) << QString::number(c.excluded)
          << text(concentration_text(c.mean)) << text(concentration_text(c.occupied.mean))
          << QString::number(c.occupied.measures) << text(concentration_text(c.unoccupied.mean))
          << QString::number(c.unoccupied.measures) << text(ratio_text(c.ratio))
          << text(concentration_text(c.maxValue)) << text(format_date_time(c.maxInstant))
          << text(percentage_text(c.aboveReference));
    return cells;
}

} // namespace

// With no parent the window is top-level, so disabling mainWindow leaves this window usable.
TForm_Exposition::TForm_Exposition(Session& session, ChartArea& charts, QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      session_(session), charts_(charts), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Form_Exposition"));
    resize(760, 760);
    auto* column = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    Inputs = new ExposureInputs(this);
    top->addWidget(Inputs);
    top->addStretch(1);
    auto* buttons = new QVBoxLayout;
    ApplyButton = new QPushButton(this);
    ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    ApplyButton->setDefault(true);
    CloseButton = new QPushButton(this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    buttons->addWidget(ApplyButton);
    buttons->addWidget(CloseButton);
    buttons->addStretch(1);
    top->addLayout(buttons);
    column->addLayout(top);

    PeriodLabel = new QLabel(this);
    PeriodLabel->setObjectName(QStringLiteral("PeriodLabel"));
    PeriodLabel->setWordWrap(true);
    column->addWidget(PeriodLabel);
    NoticeLabel = new QLabel(this);
    NoticeLabel->setObjectName(QStringLiteral("NoticeLabel"));
    NoticeLabel->setWordWrap(true);
    NoticeLabel->setStyleSheet(QStringLiteral("QLabel { color: #c00000; font-weight: bold; }"));
    NoticeLabel->hide();
    column->addWidget(NoticeLabel);

    // The row count is fixed at RowCount from the start; the columns are set per result and stay
    // at zero while nothing is shown.
    ResultTable = new QTableWidget(RowCount, 0, this);
    ResultTable->setObjectName(QStringLiteral("ResultTable"));
    ResultTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ResultTable->setSelectionMode(QAbstractItemView::NoSelection);
    ResultTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ResultTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is the font height plus 6, and the minimum height fits all rows plus the header
    // row; a font height of 16 gives 22 per row and 22 × 12 + 8 = 272.
    ResultTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    ResultTable->setMinimumHeight((fontMetrics().height() + 6) * (RowCount + 1) + 8);
    column->addWidget(ResultTable);

    auto* profileRow = new QHBoxLayout;
    voieLabel_ = new QLabel(this);
    VoieList = new QComboBox(this);
    VoieList->setObjectName(QStringLiteral("VoieList"));
    profileRow->addWidget(voieLabel_);
    profileRow->addWidget(VoieList);
    profileRow->addStretch(1);
    column->addLayout(profileRow);
    Profile = new ProfileChart(this);
    Profile->setObjectName(QStringLiteral("Profile"));
    Profile->setMinimumHeight(260);
    column->addWidget(Profile, 1);

    connect(ApplyButton, &QPushButton::clicked, this, &TForm_Exposition::ApplyButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &TForm_Exposition::CloseButtonClick);
    // Each change of the chosen channel redraws the profile; clearResults and showResults block
    // this signal while they rebuild the list.
    connect(VoieList, &QComboBox::currentIndexChanged, this, &TForm_Exposition::showProfile);
    retranslate();
}

void TForm_Exposition::retranslate() {
    setWindowTitle(tr("Exposition et profil horaire"));
    ApplyButton->setText(tr("Appliquer"));
    CloseButton->setText(tr("Fermer"));
    voieLabel_->setText(tr("Profil horaire :"));
    ResultTable->setVerticalHeaderLabels(
        {tr("Mesures"), tr("Points exclus"), tr("Moyenne"), tr("Moyenne pendant l'occupation"),
         tr("Mesures pendant l'occupation"), tr("Moyenne hors occupation"),
         tr("Mesures hors occupation"), tr("Rapport occupation / moyenne"),
         tr("Valeur la plus haute"), tr("Instant de la valeur la plus haute"),
         tr("Au-dessus du niveau de référence")});
    // Column headers and list items are named from result_.channels, so they are empty after
    // clearResults and follow a language change afterwards; showResults adds the list items blank
    // and only this loop names them.
    QStringList channels;
    for (const ChannelExposure& c : result_.channels)
        channels << tr("Radon %1").arg(c.channel);
    ResultTable->setHorizontalHeaderLabels(channels);
    for (int i = 0; i < VoieList->count() && i < channels.size(); ++i)
        VoieList->setItemText(i, channels[i]);
    QStringList notices;
    for (const std::string& notice : notices_)
        notices << fromProgramText(notice);
    NoticeLabel->setText(notices.join(QLatin1Char('\n')));
    NoticeLabel->setVisible(!notices.isEmpty());
    // After a refused check the notices are still shown, but the period line stays empty.
    if (result_.check != ExposureCheck::Valid || result_.channels.empty())
        return;
    QString period =
        tr("Mesures du %1 au %2")
            .arg(text(format_date_time(result_.first)), text(format_date_time(result_.last)));
    // Points placed by the loader are no measures: said beside the figures that leave them out.
    if (const size_t excluded = result_.channels.front().excluded; excluded > 0)
        period +=
            QStringLiteral(" — ") + tr("%1 point(s) placé(s) à zéro par le chargeur (rupture de "
                                       "numérotation ou instant illisible) laissé(s) de côté")
                                        .arg(excluded);
    PeriodLabel->setText(period);
}

void TForm_Exposition::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void TForm_Exposition::ExpositionClick() {
    charts_.Delete_Cursors();
    Inputs->prepare(session_, charts_);
    showOverMainWindow(this, mainWindow_);
    // The computation runs after the window is shown, so an error or refusal message opens over it
    // and the window stays up with empty results.
    ApplyButtonClick();
}

void TForm_Exposition::clearResults() {
    // Resetting result_ leaves retranslate no channel to name; the list is cleared with its signal
    // blocked, so showProfile does not run during the clear.
    result_ = ExposureResult{};
    notices_.clear();
    NoticeLabel->clear();
    NoticeLabel->hide();
    ResultTable->setColumnCount(0);
    PeriodLabel->clear();
    const QSignalBlocker block(VoieList);
    VoieList->clear();
    Profile->clearProfile();
}

void TForm_Exposition::ApplyButtonClick() {
    // What is shown always belongs to the fields: a refused request leaves no figures of an
    // earlier one beside them.
    clearResults();
    // An empty request or the lack of a current measurement stops here and leaves the window
    // empty.
    const auto request = Inputs->request(this);
    if (!request || !session_.current)
        return;
    ExposureResult result;
    // An exception is reported and leaves the window empty; the inputs are not remembered then.
    try {
        result = analyse_current_measurement(session_, *request);
    } catch (const std::exception& error) {
        showError(this, fromProgramText(std::string(error.what())));
        return;
    }
    // The inputs are remembered once the analysis has run, even when its check then refuses the
    // result.
    Inputs->remember(session_);
    notices_ = exposure_notices(result, session_.current->header);
    // A refused result still shows its notices: retranslate runs on the new notices_ while result_
    // is still empty, then the refusal text appears.
    if (result.check != ExposureCheck::Valid) {
        retranslate();
        showError(this, fromProgramText(exposure_refusal(result.check)));
        return;
    }
    result_ = std::move(result);
    // reference_ keeps the level of the request that produced result_, so the profile's line does
    // not follow later edits of the fields.
    reference_ = request->reference;
    showResults();
}

void TForm_Exposition::showResults() {
    ResultTable->setColumnCount(static_cast<int>(result_.channels.size()));
    for (int c = 0; c < ResultTable->columnCount(); ++c) {
        const QStringList cells = column(result_.channels[static_cast<size_t>(c)]);
        for (int r = 0; r < RowCount; ++r) {
            auto* item = new QTableWidgetItem(cells[r]);
            item->setTextAlignment(Qt::AlignCenter);
            ResultTable->setItem(r, c, item);
        }
    }
    {
        // Adding the first item to the empty list already makes index 0 current while signals are
        // blocked. setCurrentIndex(0) below therefore emits nothing, which is why showProfile is
        // called directly.
        const QSignalBlocker block(VoieList);
        for (size_t c = 0; c < result_.channels.size(); ++c)
            VoieList->addItem(QString());
    }
    retranslate();
    VoieList->setCurrentIndex(0);
    showProfile();
}

void TForm_Exposition::showProfile() {
    const int index = VoieList->currentIndex();
    // An empty list gives index -1, which clears the chart instead of reading past
    // result_.channels.
    if (index < 0 || index >= static_cast<int>(result_.channels.size())) {
        Profile->clearProfile();
        return;
    }
    Profile->setProfile(result_.channels[static_cast<size_t>(index)].profile, reference_);
}

void TForm_Exposition::closeEvent(QCloseEvent* event) {
    // Both the button and the title bar close come here, so every close removes the cursors and
    // re-enables the main window that showOverMainWindow disabled.
    charts_.Delete_Cursors();
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    QWidget::closeEvent(event);
}

} // namespace talvex
