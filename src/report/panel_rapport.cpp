/*
 * Runs the measurement-report command. RapportClick() prepares the exposure inputs and fills the
 * subject fields: the site comes from the probe header's comment, and the other fields come from
 * the settings file. It then shows the modal dialog. EnregistrerButtonClick() checks the inputs
 * and stores them. It builds a MeasurementReport from the session's current measurement, analyses
 * it and asks for a destination. It then writes the PDF through writeReport. Any refusal or
 * failure shows a message and leaves the dialog open. Only a written report closes it.
 */
#include "report/panel_rapport.h"

#include "base/ini_file.h"
#include "base/qt_file_filters.h"
#include "base/qt_messages.h"
#include "data/measurement.h"
#include "display/qt_chart_area.h"
#include "display/qt_exposure_inputs.h"
#include "report/qt_report.h"
#include "report/report_layout.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvex {

namespace {

// Where the dialog keeps the fields last written, in the settings file.
constexpr const char* FieldsSection = "REPORT DIALOG";

} // namespace

TForm_Rapport::TForm_Rapport(Session& session, ChartArea& charts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      session_(session), charts_(charts) {
    setObjectName(QStringLiteral("Form_Rapport"));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    Inputs = new ExposureInputs(this);
    column->addWidget(Inputs);
    // Creates the eight subject fields in their form order. subjectRows_ keeps the same order, and
    // retranslate() relies on it to match each label with its text.
    for (auto [field, name] : {std::pair{&ClientEdit, "ClientEdit"},
                               {&AdresseEdit, "AdresseEdit"},
                               {&LieuEdit, "LieuEdit"},
                               {&BatimentEdit, "BatimentEdit"},
                               {&EtageEdit, "EtageEdit"},
                               {&PieceEdit, "PieceEdit"},
                               {&OperateurEdit, "OperateurEdit"},
                               {&ConditionsEdit, "ConditionsEdit"}}) {
        *field = new QLineEdit(this);
        (*field)->setObjectName(QString::fromLatin1(name));
        auto* label = new QLabel(this);
        Inputs->rows()->addRow(label, *field);
        subjectRows_.emplace_back(label, *field);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    EnregistrerButton = new QPushButton(this);
    EnregistrerButton->setObjectName(QStringLiteral("EnregistrerButton"));
    EnregistrerButton->setDefault(true);
    AnnulerButton = new QPushButton(this);
    AnnulerButton->setObjectName(QStringLiteral("AnnulerButton"));
    buttons->addWidget(EnregistrerButton);
    buttons->addWidget(AnnulerButton);
    column->addLayout(buttons);

    // The default destination prompt is a save-file dialog for PDF files with "pdf" as the default
    // suffix. Tests can replace this member.
    chooseDestination = [this](const QString& proposed) {
        return askSaveFileName(this, windowTitle(), proposed, tr("Document PDF (*.pdf)"),
                               QStringLiteral("pdf"));
    };
    // The default writer returns an empty number, so the success message then mentions no report
    // number.
    writeReport = [](const fs::path& destination, const MeasurementReport& report) {
        write_measurement_report(destination, report);
        return std::string();
    };
    connect(EnregistrerButton, &QPushButton::clicked, this, &TForm_Rapport::EnregistrerButtonClick);
    connect(AnnulerButton, &QPushButton::clicked, this, &QDialog::reject);
    retranslate();
}

void TForm_Rapport::retranslate() {
    setWindowTitle(tr("Rapport de mesure"));
    const QString labels[] = {tr("Client :"),    tr("Adresse du client :"),
                              tr("Lieu :"),      tr("Bâtiment :"),
                              tr("Étage :"),     tr("Pièce :"),
                              tr("Opérateur :"), tr("Conditions observées :")};
    // labels has exactly one entry per subject row, and the two lists share the same order.
    for (size_t i = 0; i < subjectRows_.size(); ++i)
        subjectRows_[i].first->setText(labels[i]);
    ConditionsEdit->setToolTip(
        tr("Ce que l'opérateur a observé pendant la mesure : chauffage, ventilation, occupation"));
    OperateurEdit->setToolTip(tr("Vide : l'opérateur de la section REPORT de Talvex2.ini"));
    EnregistrerButton->setText(tr("Enregistrer..."));
    AnnulerButton->setText(tr("Annuler"));
}

void TForm_Rapport::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TForm_Rapport::RapportClick() {
    // The command does nothing when the session has no current measurement. Every later step
    // dereferences session_.current.
    if (!session_.current)
        return;
    charts_.Delete_Cursors();
    Inputs->setDecimalSeparator(QString::fromStdString(report_number_words().decimalSeparator));
    Inputs->prepare(session_, charts_);
    // Each remembered field starts from its saved text, or empty when the key is absent.
    const IniFile settings(session_.settingsFile());
    for (auto [field, key] : rememberedFields())
        field->setText(QString::fromStdString(settings.readString(FieldsSection, key, "")));
    // The site is not among the remembered fields. It always starts from the probe header's
    // comment.
    LieuEdit->setText(QString::fromStdString(probe_identity(session_.current->header).comment));
    exec();
}

std::vector<std::pair<QLineEdit*, const char*>> TForm_Rapport::rememberedFields() const {
    return {{ClientEdit, "Client"},        {AdresseEdit, "Adresse"}, {BatimentEdit, "Batiment"},
            {EtageEdit, "Etage"},          {PieceEdit, "Piece"},     {OperateurEdit, "Operateur"},
            {ConditionsEdit, "Conditions"}};
}

// Write failures are shown but not rethrown, so the report goes on even when the fields could not
// be saved.
void TForm_Rapport::rememberFields() {
    try {
        IniFile settings(session_.settingsFile());
        for (auto [field, key] : rememberedFields())
            settings.writeString(FieldsSection, key, field->text().trimmed().toStdString());
        settings.save();
    } catch (const std::exception& error) {
        showError(this, fromProgramText(std::string(error.what())));
    }
}

void TForm_Rapport::EnregistrerButtonClick() {
    const auto request = Inputs->request(this);
    // A null request means the inputs were refused, and the dialog stays open.
    if (!request)
        return;
    // The inputs and fields are stored before the analysis, so they are kept even when the report
    // is refused or fails later.
    Inputs->remember(session_);
    rememberFields();
    MeasurementReport report;
    // The report points at the session's measurement without owning it. The report lives only for
    // this call.
    report.measurement = session_.current.get();
    report.request = *request;
    report.schedule = Inputs->HoraireEdit->text().toStdString();
    ReportSubject& s = report.subject;
    for (auto [field, text] : {std::pair{ClientEdit, &s.client},
                               {AdresseEdit, &s.address},
                               {LieuEdit, &s.site},
                               {BatimentEdit, &s.building},
                               {EtageEdit, &s.floor},
                               {PieceEdit, &s.room},
                               {OperateurEdit, &s.operatorName},
                               {ConditionsEdit, &s.conditions}})
        *text = field->text().trimmed().toStdString();
    report.labels = session_.HeaderLabels;
    // Reading the settings or analysing the measurement may throw. The error is shown and the
    // dialog stays open.
    try {
        report.settings = read_report_settings(session_.settingsFile());
        report.result = analyse_current_measurement(session_, *request);
    } catch (const std::exception& error) {
        showError(this, fromProgramText(std::string(error.what())));
        return;
    }
    // Any check other than Valid stops the report, with the matching refusal text.
    if (report.result.check != ExposureCheck::Valid) {
        showError(this, fromProgramText(exposure_refusal(report.result.check)));
        return;
    }

    // The proposed name lies beside the measurement file. The helper is given "-rapport.pdf" and
    // "rapport.pdf" to build it. An empty choice means the user cancelled.
    const QString chosen = chooseDestination(besideMeasurementFile(
        session_, QStringLiteral("-rapport.pdf"), QStringLiteral("rapport.pdf")));
    if (chosen.isEmpty())
        return;
    // A name typed without an extension gets ".pdf" before the check against the measurement's own
    // files.
    const QString destination = withDefaultSuffix(chosen, QStringLiteral("pdf"));
    if (replacesMeasurementFile(session_, destination)) {
        showError(this,
                  tr("%1 est un fichier de la mesure : il n'est pas remplacé").arg(destination));
        return;
    }
    // The wait cursor is restored on both paths. On failure it is restored before the error box,
    // so the message is not shown under a busy cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string number;
    try {
        number = writeReport(destination.toStdString(), report);
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        showError(this, fromProgramText(std::string(error.what())));
        return;
    }
    QApplication::restoreOverrideCursor();
    // With a number returned, for example "2026-0042", the message names the report as "n°
    // 2026-0042". Otherwise it shows only the path.
    showInformation(
        this,
        number.empty()
            ? tr("Rapport enregistré : %1").arg(destination)
            : tr("Rapport n° %1 enregistré : %2").arg(QString::fromStdString(number), destination));
    accept();
}

} // namespace talvex
