#include "app/panel_main.h"

#include "analysis/calculation.h"
#include "app/panel_admin.h"
#include "app/panel_apropos.h"
#include "app/panel_directory.h"
#include "app/panel_password.h"
#include "app/qt_recent_files.h"
#include "archive/panel_archive.h"
#include "archive/qt_campaign_report.h"
#include "base/conversion_error.h"
#include "base/ini_file.h"
#include "base/qt_file_filters.h"
#include "base/qt_messages.h"
#include "config/panel_init.h"
#include "data/capture_import.h"
#include "data/panel_conversion.h"
#include "data/panel_convert.h"
#include "data/panel_fusion.h"
#include "data/panel_popup.h"
#include "data/panel_qualite.h"
#include "display/panel_activite.h"
#include "display/panel_display.h"
#include "display/panel_export.h"
#include "display/panel_exposition.h"
#include "display/qt_chart_area.h"
#include "link/panel_comport.h"
#include "link/panel_gsm.h"
#include "link/panel_hour.h"
#include "link/panel_interval.h"
#include "link/panel_online.h"
#include "link/panel_read.h"
#include "report/panel_rapport.h"
#include "report/qt_print.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace talvex {

namespace {
QString programTitle() {
    return QString::fromUtf8(ProgramTitle);
}

// The sensor mask of the measurement's probe type. Settings that exist but cannot be read,
// or give no mask for the type, leave the sensors' values at 0: the user is told which file
// to look at, and the calculation goes on with the default.
int sensorMaskWithWarning(QWidget* parent, const fs::path& settingsFile,
                          const ProbeHeader& header) {
    const SensorMaskResult sensors = lookup_sensor_mask(settingsFile, header);
    if (!sensors.problem.empty()) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        showWarning(parent, fromProgramText(sensors.problem));
        QApplication::restoreOverrideCursor();
    }
    return sensors.mask;
}
} // namespace

TForm_Main::TForm_Main(Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    setObjectName(QStringLiteral("Form_Main"));
    resize(1100, 760);
    chartArea_ = new ChartArea(session_, this);
    setCentralWidget(chartArea_);
    display_ = new TForm_Display(session_, *chartArea_, this);
    popup_ = new TForm_Popup(this);
    directory_ = new TForm_Directory(session_, this);
    apropos_ = new TForm_Apropos(this);
    connect(chartArea_, &ChartArea::readoutShownChanged, this, [this](bool shown) {
        action("Imprimer")->setVisible(shown);
        action("Imprimer")->setEnabled(shown);
        action("ExporterIntervalle")->setEnabled(shown);
    });

    linkPanel_ = new QLabel(this);
    linkPanel_->setObjectName(QStringLiteral("LinkPanel"));
    probePanel_ = new QLabel(this);
    probePanel_->setObjectName(QStringLiteral("ProbePanel"));
    statusBar()->addWidget(linkPanel_, 1);
    statusBar()->addWidget(probePanel_, 2);

    buildMenus();
    wireCommands();
    retranslate();
    setStartState();
    applyStartupLanguage();
    UpdateMeasureStrings();
    UpdateHeaderStrings();
    UpdateComStatus();
    setAcceptDrops(true);
}

QAction* TForm_Main::action(const QString& name) const {
    return findChild<QAction*>(name);
}

