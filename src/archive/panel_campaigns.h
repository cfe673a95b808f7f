// The archive window's "Campagnes" tab: the campaigns of the archive (sortable, filtered by
// client and by a text found in any field), a new campaign with the probe and period of the
// selected reading, a campaign changed, and its report written under the archive's number.
#pragma once

#include "archive/campaigns.h"
#include "base/session.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace talvex {

// The fields of one campaign, to be filled in.
class CampaignDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CampaignDialog(QWidget* parent = nullptr);
    // Shows the campaign's fields; its period is left blank when it has none yet.
    void fill(const Campaign& campaign);
    // The campaign as filled in; false (after telling why) when a date does not read.
    bool read(Campaign& into);

    QLineEdit *EditProbe, *EditFrom, *EditTo, *EditClient, *EditAddress, *EditSite, *EditBuilding,
        *EditFloor, *EditRoom, *EditOperator, *EditConditions, *EditReference, *EditSchedule,
        *EditNotes;
};

class CampaignsTab : public QWidget {
    Q_OBJECT
  public:
    explicit CampaignsTab(Session& session, QWidget* parent = nullptr);

    // The archive shown (none while the window has none).
    void setArchive(MeasurementArchive* archive);
    // Lists the campaigns again, the selection kept when it is still there.
    void refresh();

    void NouvelleButtonClick();
    void ModifierButtonClick();
    void RapportButtonClick();

    // The probe and the period of the reading selected in the other tab, when there is one.
    struct Placement {
        std::string probe;
        ArchiveInstant from = 0, to = 0;
    };
    std::function<std::optional<Placement>()> selectedReading;
    // The dialogs (replaceable in tests): the campaign filled in, false when cancelled; the
    // report's file, empty when cancelled.
    std::function<bool(Campaign& campaign, bool isNew)> fillCampaign;
    std::function<QString(const QString& proposed)> chooseReportFile;

    // The campaign on a row of the table as it is sorted and filtered, 0 for none.
    std::int64_t campaignAt(int row) const;
    void retranslate();

    QComboBox* ComboClient = nullptr;
    QLineEdit* EditFilter = nullptr;
    QTableWidget* TableCampaigns = nullptr;
    QPushButton* NouvelleButton = nullptr;
    QPushButton* ModifierButton = nullptr;
    QPushButton* RapportButton = nullptr;

  private:
    void applyFilter();
    void updateButtons();
    const Campaign* selected() const;

    Session& session_;
    MeasurementArchive* archive_ = nullptr;
    std::vector<Campaign> campaigns_;
};

} // namespace talvex
