// Fichier › "Rapport de mesure…" on the shipped sample, as a user meets it: the dialog's
// fields, the report written offscreen where the save dialog says and read back with
// pdftotext, the refusals (the measurement's own file, a period under one hour) that keep
// the dialog open and write nothing, and when the entry is enabled.
#include "analysis/exposure.h"
#include "data/instant.h"
#include "data/measurement.h"
#include "display/qt_exposure_inputs.h"
#include "display/sample_main_window.h"
#include "report/panel_rapport.h"
#include "report/qt_report.h"
#include "support/widget_support.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>

#include <ctime>
#include <sys/stat.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

// A command's output, blanks folded.
std::string folded_output_of(const std::string& command) {
    // simplified() trims both ends and folds every run of blanks, newlines included, into one
    // space, so a phrase that pdftotext lays out over columns or lines can be found as one string.
    return QString::fromStdString(output_of(command)).simplified().toStdString();
}

// Opens the shipped sample and replaces the save dialog by a hook, so each test runs the report
// command headlessly and decides where the PDF goes by setting `destination`.
class Rapport : public SampleMainWindow {
  protected:
    Rapport() {
        openSample();
        form = window->formRapport();
        // The hook records each proposed path and returns `destination` as it is at call time (it
        // goes through `this`), so a test may change `destination` after construction, as the
        // refusal cases do.
        form->chooseDestination = [this](const QString& proposed) {
            proposals << proposed;
            return destination;
        };
    }

    // Runs the command; while the dialog is open, `whileOpen` plays the user, then the
    // dialog is closed if it is still open.
    void withDialog(std::function<void()> whileOpen) {
        // The check returns false while the form is hidden, so `whileOpen` runs only once the
        // dialog shows; it is registered before the trigger so it is in place when the dialog
        // opens.
        pollUntil([this, whileOpen] {
            if (!form->isVisible())
                return false;
            whileOpen();
            // After a successful "Enregistrer" the form has already closed; otherwise it is
            // rejected here so that the command ends and the test goes on.
            if (form->isVisible())
                form->reject();
            return true;
        });
        window->action("RapportMesure")->trigger();
    }

    TForm_Rapport* form = nullptr;
    QStringList proposals;
    // A path in the test folder; the refusal test checks that nothing is ever written there.
    QString destination = QString::fromStdString((dir / "rapport.pdf").string());
};

} // namespace

TEST_F(Rapport, WritesTheReportWhereTheSaveDialogSays) {
    EXPECT_TRUE(window->action("RapportMesure")->isEnabled());
    QString site, schedule, reference, start, end;
    // Set inside the dialog, just before the click, because the confirmation box appears during
    // the click.
    std::shared_ptr<SeenBox> told;
    withDialog([&] {
        site = form->LieuEdit->text();
        schedule = form->Inputs->HoraireEdit->text();
        reference = form->Inputs->ReferenceEdit->text();
        start = form->Inputs->Debut->text();
        end = form->Inputs->Fin->text();
        // An accented site name, to check that it reaches the PDF unchanged.
        form->LieuEdit->setText(QStringLiteral("École Jules Ferry, salle 12"));
        // A level with a decimal comma, as a French reader writes it.
        form->Inputs->ReferenceEdit->setText(QStringLiteral("250,5"));
        told = answerNextMessageBox(QStringLiteral("OK"));
        form->EnregistrerButton->click();
    });
    EXPECT_EQ(site, QStringLiteral("Cave Nord, Site de Lyon"));
    EXPECT_EQ(schedule, QStringLiteral("lu-ve 08:00-18:00"));
    EXPECT_EQ(reference, QStringLiteral("300"));
    // The period proposed is the sample's whole span: from 02/11 00:00 to 29/11 23:00 is 27 days
    // 23 hours, and hourly measures at both ends inclusive give 27 × 24 + 23 + 1 = 672, the count
    // expected in the PDF.
    EXPECT_EQ(start, QStringLiteral("02/11/2026 00:00:00"));
    EXPECT_EQ(end, QStringLiteral("29/11/2026 23:00:00"));
    // Beside the measurement file, under its name.
    EXPECT_EQ(
        proposals,
        QStringList{QString::fromStdString(
            (fs::path(TALVEX2_SOURCE_DIR) / "packaging/samples/sample-rapport.pdf").string())});
    EXPECT_TRUE(told->shown);
    // Issued under the next number of the archive in use: the default one, in the
    // installation folder.
    const std::time_t now = std::time(nullptr);
    // The number carries the current local year, so the expected text is built from the clock
    // rather than written out; 0001 because the default archive has issued nothing yet.
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(told->text,
              QStringLiteral("Rapport n° %1-0001 enregistré : ").arg(local.tm_year + 1900) +
                  destination);
    EXPECT_EQ(told->icon, QMessageBox::Information);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(window->isEnabled());

    const std::string pdf = destination.toStdString();
    ASSERT_TRUE(fs::exists(pdf));
    const std::string text = folded_output_of("pdftotext -layout '" + pdf + "' -");
    for (const char* expected :
         {"Rapport de mesure du radon", "Sonde n° 0142, type 3",
          "Lieu : École Jules Ferry, salle 12",
          "Période : du 02/11/2026 00:00:00 au 29/11/2026 23:00:00 (27 jours 23 heures), 672 "
          "mesures",
          "Niveau de référence : 250,5 Bq/m³",
          "Moyenne 141 ± 28 Bq/m³ (k = 2) 148 ± 30 Bq/m³ (k = 2)",
          "Moyenne pendant l'occupation 195 Bq/m³ 205 Bq/m³",
          "Rapport occupation / moyenne 1,38 1,38", "Radon 3 : voie non étalonnée, aucun résultat.",
          "Radon 2 : moyenne de 148 ± 30 Bq/m³ (k = 2), inférieure au niveau de référence de "
          "250,5 Bq/m³."})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin: " << text;
    // The report runs to exactly two pages.
    EXPECT_NE(folded_output_of("pdfinfo '" + pdf + "'").find("Pages: 2"), std::string::npos);

    // The choices are offered again, to this dialog and to the exposure window.
    withDialog([&] { reference = form->Inputs->ReferenceEdit->text(); });
    // The second dialog shows the level as it was typed, with its comma, while the session holds
    // 250.5 as a number: the comma was read as a decimal separator.
    EXPECT_EQ(reference, QStringLiteral("250,5"));
    EXPECT_EQ(session.display.ReferenceLevel, 250.5);
}