void TForm_Main::wireCommands() {
    connect(action("Ouvrir"), &QAction::triggered, this, &TForm_Main::OuvrirClick);
    connect(action("Fermer"), &QAction::triggered, this, &TForm_Main::FermerClick);
    connect(action("EnregistrerSous"), &QAction::triggered, this,
            &TForm_Main::EnregistrerSousClick);
    connect(action("Quitter"), &QAction::triggered, this, &TForm_Main::QuitterClick);
    connect(action("AProposde"), &QAction::triggered, this, &TForm_Main::AProposdeClick);
    connect(action("Complete"), &QAction::triggered, this, &TForm_Main::LectureClick);
    connect(action("Partielle"), &QAction::triggered, this, &TForm_Main::PartielleClick);
    connect(action("DepuisFichier"), &QAction::triggered, this, &TForm_Main::DepuisFichierClick);
    connect(action("ArretSonde"), &QAction::triggered, this, &TForm_Main::ArretSondeClick);
    connect(action("Port"), &QAction::triggered, this, &TForm_Main::PortClick);
    // The link and reading windows are top-level windows of their own, kept for the run.
    port_ = new TForm_Port(session_, this);
    read_ = new TForm_Read(this);
    interval_ = new TForm_Interval(this);
    reading_ = new ReadingCommands(*this, *port_, *read_, *interval_);
    port_->onSaved = [this] { UpdateComStatus(); };
    gsm_ = new TForm_Gsm(this);
    online_ = new TForm_Online(this, [p = port_]() -> LinkClock& { return p->clock(); });
    gsmCommands_ = new GsmCommands(*this, *port_, *gsm_, *online_);
    connect(action("Connexion"), &QAction::triggered, this, &TForm_Main::ConnexionClick);
    connect(this, &QObject::destroyed, port_,
            [p = port_, r = read_, i = interval_, c = reading_, g = gsm_, o = online_,
             gc = gsmCommands_] {
                delete gc;
                delete o;
                delete g;
                delete c;
                delete i;
                delete r;
                delete p;
            });
    for (const char* name : {"Anglais", "Francais"}) {
        QAction* entry = action(QString::fromLatin1(name));
        connect(entry, &QAction::triggered, this, [this, entry] { LanguageClick(entry); });
    }
    connect(action("RepertoireparDefaut"), &QAction::triggered, this,
            &TForm_Main::RepertoireparDefautClick);
    connect(menuAffichage_, &QAction::triggered, this, &TForm_Main::AffichageClick);
    connect(action("Exporter"), &QAction::triggered, this, &TForm_Main::ExporterClick);
    connect(action("ValeursCalculees"), &QAction::triggered, this,
            &TForm_Main::ValeursCalculeesClick);
    connect(action("ValeursBrutes"), &QAction::triggered, this, &TForm_Main::ValeursBrutesClick);
    connect(action("Fusion"), &QAction::triggered, this, &TForm_Main::FusionClick);

    // Top-level windows of their own (a child window would be disabled with this one); they
    // live as long as the main window.
    auto fermer = [this] { FermerSession(); };
    const auto calculate = [this](Measurement& m) {
        QWidget* shown = QApplication::activeWindow() ? QApplication::activeWindow() : this;
        Calcul(m, sensorMaskWithWarning(shown, session_.settingsFile(), m.header));
    };
    conversion_ = new TForm_Conversion(session_, this, fermer, calculate);
    convert_ = new TForm_Convert(session_, this, fermer, calculate);
    fusion_ = new TForm_Fusion(session_, this, fermer);
    activite_ = new TForm_Activite(session_, *chartArea_, this);
    exposition_ = new TForm_Exposition(session_, *chartArea_, this);
    for (QWidget* w :
         std::initializer_list<QWidget*>{conversion_, convert_, fusion_, activite_, exposition_})
        connect(this, &QObject::destroyed, w, [w] { delete w; });

    // Maintenance access and the parameter editor. The administrator window grants access
    // at its creation when the per-user mode is "Auto".
    password_ = new TForm_Password(session_, this);
    admin_ = new TForm_Admin(session_, this);
    init_ = new TForm_Init(session_, *port_, this);
    password_->onAccessGranted = [this] { UpdateComStatus(); };
    password_->onAdministrator = [this] {
        admin_->show();
        admin_->raise();
    };
    init_->onInitialisationCancelled = [this] { action("Parametre")->setEnabled(true); };
    init_->onInitialised = init_->onInitialisationCancelled;
    init_->onWorkingFilesReplaced = [this] { workingFilesReplaced(); };
    // The probe menu's "Initialisation": the probe's clock, then the editor.
    hourdate_ = new TForm_Hourdate(*this, *port_);
    initialisation_ = new InitialisationCommand(*this, *port_, *hourdate_);
    hourdate_->prepareEditor = [this](const ProbeHeader& header) {
        return init_->prepareInitialisationMode(header);
    };
    hourdate_->showEditor = [this] {
        init_->show();
        init_->raise();
    };
    hourdate_->headerProgress = [this](int percent) { init_->ProgressBar->setValue(percent); };
    connect(action("Initialisation"), &QAction::triggered, this, &TForm_Main::InitialisationClick);
    connect(this, &QObject::destroyed, hourdate_, [h = hourdate_, c = initialisation_] {
        delete c;
        delete h;
    });
    for (QWidget* w : std::initializer_list<QWidget*>{password_, admin_, init_})
        connect(this, &QObject::destroyed, w, [w] { delete w; });
    connect(menuMaintenance_, &QAction::triggered, this, &TForm_Main::IdentificationClick);
    connect(action("Parametrage"), &QAction::triggered, this, &TForm_Main::ParametrageClick);
    connect(action("ParametresSonde"), &QAction::triggered, this, &TForm_Main::ParametreClick);
    qualite_ = new TForm_Qualite(nullptr);
    connect(this, &QObject::destroyed, qualite_, [w = qualite_] { delete w; });
    connect(action("QualiteDonnees"), &QAction::triggered, this, &TForm_Main::QualiteDonneesClick);
    print_ = new PrintCommand(session_, *chartArea_, this);
    connect(menuActivite_, &QAction::triggered, this, &TForm_Main::ActiviteVolumiqueClick);
    connect(menuExposition_, &QAction::triggered, this, &TForm_Main::ExpositionClick);
    connect(action("Imprimer"), &QAction::triggered, this, &TForm_Main::ImprimerClick);
    rapport_ = new TForm_Rapport(session_, *chartArea_, this);
    // A report is issued under the next number of the archive in use.
    rapport_->writeReport = [this](const fs::path& destination, const MeasurementReport& report) {
        return write_report_under_archive_number(
            session_.settingsFile(), session_.settings.InstallDirectory, destination, report);
    };
    connect(action("RapportMesure"), &QAction::triggered, this, &TForm_Main::RapportMesureClick);
    export_ = new TForm_Export(session_, *chartArea_, this);
    connect(action("ExporterIntervalle"), &QAction::triggered, this,
            &TForm_Main::ExporterIntervalleClick);
    // The measurement archive; every probe reading shown goes to it when its box is ticked.
    archive_ = new TForm_Archive(session_, this);
    archive_->openReading = [this](const std::string& bm2, const QString& title) {
        return OuvrirTexte(bm2, title);
    };
    reading_->readingShown = [this](ReadingKind kind) { archive_->readingShown(kind); };
    connect(this, &QObject::destroyed, archive_, [w = archive_] { delete w; });
    connect(action("Archive"), &QAction::triggered, this, [this] { archive_->ArchiveClick(); });
    // The readings that could not be archived before are tried again once the window is up.
    QTimer::singleShot(0, archive_, &TForm_Archive::retryPendingReadings);
    recent_ = new RecentFilesMenu(
        session_, menuFichier_, action("Quitter"),
        [this](const QString& file) { return OuvrirFichier(file); }, this);
}

