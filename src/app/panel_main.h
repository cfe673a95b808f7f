// The main window: the menu bar, the status panels, the chart area, and the handlers that
// wire each command to the subsystem that does the work.
#pragma once

#include "base/qt_command_host.h"
#include "base/session.h"
#include "data/bm2_file.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QTranslator;

namespace talvex {

class ReadingCommands;
class GsmCommands;
class TForm_Gsm;
class TForm_Online;
class InitialisationCommand;
class TForm_Hourdate;
class TForm_Interval;
class TForm_Port;
class TForm_Read;
class ChartArea;
class TForm_Apropos;
class TForm_Directory;
class TForm_Display;
class TForm_Popup;
class TForm_Conversion;
class TForm_Convert;
class TForm_Fusion;
class TForm_Password;
class TForm_Admin;
class TForm_Init;
class TForm_Activite;
class TForm_Exposition;
class TForm_Rapport;
class TForm_Qualite;
class PrintCommand;
class TForm_Export;
class RecentFilesMenu;
class TForm_Archive;

class TForm_Main : public QMainWindow, public CommandHost {
    Q_OBJECT
public:
    explicit TForm_Main(Session& session, QWidget* parent = nullptr);

    // The file named on the command line, opened once at the first activation.
    void setCommandLineFile(const QString& file);
    // Opens the command-line file if it has not been opened yet.
    void FormActivate();

    // Opens a ".bm2" file: loads it in memory, then makes it current. False on failure
    // (already reported to the user); the previous measurement then stays as it was.
    bool OuvrirFichier(const QString& file);
    // Opens a ".bm2" text (a reading of the archive) the same way, under `title`.
    bool OuvrirTexte(const std::string& bm2, const QString& title);

    // Loads "header.tmp" and "measure.tmp" (as a probe reading leaves them) into a new
    // measurement and shows it; with `fromProbe` the reading counts as not saved. False on
    // failure (already reported); the previous measurement then stays.
    bool loadWorkingFiles(bool fromProbe) override;
    // Makes a loaded measurement current and shows it under `title` (empty for none).
    void showLoadedMeasurement(std::shared_ptr<Measurement> measurement, const QString& title);

    // Returns the window to its state without a measurement (the data stay loaded).
    void FermerSession() override;
    // Asks for a file name and writes the working files into it. True when saved.
    bool Save_bm2file() override;

    void UpdateMeasureStrings();
    void UpdateHeaderStrings();
    void UpdateComStatus() override;

    Session& session() override { return session_; }
    QWidget* hostWindow() override { return this; }
    bool measurementShown() const override;
    void workingFilesReplaced() override;
    // The link window (serial port, probe link) and the reading windows.
    TForm_Port* formPort() const { return port_; }
    TForm_Read* formRead() const { return read_; }
    TForm_Interval* formInterval() const { return interval_; }
    // The modem window, the idle watch's question and the GSM commands.
    TForm_Gsm* formGsm() const { return gsm_; }
    TForm_Online* formOnline() const { return online_; }
    GsmCommands* gsmCommands() const { return gsmCommands_; }
    // The clock window of an initialisation.
    TForm_Hourdate* formHourdate() const { return hourdate_; }
    // The conversion and merge windows, created with the main window and kept.
    TForm_Conversion* formConversion() const { return conversion_; }
    TForm_Convert* formConvert() const { return convert_; }
    TForm_Fusion* formFusion() const { return fusion_; }
    // The maintenance access windows and the parameter editor, created with the main window.
    TForm_Password* formPassword() const { return password_; }
    TForm_Admin* formAdmin() const { return admin_; }
    TForm_Init* formInit() const { return init_; }
    // The volumetric activity window and the print command.
    TForm_Activite* formActivite() const { return activite_; }
    // The working-hours exposure window.
    TForm_Exposition* formExposition() const { return exposition_; }
    // The measurement report's dialog.
    TForm_Rapport* formRapport() const { return rapport_; }
    PrintCommand* printCommand() const { return print_; }
    // The export of the displayed interval.
    TForm_Export* formExport() const { return export_; }
    // The data-quality window of the " Paramètres " menu.
    TForm_Qualite* formQualite() const { return qualite_; }
    // The files opened or saved last, on the File menu.
    RecentFilesMenu* recentFiles() const { return recent_; }
    // The archive window (Fichier › "Archive…").
    TForm_Archive* formArchive() const { return archive_; }
    QAction* action(const QString& name) const;

    // Asks the closing question and answers whether the window may close.
    bool FormCloseQuery();