TEST_F(Rapport, ForWhomWhereAndByWhomAsLastWritten) {
    // Pointers to members let one list both read and fill every field in the same order.
    const std::vector<std::pair<QLineEdit * TForm_Rapport::*, QString>> fields = {
        {&TForm_Rapport::ClientEdit, QStringLiteral("Mairie de Nancy")},
        {&TForm_Rapport::AdresseEdit, QStringLiteral("1 place Stanislas, 54000 Nancy")},
        {&TForm_Rapport::BatimentEdit, QStringLiteral("A")},
        {&TForm_Rapport::EtageEdit, QStringLiteral("1er")},
        {&TForm_Rapport::PieceEdit, QStringLiteral("Salle 12")},
        {&TForm_Rapport::OperateurEdit, QStringLiteral("Jeanne Martin")},
        {&TForm_Rapport::ConditionsEdit, QStringLiteral("Chauffage en marche")}};
    QStringList shown;
    withDialog([&] {
        for (const auto& [field, _] : fields)
            shown << (form->*field)->text();
        for (const auto& [field, value] : fields)
            (form->*field)->setText(value);
        form->LieuEdit->setText(QStringLiteral("École Jules Ferry"));
        // The box's record is not needed here; answering it only keeps the confirmation from
        // blocking.
        answerNextMessageBox(QStringLiteral("OK"));
        form->EnregistrerButton->click();
    });
    // On a first report every one of these fields starts empty.
    EXPECT_EQ(shown, QStringList(static_cast<qsizetype>(fields.size()), QString()));
    const std::string text =
        folded_output_of("pdftotext -layout '" + destination.toStdString() + "' -");
    for (const char* expected :
         {"Client : Mairie de Nancy", "Adresse : 1 place Stanislas, 54000 Nancy",
          "Lieu : École Jules Ferry", "Bâtiment : A — Étage : 1er — Pièce : Salle 12",
          "Opérateur : Jeanne Martin", "Signature Opérateur : Jeanne Martin Date :"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin: " << text;

    // Offered again at the next report, the site again from the probe's header; kept in
    // the settings file, for the next run too.
    QString site;
    shown.clear();
    // No click this time: the dialog is only read, then rejected by withDialog.
    withDialog([&] {
        for (const auto& [field, _] : fields)
            shown << (form->*field)->text();
        site = form->LieuEdit->text();
    });
    QStringList written;
    for (const auto& [_, value] : fields)
        written << value;
    EXPECT_EQ(shown, written);
    // Unlike the other fields, the site is not kept: it comes back from the probe's header, not as
    // last typed.
    EXPECT_EQ(site, QStringLiteral("Cave Nord, Site de Lyon"));
    EXPECT_NE(read_bytes(session.settingsFile()).find("Operateur=Jeanne Martin"),
              std::string::npos);
}

// A report issued under a number says it on every page, and which version it replaces.
TEST_F(Rapport, ANumberedReportSaysItsNumberOnEveryPage) {
    // The report is built and written directly, without the dialog, so that the number alone
    // varies from one case to the next.
    MeasurementReport report;
    report.measurement = session.current.get();
    report.request.start = whole_seconds(report.measurement->StartAll);
    report.request.end = whole_seconds(report.measurement->EndAll);
    report.request.schedule = parse_schedule(DefaultOccupancy);
    report.result = compute_exposure(*report.measurement, 7, report.request);
    report.schedule = DefaultOccupancy;
    // Version 1 of a number must not mention a replaced version, version 2 must name version 1,
    // and an unnumbered report must carry no number line.
    const struct {
        std::optional<ReportNumber> number;
        std::vector<std::string> said, notSaid;
    } cases[] = {
        {ReportNumber{2026, 42, 1},
         {"Rapport n° 2026-0042", "Rapport n° 2026-0042 — Talvex 2, édité le", "— page 1 / 2",
          "— page 2 / 2"},
         {"remplace"}},
        {ReportNumber{2026, 42, 2},
         {"Rapport n° 2026-0042 version 2, remplace la version 1"},
         {"remplace la version 0"}},
        {std::nullopt, {"Talvex 2 — rapport de mesure édité le"}, {"Rapport n°"}},
    };
    // An accented file name, to check that writing and reading back handle it.
    const fs::path pdf = dir / "numéroté.pdf";
    for (const auto& c : cases) {
        report.number = c.number;
        write_measurement_report(pdf, report);
        const std::string text = folded_output_of("pdftotext -layout '" + pdf.string() + "' -");
        for (const std::string& expected : c.said)
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin: " << text;
        for (const std::string& unexpected : c.notSaid)
            EXPECT_EQ(text.find(unexpected), std::string::npos) << unexpected;
        // The second page is extracted on its own, since a search of the whole text could match
        // the first page only.
        if (c.number) {
            // On both pages.
            const std::string second =
                folded_output_of("pdftotext -f 2 -l 2 -layout '" + pdf.string() + "' -");
            EXPECT_NE(second.find("Rapport n° 2026-0042"), std::string::npos) << second;
        }
    }
}

TEST_F(Rapport, RefusalsKeepTheDialogOpenAndWriteNothing) {
    struct Case {
        QString destination;
        // A period ending at 00:59:59 lasts 59 min 59 s, one second under the one-hour minimum.
        const char* end; // of the period, from 02/11/2026 00:00:00
        QString message;
    };
    const QString sample = sampleFile();
    const Case cases[] = {
        {sample, "29/11/2026 23:00:00",
         sample + QStringLiteral(" est un fichier de la mesure : il n'est pas remplacé")},
        {destination, "02/11/2026 00:59:59",
         QStringLiteral("L'intervalle sélectionné est inférieur à 1 heure")},
        {QString::fromStdString((dir / "missing" / "r.pdf").string()), "29/11/2026 23:00:00",
         QStringLiteral("Impossible de créer le fichier")},
    };
    // The sample's bytes, to check after the loop that the refusal to overwrite it left it
    // untouched.
    const std::string original = read_bytes(sample.toStdString());
    for (const Case& c : cases) {
        // Set before the command runs, since the hook returns `destination` when "Enregistrer"
        // asks for it.
        destination = c.destination;
        std::shared_ptr<SeenBox> told;
        bool stillOpen = false;
        withDialog([&] {
            form->Inputs->Fin->setDateTime(QDateTime::fromString(
                QString::fromLatin1(c.end), QStringLiteral("dd/MM/yyyy HH:mm:ss")));
            told = answerNextMessageBox(QStringLiteral("OK"));
            form->EnregistrerButton->click();
            // Read inside the dialog, because withDialog rejects the form afterwards and it would
            // then always be hidden.
            stillOpen = form->isVisible();
        });
        EXPECT_TRUE(told->shown) << c.message.toStdString();
        EXPECT_TRUE(told->text.contains(c.message)) << told->text.toStdString();
        EXPECT_EQ(told->icon, QMessageBox::Critical);
        EXPECT_TRUE(stillOpen);
    }
    EXPECT_EQ(read_bytes(sample.toStdString()), original);
    // Only the one-hour case aimed at this path, and it was refused before anything was written.
    EXPECT_FALSE(fs::exists(dir / "rapport.pdf"));
}

// The report goes through the program's one output routine: what cannot be written whole
// replaces nothing, and the user is told why while the dialog stays open.
struct UnwritableCase {
    const char* name;
    bool fullDisk; // else a FIFO stands where the report goes
    const char* said;
};
// Gives googletest the case's name to print instead of its raw bytes.
void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }

class RapportUnwritable : public Rapport, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(RapportUnwritable, LeavesWhatStoodThereAndSaysWhy) {
    SmallFileSystem small(dir / "petit", 300 * 1024);
    fs::path target = dir / "tube.pdf";
    if (GetParam().fullDisk) {
        // Without a small file system to fill, the full-disk case cannot be set up, so it is
        // skipped with the reason.
        if (!small.available())
            GTEST_SKIP() << small.why();
        target = small / "rapport.pdf";
        // An older report written before the disk is filled, so the test can check it survives the
        // failed write whole.
        write_bytes(target, "ancien rapport");
        small.fill();
    } else {
        // A named pipe at the target with owner-only access; the report must refuse it and leave
        // it in place.
        ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
    }
    destination = QString::fromStdString(target.string());
    std::shared_ptr<SeenBox> told;
    bool stillOpen = false;
    withDialog([&] {
        told = answerNextMessageBox(QStringLiteral("OK"));
        form->EnregistrerButton->click();
        stillOpen = form->isVisible();
    });
    ASSERT_TRUE(told->shown);
    EXPECT_EQ(told->icon, QMessageBox::Critical);
    EXPECT_TRUE(told->text.contains(QString::fromUtf8(GetParam().said))) << told->text.toStdString();
    EXPECT_TRUE(stillOpen);
    if (GetParam().fullDisk) {
        EXPECT_EQ(read_bytes(target), "ancien rapport");
    } else {
        EXPECT_TRUE(fs::is_fifo(target));
    }
    // No temporary ".part" file may remain beside the target after a failure.
    for (const auto& entry : fs::directory_iterator(target.parent_path()))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RapportUnwritable,
    ::testing::Values(UnwritableCase{"full_disk", true, "No space left on device"},
                      UnwritableCase{"fifo", false, "c'est un tube nommé (FIFO)"}),
    CaseName());

TEST_F(Rapport, FollowsTheLanguageOfTheInterface) {
    // The English translation module is copied into the test folder under the name that
    // `languageModuleBase` points to.
    fs::copy_file(fs::path(TALVEX2_BINARY_DIR) / "qm" / "talvex2_en.qm", dir / "talvex2.ENG");
    session.languageModuleBase = dir / "talvex2";
    ASSERT_TRUE(window->SetLanguage(window->action("Anglais")));
    // The sample is opened again after the switch to English.
    openSample();
    QString schedule;
    withDialog([&] {
        schedule = form->Inputs->HoraireEdit->text();
        answerNextMessageBox(QStringLiteral("OK"));
        form->EnregistrerButton->click();
    });
    // The default occupancy schedule is shown with English day abbreviations.
    EXPECT_EQ(schedule, QStringLiteral("mo-fr 08:00-18:00"));
    const std::string text =
        folded_output_of("pdftotext -layout '" + destination.toStdString() + "' -");
    for (const char* expected :
         {"Radon measurement report", "Probe no. 0142, type 3,", "Site: Cave Nord, Site de Lyon",
          "Occupancy schedule: mo-fr 08:00-18:00", "Mean while occupied 195 Bq/m³ 205 Bq/m³",
          "Radon 3 channel not calibrated, no result.",
          "Probe maintenance overdue since 06/2026 – the result is to be",
          "Radon 2: mean of 148 ± 30 Bq/m³ (k = 2), below the reference level of 300 Bq/m³.",
          "(27 days 23 hours), 672 measures", "Ratio occupied / mean 1.38 1.38",
          "of Radon 1: mean of each hour, on weekdays and at the weekend",
          "Valid measures: 672 of 672; no interruption", "Signature", "page 2 / 2"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin: " << text;
    // ("fi" comes back from pdftotext as one ligature: the words that hold it are left out.)
    // Back in French for the other windows of the run.
    window->SetLanguage(window->action("Francais"));
}

// Closing the measurement disables the report entry.
TEST_F(Rapport, EnabledOnlyWhileAMeasurementIsShown) {
    window->action("Fermer")->trigger();
    EXPECT_FALSE(window->action("RapportMesure")->isEnabled());
}