void TForm_Main::setStartState() {
    setWindowTitle(programTitle());
    measurementOnDisplay_ = false;
    for (const char* name :
         {"EnregistrerSous", "Imprimer", "Parametrage", "Affichage", "ActiviteVolumique",
          "Exposition", "Parametre", "ExporterIntervalle", "QualiteDonnees", "RapportMesure"})
        action(QString::fromLatin1(name))->setEnabled(false);
    const bool english = session_.settings.english();
    action("Anglais")->setChecked(english);
    action("Francais")->setChecked(!english);
}

void TForm_Main::UpdateMeasureStrings() {
    const MeasureNameTable& french = french_measure_names();
    for (int i = 0; i < MeasureNameCount; ++i)
        session_.MeasureNames[static_cast<size_t>(i)] =
            QCoreApplication::translate("MeasureNames", french[static_cast<size_t>(i)].c_str())
                .toStdString();
}

void TForm_Main::UpdateHeaderStrings() {
    // Each label ends with the tab that separates it from its value in a conversion: the
    // label is translated without it.
    const HeaderLabelTable& french = french_header_labels();
    for (int i = 0; i < HeaderLabelCount; ++i) {
        std::string label = french[static_cast<size_t>(i)];
        const size_t end = label.find_last_not_of('\t') + 1;
        const std::string separator = label.substr(end);
        label.resize(end);
        session_.HeaderLabels[static_cast<size_t>(i)] =
            QCoreApplication::translate("HeaderLabels", label.c_str()).toStdString() + separator;
    }
}

