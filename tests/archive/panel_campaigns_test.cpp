// The archive window's "Campagnes" tab as a technician uses it: a new campaign made from
// the selected reading (its probe and period filled in), the campaigns sorted and filtered
// by client and by text, a campaign changed, and its report written under the archive's
// number, the PDF's digest recorded with it.
#include "app/panel_main.h"
#include "archive/archive_fixture.h"
#include "archive/campaigns.h"
#include "archive/panel_archive.h"
#include "support/widget_support.h"

#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gmock/gmock.h>

#include <ctime>

using namespace talvex;
using namespace talvex::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Each test starts with one 72-measure reading already in the archive, then a main window whose
// archive is opened in the constructor, with `tab` pointing at its Campagnes tab. Both pointers
// are borrowed from the window, which is destroyed before the session and the folder.
class CampaignsWindow : public ::testing::Test {
  protected:
    CampaignsWindow() {
        write_bytes(dir / "Talvex2.ini",
                    "[SENSORS]\r\ntype3=255\r\n[ARCHIVE]\r\nUrl=sqlite:archive.sqlite\r\n");
        session.settings = load_app_settings(dir.path(), dir.path());
        session.working.directory = dir.path();
        {
            ReadingSpec spec;
            spec.count = 72; // three days of hourly measures from 01/03/2026
            // The block closes this connection before the window opens the same file.
            MeasurementArchive direct(location());
            direct.add(prepared(spec), from_file());
        }
        window = std::make_unique<TForm_Main>(session);
        archive = window->formArchive();
        window->action(QStringLiteral("Archive"))->trigger();
        tab = archive->Campagnes;
    }
    // The same SQLite file the settings name, so tests can check the records directly.
    ArchiveLocation location() const {
        return parse_archive_url("sqlite:archive.sqlite", dir.path(), dir.path());
    }
    // The visible rows' texts in a column, top to bottom.
    std::vector<std::string> shown(int column) const {
        // Rows hidden by the client or text filters are skipped, so the result is what the user
        // sees.
        std::vector<std::string> texts;
        for (int r = 0; r < tab->TableCampaigns->rowCount(); ++r)
            if (!tab->TableCampaigns->isRowHidden(r))
                texts.push_back(tab->TableCampaigns->item(r, column)->text().toStdString());
        return texts;
    }
    // Column 4 holds the client; every row whose client matches is selected in turn.
    void select(const std::string& client) {
        for (int r = 0; r < tab->TableCampaigns->rowCount(); ++r)
            if (tab->TableCampaigns->item(r, 4)->text().toStdString() == client)
                tab->TableCampaigns->selectRow(r);
    }

    ScratchDir dir;
    Session session;
    std::unique_ptr<TForm_Main> window;
    TForm_Archive* archive = nullptr;
    CampaignsTab* tab = nullptr;
};

TEST_F(CampaignsWindow, ANewCampaignTakesTheSelectedReadingsProbeAndPeriod) {
    ASSERT_EQ(archive->TableReadings->rowCount(), 1);
    EXPECT_EQ(archive->Onglets->tabText(1), "Campagnes");
    std::optional<Campaign> offered;
    // The hook replaces the campaign dialog: it sees the prefilled campaign, fills in the client's
    // fields, and returning true accepts it.
    tab->fillCampaign = [&](Campaign& c, bool isNew) {
        EXPECT_TRUE(isNew);
        offered = c;
        c.client = "Mairie de Lyon";
        c.room = "Salle 12";
        c.site = "École Jules Ferry";
        return true;
    };
    tab->NouvelleButton->click();
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->probe, "0142");
    // The period runs from the first to the last of the 72 hourly measures: 01/03 00:00 to 03/03
    // 23:00.
    EXPECT_EQ(archive_instant_text(offered->from), "01/03/2026 00:00:00");
    EXPECT_EQ(archive_instant_text(offered->to), "03/03/2026 23:00:00");

    MeasurementArchive direct(location());
    const std::vector<Campaign> recorded = CampaignRecords(direct).list();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].client, "Mairie de Lyon");
    // The end offered is stored unchanged, since the hook left it alone.
    EXPECT_EQ(recorded[0].to, offered->to);
    EXPECT_THAT(shown(4), ElementsAre("Mairie de Lyon"));
    // The new campaign is listed at once and can be reported on.
    EXPECT_TRUE(tab->RapportButton->isEnabled());
}

TEST_F(CampaignsWindow, ModifierChangesTheFieldsFilledInAndKeepsTheOthers) {
    {
        MeasurementArchive direct(location());
        Campaign c;
        c.probe = "0142";
        c.client = "Mairie";
        c.room = "Salle 12";
        c.site = "École Jules Ferry";
        c.referenceLevel = 200;
        c.to = whole_seconds(*make_instant({2026, 3, 3, 0, 0, 0}));
        CampaignRecords(direct).add(c);
    }
    // Campaigns added directly to the archive appear only after the tab is refreshed.
    tab->refresh();
    select("Mairie");
    tab->fillCampaign = [](Campaign& c, bool isNew) {
        EXPECT_FALSE(isNew);
        EXPECT_EQ(c.referenceLevel, 200);
        c.room = "Salle 14";
        c.referenceLevel.reset(); // the field emptied: the default level again
        return true;
    };
    tab->ModifierButton->click();
    // Column 8 holds the room.
    EXPECT_THAT(shown(8), ElementsAre("Salle 14"));
    MeasurementArchive direct(location());
    // Campaign 1 is the only one recorded, so it is this campaign.
    const Campaign changed = CampaignRecords(direct).get(1);
    EXPECT_EQ(changed.room, "Salle 14");
    // A field the hook did not touch keeps its recorded value.
    EXPECT_EQ(changed.site, "École Jules Ferry");
    EXPECT_FALSE(changed.referenceLevel);
}

