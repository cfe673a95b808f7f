/*
 * Lets the user pick the default data folder from a tree of folders only, fed by a
 * QFileSystemModel that starts at the file system root. The combo box lists the root, the home
 * folder and the mounted volumes. Choosing one moves the tree through setDirectory. setDirectory
 * in turn points the combo box at the volume holding a folder without firing its change handler.
 * OK writes the tree's current folder as [DIRECTORY] path in the settings file, then into the
 * session's DefaultDirectory and the process's current directory, and closes.
 */
#include "app/panel_directory.h"

#include "base/ini_file.h"
#include "base/qt_messages.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace talvex {

TForm_Directory::TForm_Directory(Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Form_Directory"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowModality(Qt::ApplicationModal);
    resize(360, 420);

    model_ = new QFileSystemModel(this);
    // Folders only, without "." and "..", so the tree never lists files.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QDir::rootPath());

    auto* column = new QVBoxLayout(this);
    DirectoryListBox = new QTreeView(this);
    DirectoryListBox->setObjectName(QStringLiteral("DirectoryListBox"));
    DirectoryListBox->setModel(model_);
    // Only the name column stays visible. The model's size, type and date columns are hidden.
    for (int c = 1; c < model_->columnCount(); ++c)
        DirectoryListBox->hideColumn(c);
    DirectoryListBox->header()->hide();
    column->addWidget(DirectoryListBox, 1);
    // Folders are listed in the background: once a level is there, bring the chosen folder
    // into view again.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this] {
        DirectoryListBox->scrollTo(DirectoryListBox->currentIndex(),
                                   QAbstractItemView::PositionAtCenter);
    });

    DriveComboBox = new QComboBox(this);
    DriveComboBox->setObjectName(QStringLiteral("DriveComboBox"));
    column->addWidget(DriveComboBox);
    // Filled before the connect below. Adding the first item makes it current and emits
    // currentIndexChanged, which would otherwise call DriveComboBoxChange during construction.
    fillDrives();
    connect(DriveComboBox, &QComboBox::currentIndexChanged, this,
            &TForm_Directory::DriveComboBoxChange);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    okButton_ = new QPushButton(this);
    okButton_->setObjectName(QStringLiteral("OKButton"));
    okButton_->setDefault(true);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(okButton_);
    column->addLayout(buttons);
    connect(okButton_, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(cancelButton_, &QPushButton::clicked, this, &TForm_Directory::CancelButtonClick);
    retranslate();
}

void TForm_Directory::retranslate() {
    setWindowTitle(tr("Répertoire Par Défaut"));
    okButton_->setText(tr("OK"));
    cancelButton_->setText(tr("ANNULER"));
}

void TForm_Directory::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

// The "drives" of this system: the root, the user's home folder and the mounted volumes.
void TForm_Directory::fillDrives() {
    // The root and home folder always come first, so the root is item 0.
    QStringList roots{QDir::rootPath(), QDir::homePath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString path = volume.rootPath();
        // Duplicates and the system's pseudo file systems under /proc, /sys, /dev and /run are
        // left out.
        if (volume.isValid() && volume.isReady() && !roots.contains(path) &&
            !path.startsWith(QLatin1String("/proc")) && !path.startsWith(QLatin1String("/sys")) &&
            !path.startsWith(QLatin1String("/dev")) && !path.startsWith(QLatin1String("/run")))
            roots << path;
    }
    DriveComboBox->addItems(roots);
}

void TForm_Directory::DriveComboBoxChange(int index) {
    // An index of -1, from an emptied combo box, moves nothing.
    if (index >= 0)
        setDirectory(DriveComboBox->itemText(index));
}

void TForm_Directory::setDirectory(const QString& folder) {
    // A relative folder is taken from the process's current directory. A path the model does not
    // know gives an invalid index, and nothing changes.
    const QString path = QDir(folder).absolutePath();
    const QModelIndex index = model_->index(path);
    if (!index.isValid())
        return;
    // The selector shows the volume that holds the folder: the longest root it starts with.
    int drive = -1;
    for (int i = 0; i < DriveComboBox->count(); ++i) {
        const QString root = DriveComboBox->itemText(i);
        // Example: with "/" and "/media/usb" listed, "/media/usb/data" is held by both, and the
        // longer root wins. "/media/usbkey" is held only by "/", because the added slash makes
        // "/media/usb/" fail to match.
        const bool holds =
            path == root || root == QDir::rootPath() ||
            path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
        if (holds && (drive < 0 || root.size() > DriveComboBox->itemText(drive).size()))
            drive = i;
    }
    {
        // Without the blocker, setCurrentIndex would call DriveComboBoxChange. That would move the
        // tree to the volume's root and lose the chosen folder.
        const QSignalBlocker quiet(DriveComboBox);
        DriveComboBox->setCurrentIndex(drive);
    }
    // The current index is what selectedDirectory returns, so it also decides what OK saves.
    DirectoryListBox->setCurrentIndex(index);
    DirectoryListBox->expand(index);
    DirectoryListBox->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

QString TForm_Directory::selectedDirectory() const {
    const QModelIndex index = DirectoryListBox->currentIndex();
    return index.isValid() ? model_->filePath(index) : QString();
}

bool TForm_Directory::OKButtonClick() {
    const QString folder = selectedDirectory();
    // With no selection, the dialog closes and nothing is written.
    if (folder.isEmpty()) {
        close();
        return false;
    }
    try {
        IniFile settings(session_.settingsFile());
        settings.writeString("DIRECTORY", "path", folder.toStdString());
        settings.save();
    } catch (const std::exception& error) {
        showError(this, fromProgramText(std::string(error.what())));
        // When the settings cannot be saved, the dialog stays open and the session and current
        // directory keep their old folder.
        return false;
    }
    // Changed only after the settings file was saved, so the session never holds a folder the file
    // does not.
    session_.settings.DefaultDirectory = folder.toStdString();
    QDir::setCurrent(folder);
    close();
    return true;
}

} // namespace talvex