void TForm_Main::UpdateComStatus() {
    const bool modem = session_.settings.ConnectionType == 1;
    const bool online = modem && session_.GsmOnline;
    linkPanel_->setText(modem ? tr("MODE : Modem (GSM)") : tr("MODE : RS232 (Câble)"));
    probePanel_->setText(!modem ? QString() : online ? tr("Online") : tr("Offline"));
    action("Connexion")->setText(online ? tr("Déconnexion") : tr("Connexion"));
    action("Connexion")->setEnabled(modem);
    // The menu itself, not only its entry on the Sonde menu: a menu's entry follows the
    // menu's own state, which comes back whenever the main window is enabled again (after
    // the Communications dialog, the modem window...) unless the menu was disabled itself.
    menuLecture_->setEnabled(!modem || online);
    action("Initialisation")->setEnabled(!modem || online);
    action("ArretSonde")->setEnabled(!modem);
    action("Port")->setEnabled(!online);
    action("Parametrage")->setEnabled(session_.AccessLevel == 2 && (!modem || online));
}

void TForm_Main::LectureClick() {
    reading_->LectureClick();
}

void TForm_Main::PartielleClick() {
    reading_->PartielleClick();
}

void TForm_Main::DepuisFichierClick() {
    reading_->DepuisFichierClick();
}

void TForm_Main::ArretSondeClick() {
    reading_->ArretSondeClick();
}

void TForm_Main::PortClick() {
    port_->PortClick();
}

void TForm_Main::ConnexionClick() {
    gsmCommands_->ConnexionClick();
}

void TForm_Main::InitialisationClick() {
    initialisation_->InitialisationClick();
}

void TForm_Main::setCommandLineFile(const QString& file) {
    commandLineFile_ = file;
    openAtFirstActivation_ = true;
}

void TForm_Main::FormActivate() {
    if (openAtFirstActivation_ && !commandLineFile_.isEmpty()) {
        openAtFirstActivation_ = false;
        OuvrirFichier(commandLineFile_);
    }
}

void TForm_Main::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        UpdateComStatus(); // "Connexion" reads "Déconnexion" during a call
    }
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TForm_Main::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Without a window manager (a kiosk session, a virtual display) the window may never be
    // activated: the first turn of the event loop after showing counts as the activation.
    QTimer::singleShot(0, this, &TForm_Main::FormActivate);
}

bool TForm_Main::OuvrirFichier(const QString& file) {
    // The capture's own name is the one shown in the title, not "temp.bm2".
    const bool opened = openLoaded(
        [&](const ProgressCallback& progress) -> std::optional<LoadedFile> {
            // Only ".txt" and ".TXT" are captures; any other name is read as a ".bm2" file.
            if (file.endsWith(QLatin1String(".txt")) || file.endsWith(QLatin1String(".TXT"))) {
                const auto bm2 = read_capture_as_bm2(file.toStdString());
                if (!bm2) {
                    QApplication::restoreOverrideCursor();
                    showInformation(this, tr("Fichier Invalide."));
                    return std::nullopt;
                }
                const fs::path temp = session_.working.tempBm2();
                write_file_atomically(temp, [&](std::ostream& out) { out << *bm2; });
                popup_->begin();
                popup_->setStage(tr("Extraction des données..."));
                return load_bm2_text(*bm2, display_name(temp), progress);
            }
            popup_->begin();
            popup_->setStage(tr("Extraction des données..."));
            return load_bm2_in_memory(file.toStdString(), progress);
        },
        file);
    if (opened)
        recent_->remember(file);
    return opened;
}