// The dialog as the user fills it: a campaign without a period yet shows none, and a date
// that does not read keeps it open.
TEST_F(CampaignsWindow, TheDialogShowsNoPeriodForANewCampaignAndRefusesADateThatDoesNotRead) {
    // The dialog is used on its own, without the archive window.
    CampaignDialog dialog;
    dialog.fill(Campaign{});
    EXPECT_EQ(dialog.EditFrom->text(), "");
    dialog.EditFrom->setText(QStringLiteral("01/03/2026"));
    // February 31 does not exist, so reading the dialog fails on this field.
    dialog.EditTo->setText(QStringLiteral("31/02/2026"));
    Campaign read;
    BoxRecorder boxes;
    // A failed read keeps the dialog open and says which text did not read.
    EXPECT_FALSE(dialog.read(read));
    EXPECT_EQ(boxes.texts(), QStringList{"'31/02/2026' n'est pas une date correcte"});
    dialog.EditTo->setText(QStringLiteral("03/03/2026"));
    ASSERT_TRUE(dialog.read(read));
    // A date with no time, given as the end, is read as the last second of that day.
    EXPECT_EQ(archive_instant_text(read.to), "03/03/2026 23:59:59");
}

TEST_F(CampaignsWindow, CampaignsAreSortedAndFilteredByClientAndByText) {
    {
        MeasurementArchive direct(location());
        CampaignRecords records(direct);
        const std::tuple<const char*, int, const char*> made[] = {
            {"Mairie", 10, "Salle 12"}, {"Crèche", 2, "Dortoir"}, {"Mairie", 5, "Cantine"}};
        for (const auto& [client, day, room] : made) {
            Campaign c;
            c.probe = "0142";
            c.client = client;
            c.room = room;
            c.from = whole_seconds(*make_instant({2026, 3, day, 0, 0, 0}));
            // Each campaign lasts exactly one day (86400 s) from its start.
            c.to = c.from + 86400;
            records.add(c);
        }
    }
    tab->refresh();
    // Descending on column 2 orders the starts day 10, day 5, day 2.
    tab->TableCampaigns->sortItems(2, Qt::DescendingOrder);
    EXPECT_THAT(shown(8), ElementsAre("Salle 12", "Cantine", "Dortoir"));
    // Choosing a client hides the other client's campaigns, and the sort order is kept.
    tab->ComboClient->setCurrentIndex(tab->ComboClient->findText(QStringLiteral("Mairie")));
    EXPECT_THAT(shown(8), ElementsAre("Salle 12", "Cantine"));
    // The text filter ignores case: "cANTINE" still matches Cantine.
    tab->EditFilter->setText(QStringLiteral("cANTINE"));
    EXPECT_THAT(shown(8), ElementsAre("Cantine"));
    // Index 0 lifts the client filter, so only the text filter applies.
    tab->ComboClient->setCurrentIndex(0);
    tab->EditFilter->setText(QStringLiteral("dort"));
    EXPECT_THAT(shown(8), ElementsAre("Dortoir"));
    // A hidden row is no campaign to act on.
    tab->EditFilter->setText(QStringLiteral("aucune"));
    EXPECT_FALSE(tab->RapportButton->isEnabled());
}

TEST_F(CampaignsWindow, RapportWritesTheReportUnderTheArchivesNumberAndAgainUnderVersion2) {
    {
        MeasurementArchive direct(location());
        Campaign c;
        c.probe = "142";
        c.client = "Mairie";
        c.room = "Salle 12";
        c.from = whole_seconds(*make_instant({2026, 3, 1, 0, 0, 0}));
        c.to = whole_seconds(*make_instant({2026, 3, 3, 23, 0, 0}));
        CampaignRecords(direct).add(c);
    }
    tab->refresh();
    select("Mairie");
    const fs::path pdf = dir / "campagne.pdf";
    tab->chooseReportFile = [&](const QString& proposed) {
        EXPECT_THAT(proposed.toStdString(), HasSubstr("campagne-1-rapport.pdf"));
        return QString::fromStdString(pdf.string());
    };
    // The report number begins with the current year, so the expected text is built from the local
    // clock.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const QString year = QString::number(local.tm_year + 1900);

    auto told = answerNextMessageBox(QStringLiteral("OK"));
    tab->RapportButton->click();
    ASSERT_TRUE(told->shown);
    EXPECT_EQ(told->text,
              "Rapport n° " + year + "-0001 enregistré : " + QString::fromStdString(pdf.string()));
    ASSERT_TRUE(fs::exists(pdf));
    const std::string bytes = read_bytes(pdf);
    // The SHA-256 of the first PDF is taken now, before the second report writes over the same
    // file.
    const std::string digest =
        QCryptographicHash::hash(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                 QCryptographicHash::Sha256)
            .toHex()
            .toStdString();

    // Issuing again keeps the same number and adds version 2.
    told = answerNextMessageBox(QStringLiteral("OK"));
    tab->RapportButton->click();
    EXPECT_EQ(told->text, "Rapport n° " + year + "-0001, version 2, enregistré : " +
                              QString::fromStdString(pdf.string()));
    MeasurementArchive direct(location());
    // Both issues are recorded under campaign 1, and the first keeps the digest of its own PDF.
    const std::vector<IssuedReport> issued = CampaignRecords(direct).issued(1);
    ASSERT_EQ(issued.size(), 2u);
    EXPECT_EQ(issued[0].sha256, digest);
    EXPECT_EQ(issued[1].version, 2);
}

} // namespace
