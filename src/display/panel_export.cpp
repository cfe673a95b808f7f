/*
 * Builds the modal export dialog and runs the export of the interval the charts show.
 * ExporterIntervalleClick takes the displayed time range and counts the measures inside it. It
 * warns and stops when there are none; otherwise it stores interval_ and lines_, which retranslate
 * turns into the two labels, and runs the dialog. ExportButtonClick asks chooseDestination for a
 * file and refuses the measurement's own file. It then writes the chosen kind of values while a
 * progress callback moves the bar. Success closes the dialog with accept; a failure re-enables the
 * buttons and leaves it open.
 */
#include "display/panel_export.h"

#include "base/qt_file_filters.h"
#include "base/qt_messages.h"
#include "data/instant.h"
#include "data/measurement.h"
#include "data/panel_conversion.h"
#include "display/qt_chart_area.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace talvex {

TForm_Export::TForm_Export(Session& session, ChartArea& charts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      session_(session), charts_(charts) {
    setObjectName(QStringLiteral("Form_Export"));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    IntervalLabel = new QLabel(this);
    IntervalLabel->setObjectName(QStringLiteral("IntervalLabel"));
    column->addWidget(IntervalLabel);
    CountLabel = new QLabel(this);
    CountLabel->setObjectName(QStringLiteral("CountLabel"));
    column->addWidget(CountLabel);
    auto* kinds = new QHBoxLayout;
    RadioCalculees = new QRadioButton(this);
    RadioCalculees->setObjectName(QStringLiteral("RadioCalculees"));
    // Calculated values are the default; at export time only RadioBrutes is read, and any other
    // state means calculated values.
    RadioCalculees->setChecked(true);
    RadioBrutes = new QRadioButton(this);
    RadioBrutes->setObjectName(QStringLiteral("RadioBrutes"));
    kinds->addWidget(RadioCalculees);
    kinds->addWidget(RadioBrutes);
    kinds->addStretch(1);
    column->addLayout(kinds);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    column->addWidget(ProgressBar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ExportButton = new QPushButton(this);
    ExportButton->setObjectName(QStringLiteral("ExportButton"));
    ExportButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(ExportButton);
    buttons->addWidget(CancelButton);
    column->addLayout(buttons);

    // The default prompt, with the txt filter and suffix; assigning another function to
    // chooseDestination replaces the file dialog entirely.
    chooseDestination = [this](const QString& proposed) {
        return askSaveFileName(this, windowTitle(), proposed, tr("Fichier Texte (*.txt)"),
                               QStringLiteral("txt"));
    };
    connect(ExportButton, &QPushButton::clicked, this, &TForm_Export::ExportButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    retranslate();
    setMinimumWidth(380);
}

void TForm_Export::retranslate() {
    setWindowTitle(tr("Exporter l'intervalle affiché"));
    RadioCalculees->setText(tr("Valeurs calculées"));
    RadioBrutes->setText(tr("Valeurs brutes"));
    ExportButton->setText(tr("Exporter..."));
    CancelButton->setText(tr("Annuler"));
    // Before the first ExporterIntervalleClick both ends are empty, so a language change then sets
    // only the fixed texts and leaves the two labels as they are.
    if (interval_.from && interval_.to) {
        IntervalLabel->setText(tr("Du %1 au %2")
                                   .arg(QString::fromStdString(format_date_time(*interval_.from)),
                                        QString::fromStdString(format_date_time(*interval_.to))));
        CountLabel->setText(tr("Mesures dans l'intervalle : %1").arg(lines_));
    }
}

void TForm_Export::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TForm_Export::ExporterIntervalleClick() {
    const auto range = charts_.displayedTimeRange();
    // A missing measurement and a missing displayed range give the same warning, and the dialog is
    // never shown.
    if (!session_.current || !range) {
        showWarning(parentWidget(), tr("Aucune courbe affichée"));
        return;
    }
    interval_ = InstantInterval{range->begin, range->end};
    // lines_ feeds the count label and the final message; zero stops here, for instance when a
    // zoom falls between two readings.
    lines_ = lines_inside(*session_.current, interval_);
    if (lines_ == 0) {
        showWarning(parentWidget(),
                    tr("Aucune mesure dans l'intervalle affiché, du %1 au %2")
                        .arg(QString::fromStdString(format_date_time(range->begin)),
                             QString::fromStdString(format_date_time(range->end))));
        return;
    }
    // The bar is reset so a previous export's progress is not shown; retranslate fills the labels
    // with the new interval before exec blocks until accept or reject.
    ProgressBar->setValue(0);
    retranslate();
    exec();
}

QString TForm_Export::proposedDestination() const {
    // Beside the measurement file, under its name; a probe reading goes to the default folder.
    return besideMeasurementFile(session_, QStringLiteral(".txt"), QStringLiteral("mesures.txt"));
}

void TForm_Export::ExportButtonClick() {
    const QString chosen = chooseDestination(proposedDestination());
    // An empty name means the save dialog was cancelled: nothing is written and the dialog stays
    // open.
    if (chosen.isEmpty())
        return;
    const QString destination = withDefaultSuffix(chosen, QStringLiteral("txt"));
    // The check uses the name with its suffix added, which is the file actually written.
    if (replacesMeasurementFile(session_, destination)) {
        showError(this, tr("%1 est un fichier de la mesure : il n'est pas remplacé").arg(destination));
        return;
    }
    const ConversionKind kind = RadioBrutes->isChecked() ? RawValues : CalculatedValues;
    // The shared_ptr copy keeps this measurement alive through the write even if session_.current
    // is replaced while processEvents runs.
    const std::shared_ptr<const Measurement> measurement = session_.current;
    // Qt override cursors stack, so each busy(true) must be matched by exactly one busy(false) on
    // every path out.
    auto busy = [this](bool on) {
        ExportButton->setEnabled(!on);
        CancelButton->setEnabled(!on);
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    busy(true);
    try {
        write_values_file(destination.toStdString(), *measurement, kind, conversion_texts(session_),
                          interval_, [this](int percent) {
                              ProgressBar->setValue(percent);
                              // Events are processed so the bar repaints during the write on this
                              // thread; user input is excluded, so no click reaches any widget
                              // mid-write.
                              QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                          });
    } catch (const std::exception& error) {
        // The buttons and cursor come back and the bar returns to 0 before the error is shown,
        // ready for another try.
        busy(false);
        ProgressBar->setValue(0);
        showError(this, fromProgramText(std::string(error.what())));
        return;
    }
    busy(false);
    // The number reported is lines_, counted when the dialog opened, not a count returned by the
    // writer.
    showInformation(this, tr("Export terminé : %1 mesures dans %2").arg(lines_).arg(destination));
    accept();
}

} // namespace talvex