bool TForm_Main::OuvrirTexte(const std::string& bm2, const QString& title) {
    return openLoaded(
        [&](const ProgressCallback& progress) -> std::optional<LoadedFile> {
            popup_->begin();
            popup_->setStage(tr("Extraction des données..."));
            return load_bm2_text(bm2, title.toStdString(), progress);
        },
        title);
}

bool TForm_Main::openLoaded(
    const std::function<std::optional<LoadedFile>(const ProgressCallback&)>& load,
    const QString& title) {
    // A reading not saved yet exists only in the working files, which what is opened replaces.
    if (!keepUnsavedMeasures(*this, fromProgramText(tr("Les mesures en cours n'ont pas été "
                                                       "sauvegardées.\n\rVoulez-vous les "
                                                       "sauvegarder avant d'ouvrir le fichier ?"))))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const auto progress = [this](int percent) { popup_->setProgress(percent); };
        std::optional<LoadedFile> loaded = load(progress);
        if (!loaded)
            return false;
        // Calculated before anything is replaced: a failure leaves the shown file as it was.
        popup_->setStage(tr("Calcul des valeurs..."));
        Calcul(loaded->measurement,
               sensorMaskWithWarning(this, session_.settingsFile(), loaded->measurement.header),
               progress);
        commit_working_files(loaded->texts, session_.working);
        popup_->end();
        QApplication::restoreOverrideCursor();
        session_.MeasuresSaved = true;
        if (loaded->report.continuityError)
            showWarning(this, tr("Erreur de continuité. Recommencer la lecture."));
        showLoadedMeasurement(std::make_shared<Measurement>(std::move(loaded->measurement)), title);
        return true;
    } catch (const std::exception& error) {
        popup_->end();
        QApplication::restoreOverrideCursor();
        showError(this, fromProgramText(std::string(error.what())));
        return false;
    }
}

bool TForm_Main::loadWorkingFiles(bool fromProbe) {
    // The same way as an opened file: loaded and calculated under the pop-up, then shown.
    try {
        auto measurement = std::make_shared<Measurement>();
        popup_->begin();
        popup_->setStage(tr("Extraction des données..."));
        const MeasureLoadReport report = load_working_files(
            session_.working, *measurement, [this](int percent) { popup_->setProgress(percent); });
        popup_->setStage(tr("Calcul des valeurs..."));
        Calcul(*measurement,
               sensorMaskWithWarning(this, session_.settingsFile(), measurement->header),
               [this](int percent) { popup_->setProgress(percent); });
        popup_->end();
        session_.MeasuresSaved = !fromProbe;
        if (report.continuityError)
            showWarning(this, tr("Erreur de continuité. Recommencer la lecture."));
        showLoadedMeasurement(std::move(measurement), QString());
        return true;
    } catch (const std::exception& error) {
        popup_->end();
        showError(this, fromProgramText(std::string(error.what())));
        return false;
    }
}

void TForm_Main::showLoadedMeasurement(std::shared_ptr<Measurement> measurement,
                                       const QString& title) {
    // The curves of the previous measurement must not stay on screen under the new title:
    // the windows come back with the new curves at the display options' OK.
    chartArea_->hideWindows();
    session_.current = std::move(measurement);
    measurementOnDisplay_ = true;
    session_.currentFile = title.toStdString();
    session_.display.StartSelection = session_.current->StartSelection;
    session_.display.EndSelection = session_.current->EndSelection;
    session_.display.Debut_Av = session_.current->ActivityStart;
    session_.display.Fin_Av = session_.current->ActivityEnd;
    // Nothing to print or export until the display options' OK shows the new curves.
    action("Imprimer")->setEnabled(false);
    action("ExporterIntervalle")->setEnabled(false);
    setWindowTitle(title.isEmpty() ? programTitle()
                                   : programTitle() + QStringLiteral(" - ") + title);
    for (const char* name : {"Parametre", "Affichage", "ActiviteVolumique", "Exposition",
                             "EnregistrerSous", "QualiteDonnees", "RapportMesure"})
        action(QString::fromLatin1(name))->setEnabled(true);
    // An open data-quality window follows the measurement on display.
    if (qualite_->isVisible())
        qualite_->showFindings(session_.current, title);
    // A GSM transfer may spike the radon counts: the filter is on for modem links.
    display_->CheckBoxFilter->setChecked(session_.settings.ConnectionType == 1);
    display_->show();
    display_->raise();
}