    // Applies the language of a language menu entry ("Anglais", "Francais"): loads its
    // module, retranslates every window and returns each to its start-up state (the data
    // stay loaded). False, with nothing changed, when the module is missing.
    bool SetLanguage(QAction* entry);
    // Loads the module of a language (2057 English, 1036 French) from the executable's path
    // with ".ENG" (then ".EN") or ".FRA" (".FR") appended. French is also built in.
    bool LoadLanguageModule(int localeId);
    void ReloadWindows();
    // Where the language modules are looked for (the executable's path by default).
    void setLanguageModuleBase(const QString& path) { languageModuleBase_ = path; }
    // Files dropped on the window: the first one is opened if its extension is known.
    void DropFileTargetDrop(const QStringList& files);
    // The chart area and its options dialog.
    ChartArea* charts() const { return chartArea_; }
    TForm_Display* displayOptions() const { return display_; }
    TForm_Popup* popup() const { return popup_; }
    TForm_Directory* directoryWindow() const { return directory_; }
    TForm_Apropos* aboutBox() const { return apropos_; }
    void Delete_Cursors() override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Loads (under the pop-up), calculates and shows a measurement; nothing when `load`
    // gives nothing (it has told the user why).
    bool openLoaded(const std::function<std::optional<LoadedFile>(const ProgressCallback&)>& load,
                    const QString& title);
    // The menu bar and its texts in the language in force (panel_main_menus.cpp).
    void buildMenus();
    void retranslate();
    // The windows the menus open, and the command of each entry.
    void wireCommands();
    void setStartState();
    void OuvrirClick();
    void FermerClick();
    void EnregistrerSousClick();
    void QuitterClick();
    void AProposdeClick();
    void LectureClick();
    void PartielleClick();
    void DepuisFichierClick();
    void ArretSondeClick();
    void PortClick();
    void ConnexionClick();
    void InitialisationClick();
    void LanguageClick(QAction* entry);
    void RepertoireparDefautClick();
    void AffichageClick();
    void applyStartupLanguage();
    void ExporterClick();
    void ValeursCalculeesClick();
    void ValeursBrutesClick();
    void FusionClick();
    void IdentificationClick();
    void ParametrageClick();
    void ParametreClick();
    void QualiteDonneesClick();
    void ActiviteVolumiqueClick();
    void ExpositionClick();
    void ImprimerClick();
    void RapportMesureClick();
    void ExporterIntervalleClick();

    QAction* addAction(QMenu* menu, const char* name);
    QMenu* addMenu(QMenu* parent, const char* name);

    Session& session_;
    QString commandLineFile_;
    bool openAtFirstActivation_ = false;

    QMenu* menuFichier_ = nullptr;
    QMenu* menuLangue_ = nullptr;
    QMenu* menuConvertir_ = nullptr;
    QMenu* menuSonde_ = nullptr;
    QMenu* menuLecture_ = nullptr;
    QMenu* menuAide_ = nullptr;
    QAction* menuAffichage_ = nullptr;
    QAction* menuActivite_ = nullptr;
    QAction* menuExposition_ = nullptr;
    // " Paramètres ": the probe parameters and the data quality of the measurement shown.
    QMenu* menuParametre_ = nullptr;
    QAction* menuMaintenance_ = nullptr;

    TForm_Port* port_ = nullptr;
    TForm_Read* read_ = nullptr;
    TForm_Interval* interval_ = nullptr;
    ReadingCommands* reading_ = nullptr;
    TForm_Gsm* gsm_ = nullptr;
    TForm_Online* online_ = nullptr;
    GsmCommands* gsmCommands_ = nullptr;
    TForm_Hourdate* hourdate_ = nullptr;
    InitialisationCommand* initialisation_ = nullptr;
    // The measurement loaded is on display (FermerSession takes it off, the data stay).
    bool measurementOnDisplay_ = false;

    QLabel* linkPanel_ = nullptr;
    QLabel* probePanel_ = nullptr;
    ChartArea* chartArea_ = nullptr;
    TForm_Display* display_ = nullptr;
    TForm_Popup* popup_ = nullptr;
    TForm_Directory* directory_ = nullptr;
    TForm_Apropos* apropos_ = nullptr;
    QTranslator* languageModule_ = nullptr;
    QString languageModuleBase_;
    int languageInForce_ = 1036;

    TForm_Conversion* conversion_ = nullptr;
    TForm_Convert* convert_ = nullptr;
    TForm_Fusion* fusion_ = nullptr;
    TForm_Password* password_ = nullptr;
    TForm_Admin* admin_ = nullptr;
    TForm_Init* init_ = nullptr;
    TForm_Activite* activite_ = nullptr;
    TForm_Exposition* exposition_ = nullptr;
    TForm_Rapport* rapport_ = nullptr;
    PrintCommand* print_ = nullptr;
    TForm_Export* export_ = nullptr;
    TForm_Qualite* qualite_ = nullptr;
    RecentFilesMenu* recent_ = nullptr;
    TForm_Archive* archive_ = nullptr;
};

} // namespace talvex
