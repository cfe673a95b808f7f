// The parameter editor "Initialisation": the probe's 58 header entries spread over seven
// tabs, which fields the user may change at his access level, and the window's modes:
// viewing the parameters of the loaded file, setting a probe's parameters, and preparing
// an initialisation or showing the result of a read. Its fields are kept in "Talvex2.ini"
// from one use to the next and saved to or loaded from ".par" files.
#pragma once

#include "base/session.h"
#include "config/parameter_fields.h"
#include "config/parameter_image.h"

#include <QDialog>
#include <array>
#include <functional>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;

namespace talvex {

class TForm_Port;
struct ExchangeHooks;

class TForm_Init : public QDialog {
    Q_OBJECT
  public:
    // Restores the fields from "Talvex2.ini" (Load_Parfile). The probe exchanges go through
    // the link of `port`.
    TForm_Init(Session& session, TForm_Port& port, QWidget* mainWindow);

    // The fields' texts, and setting them all (the comment with "\n" line breaks).
    ParameterFields fields() const;
    void setFields(const ParameterFields& fields);

    // Fills the fields from a header. False when an entry does not convert: the message
    // is shown, the fields before it hold their new texts and the ones after it their old.
    bool Display_Probe_Parameters(const ProbeHeader& header);
    // Enables each field as the access level, the link and the GSM selections allow.
    void AccessControl();

    // View (main menu " Paramètres "): the loaded file's header, read-only, "OK" only.
    // False, with the window left hidden, when an entry does not convert.
    bool prepareViewMode(const ProbeHeader& header);
    // Parameter setting (main menu "Paramétrage"): the fields keep their contents.
    void prepareParameterMode();
    // Initialisation, from the clock window once the header is read: "INITIALISATION" and
    // "ANNULER". False when an entry does not convert.
    bool prepareInitialisationMode(const ProbeHeader& header);
    // After a successful "Lecture": the header read, the buttons of the parameter setting.
    bool prepareAfterReadMode(const ProbeHeader& header);

    // Restores the fields from the section PARAMETERS of "Talvex2.ini".
    void Load_Parfile();
    // Writes the fields to the section PARAMETERS of "Talvex2.ini"; the error's text when
    // it failed, else empty.
    std::string writeFieldsToSettings();

    void SaveParamButtonClick();
    void LoadParamButtonClick();
    // The probe exchanges of "Lecture", "Ecriture" and "INITIALISATION".
    void ReadParamButtonClick();
    void WriteParamButtonClick();
    void InitButtonClick();
    void CANCELButtonClick();
    void OKButtonClick() { hide(); }
    // Leaving a date field: the next maintenance from the last one and the interval.
    void flash_param_38_39Exit();

    // "ANNULER" left the initialisation, or the initialisation is done: the main menu
    // " Paramètres " is to be enabled.
    std::function<void()> onInitialisationCancelled;
    std::function<void()> onInitialised;
    // A probe exchange rewrote the header work file: it no longer goes with the
    // measurement work file.
    std::function<void()> onWorkingFilesReplaced;

    QLineEdit* edit(int textField) const { return edits_.at(static_cast<size_t>(textField)); }

    QTabWidget* PageControl = nullptr;
    QWidget* TabSheet_general = nullptr;
    QWidget* TabSheet_Radon = nullptr;
    QWidget* TabSheet_Pression = nullptr;
    QWidget* TabSheet_Temperature = nullptr;
    QWidget* TabSheet_Humidite = nullptr;
    QWidget* TabSheet_Gsm = nullptr;
    QWidget* TabSheet_Commentaires = nullptr;
    QGroupBox* flash_param_10 = nullptr;
    QGroupBox* GSM_Mode = nullptr;
    std::array<QRadioButton*, 2> flash_param_10_items{};
    std::array<QRadioButton*, 2> GSM_Mode_items{};
    std::array<QCheckBox*, DayCount> days{}; // Lundi .. Dimanche
    QPlainTextEdit* flash_param_44 = nullptr;
    QWidget* PanelButton1 = nullptr;
    QWidget* PanelButton2 = nullptr;
    QFrame* Bevel4 = nullptr;
    QPushButton* LoadParamButton = nullptr;
    QPushButton* SaveParamButton = nullptr;
    QPushButton* ReadParamButton = nullptr;
    QPushButton* WriteParamButton = nullptr;
    QPushButton* InitButton = nullptr;
    QPushButton* CANCELButton = nullptr;
    QPushButton* OKButton = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QStatusBar* StatusBar = nullptr;
    // Shown while an initialisation goes over a GSM call: only the period is sent.
    QLabel* PeriodAloneNote = nullptr;

  protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // FormShow: the main window is disabled and the progress is 0.
    void showEvent(QShowEvent* event) override;
    // FormHide: the fields are saved to "Talvex2.ini" and the main window is usable again.
    void hideEvent(QHideEvent* event) override;

  private:
    void buildGeneralTab();
    void buildRadonTab();
    void buildPressureTab();
    void buildTemperatureTab();
    void buildHumidityTab();
    void buildGsmTab();
    void buildCommentTab();
    QWidget* buildButtons();
    QLineEdit* makeEdit(int textField, QWidget* parent);
    // A label or a group box whose French text follows the language in force.
    QLabel* label(QWidget* parent, const char* french);
    QGroupBox* group(QWidget* parent, const char* french);
    QWidget* addPage(const char* name);
    // Named coefficients: the name of field `first` + i at the grid place places[i].
    QGroupBox* coefficientTable(QWidget* parent, const char* french,
                                const std::vector<const char*>& names, int first,
                                const std::vector<std::pair<int, int>>& places);
    void retranslate();
    void setPagesEnabled(bool enabled);
    void showButtonsOf(bool initialisation, bool view);
    // The checks before a write or an initialisation: the period (0 refused, above 240 set
    // to 240). The minutes to use, or 0 when the command stops here (already told).
    long checkedPeriod();
    // Collects the fields (Prepare_Data); false after telling why they cannot be sent.
    bool collect(PreparedParameters& prepared);
    // The editor's side of a probe exchange: messages, its progress bar and status line.
    ExchangeHooks exchangeHooks();
    void setBusy(QWidget* button, bool busy);
    void workingFilesReplaced();
    // The save or open dialog of a parameter file; the chosen name, empty when cancelled.
    QString chooseParameterFile(bool save);

    Session& session_;
    TForm_Port& port_;
    QWidget* mainWindow_;
    // The initialisation mode over a GSM call: the probe will receive the period alone, and
    // keep the rest of the header it was read with.
    bool periodAlone_ = false;
    ProbeHeader initialisationHeader_;
    std::array<QLineEdit*, field::Count> edits_{};
    std::array<int, field::Count> designedLength_{};
    QButtonGroup* comTypeGroup_ = nullptr;
    QButtonGroup* gsmModeGroup_ = nullptr;
    // Labels retranslated by their French text.
    std::vector<std::pair<QLabel*, const char*>> labels_;
    std::vector<std::pair<QGroupBox*, const char*>> groups_;
};

} // namespace talvex