void TForm_Main::FermerSession() {
    for (const char* name : {"Parametre", "Affichage", "ActiviteVolumique", "Exposition",
                             "Imprimer", "ExporterIntervalle", "QualiteDonnees", "RapportMesure"})
        action(QString::fromLatin1(name))->setEnabled(false);
    qualite_->close();
    chartArea_->hideWindows();
    setWindowTitle(programTitle());
    session_.MeasuresSaved = true;
    measurementOnDisplay_ = false;
}

bool TForm_Main::Save_bm2file() {
    IniFile settings(session_.settingsFile());
    const QString folder = QString::fromStdString(
        settings.readString("DIRECTORY", "savebm2dir", session_.settings.DefaultDirectory));
    QFileDialog dialog(this, tr("Enregistrer Sous"), folder, measureFileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("bm2"));
    dialog.selectFile(QStringLiteral("data.bm2"));
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString chosen = dialog.selectedFiles().constFirst();
    try {
        settings.writeString("DIRECTORY", "savebm2dir",
                             QFileInfo(chosen).absolutePath().toStdString());
        settings.save();
        write_bm2_file(chosen.toStdString(), session_.working.header(), session_.working.measure());
    } catch (const std::exception& error) {
        showError(this, fromProgramText(std::string(error.what())));
        return false;
    }
    setWindowTitle(programTitle() + QStringLiteral(" - ") + chosen);
    session_.currentFile = chosen.toStdString();
    session_.MeasuresSaved = true;
    recent_->remember(chosen);
    return true;
}

void TForm_Main::OuvrirClick() {
    const QString file =
        QFileDialog::getOpenFileName(this, tr("Ouvrir"), dialogFolder(session_, "openbm2dir"),
                                     measureFileFilter() + QStringLiteral(";;") +
                                         tr("Capture Hyperterminal (*txt) (*.txt *.TXT)"));
    if (file.isEmpty())
        return;
    rememberDialogFolder(session_, "openbm2dir", QFileInfo(file).absolutePath(), this);
    OuvrirFichier(file);
}

void TForm_Main::FermerClick() {
    FermerSession();
}

void TForm_Main::ExporterClick() {
    setEnabled(false);
    conversion_->show();
    conversion_->raise();
}

void TForm_Main::ValeursCalculeesClick() {
    convert_->prepare(CalculatedValues);
    setEnabled(false);
    convert_->show();
    convert_->raise();
}

void TForm_Main::ValeursBrutesClick() {
    convert_->prepare(RawValues);
    setEnabled(false);
    convert_->show();
    convert_->raise();
}

void TForm_Main::FusionClick() {
    setEnabled(false);
    fusion_->show();
    fusion_->raise();
}

void TForm_Main::ActiviteVolumiqueClick() {
    activite_->ActiviteVolumiqueClick();
}

void TForm_Main::ExpositionClick() {
    exposition_->ExpositionClick();
}

void TForm_Main::ImprimerClick() {
    print_->ImprimerClick();
}

void TForm_Main::RapportMesureClick() {
    rapport_->RapportClick();
}

void TForm_Main::ExporterIntervalleClick() {
    export_->ExporterIntervalleClick();
}

void TForm_Main::EnregistrerSousClick() {
    Save_bm2file();
}

void TForm_Main::IdentificationClick() {
    if (action("Parametre")->isEnabled())
        Delete_Cursors();
    setEnabled(false);
    password_->MaskEdit_Password->clear();
    password_->show();
    password_->raise();
    password_->activateWindow();
}

void TForm_Main::ParametrageClick() {
    init_->prepareParameterMode();
    init_->show();
    init_->raise();
}

