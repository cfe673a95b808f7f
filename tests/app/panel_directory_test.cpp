// The default-directory window and the About box.
#include "base/ini_file.h"
#include "app/panel_apropos.h"
#include "app/panel_directory.h"
#include "app/panel_main.h"
#include "support/test_support.h"
#include "support/widget_support.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

// Fixture for the directory window. It builds a main window over a scratch folder holding
// data/site and other. The scratch folder is also the working directory, so the tests read
// Talvex2.ini there after a change.
class DefaultDirectory : public ::testing::Test {
  protected:
    DefaultDirectory() {
        fs::create_directories(dir / "data" / "site");
        fs::create_directories(dir / "other");
        session.settings = load_app_settings(dir.path(), dir.path());
        // Set after load_app_settings, so it replaces whatever the load produced; every test
        // starts with data as the default folder.
        session.settings.DefaultDirectory = (dir / "data").string();
        session.working.directory = dir.path();
        window = std::make_unique<TForm_Main>(session);
    }
    // OK makes the chosen folder the process's current directory, as the check on fs::current_path
    // below shows. The folder in force before the test is put back so that later tests do not run
    // inside a scratch folder that has been removed.
    ~DefaultDirectory() override { QDir::setCurrent(previousCurrent); }

    TForm_Directory& directory() { return *window->directoryWindow(); }
    QString path(const std::string& name) { return QString::fromStdString((dir / name).string()); }

    // The folder the next "Ouvrir" starts in; the dialog is cancelled.
    QString openDialogFolder() {
        QString folder;
        // The watch is armed before "Ouvrir" is triggered, so it catches the file dialog once that
        // dialog shows. It records the dialog's starting folder and rejects it, so nothing is
        // opened and only the folder is learned.
        pollUntil([&folder]() {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                    folder = d->directory().absolutePath();
                    d->reject();
                    return true;
                }
            return false;
        });
        window->action("Ouvrir")->trigger();
        return folder;
    }

    // Members are initialised in declaration order, so this captures the current folder before the
    // scratch folder and the window exist.
    QString previousCurrent = QDir::currentPath();
    ScratchDir dir;
    Session session;
    std::unique_ptr<TForm_Main> window;
};

} // namespace

// The main window is shown first, so activeModalWidget can report the directory window while it is
// open. After CancelButtonClick, no modal widget is left.
TEST_F(DefaultDirectory, ShowsTheDefaultFolderAndBlocksTheMainWindow) {
    window->show();
    window->action("RepertoireparDefaut")->trigger();
    EXPECT_TRUE(directory().isVisible());
    EXPECT_EQ(directory().windowTitle(), QStringLiteral("Répertoire Par Défaut"));
    EXPECT_EQ(directory().selectedDirectory(), path("data"));
    EXPECT_EQ(QApplication::activeModalWidget(), &directory());
    EXPECT_EQ(directory().findChild<QPushButton*>(QStringLiteral("CancelButton"))->text(),
              QStringLiteral("ANNULER"));
    EXPECT_EQ(directory().findChild<QPushButton*>(QStringLiteral("OKButton"))->text(),
              QStringLiteral("OK"));
    directory().CancelButtonClick();
    EXPECT_FALSE(directory().isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// OK spreads the choice to four places: the session settings, the DIRECTORY/path key of
// Talvex2.ini, the process current directory and the first folder of the next open dialog.
TEST_F(DefaultDirectory, OkMakesTheChosenFolderTheDefaultEverywhere) {
    window->action("RepertoireparDefaut")->trigger();
    directory().setDirectory(path("other"));
    directory().findChild<QPushButton*>(QStringLiteral("OKButton"))->click();

    EXPECT_FALSE(directory().isVisible());
    EXPECT_EQ(session.settings.DefaultDirectory, (dir / "other").string());
    EXPECT_EQ(IniFile(dir / "Talvex2.ini").readString("DIRECTORY", "path", ""),
              (dir / "other").string());
    EXPECT_EQ(fs::current_path(), dir / "other");
    EXPECT_EQ(openDialogFolder(), path("other"));
}

// Cancel writes nothing. The ini has no DIRECTORY/path key at all, and the open dialog still
// starts in data.
TEST_F(DefaultDirectory, CancelChangesNothing) {
    window->action("RepertoireparDefaut")->trigger();
    directory().setDirectory(path("other"));
    directory().findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
    EXPECT_EQ(session.settings.DefaultDirectory, (dir / "data").string());
    EXPECT_FALSE(IniFile(dir / "Talvex2.ini").hasKey("DIRECTORY", "path"));
    EXPECT_EQ(openDialogFolder(), path("data"));
}

// The folder of the last opened file wins over the default folder.
TEST_F(DefaultDirectory, LastOpenedFolderTakesPrecedenceOverTheDefault) {
    {
        // The braces make the ini object save and go away before the directory window is used, so
        // the window finds openbm2dir already on disk.
        IniFile ini(dir / "Talvex2.ini");
        ini.writeString("DIRECTORY", "openbm2dir", (dir / "data" / "site").string());
        ini.save();
    }
    window->action("RepertoireparDefaut")->trigger();
    directory().setDirectory(path("other"));
    directory().OKButtonClick();
    EXPECT_EQ(openDialogFolder(), path("data/site"));
}

// The drive list holds at least the root and the home folder. Setting a folder selects an entry
// that begins its path, and choosing an entry moves the selected directory to that entry's path.
TEST_F(DefaultDirectory, DriveSelectorFollowsTheFolderAndDrivesTheList) {
    QComboBox* drives = directory().DriveComboBox;
    const int root = drives->findText(QDir::rootPath());
    ASSERT_GE(root, 0);
    ASSERT_GE(drives->findText(QDir::homePath()), 0);

    directory().setDirectory(path("data/site"));
    // The scratch folder lies under the root (or a mounted volume holding it).
    EXPECT_TRUE(path("data/site").startsWith(drives->currentText()))
        << drives->currentText().toStdString();

    drives->setCurrentIndex(drives->findText(QDir::homePath()));
    EXPECT_EQ(directory().selectedDirectory(), QDir::homePath());
    drives->setCurrentIndex(root);
    EXPECT_EQ(directory().selectedDirectory(), QDir::rootPath());
}

// The About box is opened modally from the AProposde action. It is frameless and has a fixed size
// of 416 by 348. OK hides it and ends the modal state. The expected Version text keeps its leading
// blanks.
TEST(AboutBox, ShowsNameAndVersionOnAFramelessFixedWindow) {
    ScratchDir dir;
    Session session;
    session.settings = load_app_settings(dir.path(), dir.path());
    session.working.directory = dir.path();
    TForm_Main window(session);
    window.action("AProposde")->trigger();
    TForm_Apropos& about = *window.aboutBox();
    ASSERT_TRUE(about.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), &about);
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(about.size(), QSize(416, 348));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("ProductName"))->text(),
              QStringLiteral("Talvex 2"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("Version"))->text(),
              QStringLiteral("         Version 1.7.1"));
    about.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