void TForm_Main::ParametreClick() {
    // The entry sits in the " Paramètres " menu, which holds the enabling rule.
    if (!action("Parametre")->isEnabled())
        return;
    Delete_Cursors();
    ProbeHeader header;
    try {
        // The header of the measurement on display; after an initialisation (done, or left
        // with "ANNULER"), the probe's, which the header work file holds.
        header = session_.current && measurementOnDisplay_
                     ? session_.current->header
                     : Load_Probe_Param(session_.working.header());
    } catch (const std::exception& error) {
        showError(this, fromProgramText(std::string(error.what())));
        return;
    }
    if (!init_->prepareViewMode(header))
        return;
    init_->show();
    init_->raise();
}

void TForm_Main::QualiteDonneesClick() {
    // The findings travel with the measurement: those of the file or reading as it loaded.
    if (!action("Parametre")->isEnabled() || !action("QualiteDonnees")->isEnabled() ||
        !session_.current)
        return;
    qualite_->showFindings(session_.current, QString::fromStdString(session_.currentFile));
    qualite_->show();
    qualite_->raise();
    qualite_->activateWindow();
}

void TForm_Main::QuitterClick() {
    close();
}

void TForm_Main::AProposdeClick() {
    apropos_->show();
    apropos_->raise();
}

bool TForm_Main::FormCloseQuery() {
    if (session_.MeasuresSaved)
        return askOkCancel(this, tr("Voulez-vous quitter l'application ?"));
    switch (
        askYesNoCancel(this, tr("Les mesures en cours n'ont pas été sauvegardées.\n\rVoulez-vous "
                                "les sauvegarder avant de quitter l'application ?"))) {
    case Answer::Cancel:
        return false;
    case Answer::No:
        return true;
    case Answer::Yes:
        // A reading exists only in the working files: closing after a cancelled or failed
        // save would lose it, so the application stays open then.
        return Save_bm2file();
    }
    return false;
}

void TForm_Main::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery()) {
        // A GSM call left established would go on (and be charged) after the program ends.
        gsmCommands_->hangUpAtExit();
        event->accept();
        QApplication::quit();
    } else {
        event->ignore();
    }
}

namespace {
// Files are taken as a copy or a link, never moved: accepting a move would let the file
// manager delete the measurement it dragged.
bool acceptAsCopyOrLink(QDropEvent* event) {
    if (!event->mimeData()->hasUrls())
        return false;
    const Qt::DropActions possible = event->possibleActions();
    if (possible & Qt::CopyAction)
        event->setDropAction(Qt::CopyAction);
    else if (possible & Qt::LinkAction)
        event->setDropAction(Qt::LinkAction);
    else
        return false;
    event->accept();
    return true;
}
} // namespace

void TForm_Main::dragEnterEvent(QDragEnterEvent* event) {
    if (!acceptAsCopyOrLink(event))
        event->ignore();
}

void TForm_Main::dragMoveEvent(QDragMoveEvent* event) {
    if (!acceptAsCopyOrLink(event))
        event->ignore();
}

void TForm_Main::dropEvent(QDropEvent* event) {
    if (!acceptAsCopyOrLink(event)) {
        event->ignore();
        return;
    }
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        files << url.toLocalFile();
    DropFileTargetDrop(files);
}

void TForm_Main::DropFileTargetDrop(const QStringList& files) {
    if (files.isEmpty())
        return;
    const QString file = files.constFirst();
    // The extension decides, case included: "mesure.Bm2" is not a measurement file.
    for (const char* known : {".txt", ".TXT", ".BM2", ".bm2"}) {
        if (file.endsWith(QLatin1String(known))) {
            OuvrirFichier(file);
            return;
        }
    }
    showInformation(this, tr("Format de fichier inconnu"));
}

void TForm_Main::Delete_Cursors() {
    chartArea_->Delete_Cursors();
}

bool TForm_Main::measurementShown() const {
    return action(QStringLiteral("Parametre"))->isEnabled();
}

void TForm_Main::workingFilesReplaced() {
    action(QStringLiteral("EnregistrerSous"))->setEnabled(false);
}

void TForm_Main::AffichageClick() {
    chartArea_->Delete_Cursors();
    display_->show();
    display_->raise();
}

void TForm_Main::RepertoireparDefautClick() {
    directory_->setDirectory(QString::fromStdString(session_.settings.DefaultDirectory));
    directory_->show();
    directory_->raise();
}

} // namespace talvex
