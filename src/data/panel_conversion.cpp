/*
 * Drives the batch conversion window: files chosen through chooseFiles pile up in the list, a
 * destination folder is chosen through chooseFolder, and Convert runs convert_bm2_file on each
 * listed file in list order, with the two check boxes deciding which outputs each gets. The
 * constructor lays out the widgets, wires the clicks to their handlers, and calls retranslate and
 * then FormShow. FormShow runs again on every show the program asks for, so a reopened window
 * starts with an empty list and both boxes checked. lastChosenFolder_ links the two dialogs: the
 * folder of the first chosen source becomes the starting folder of the destination dialog.
 */
#include "data/panel_conversion.h"

#include "base/qt_file_filters.h"
#include "base/qt_messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace talvex {

// The French titles serve as translation keys in the "ConversionTitles" context. A title with no
// translation comes back as its French text, so every column still gets a title.
ConversionTexts conversion_texts(const Session& session) {
    const ConversionTexts& french = french_conversion_texts();
    ConversionTexts texts;
    // The header labels are used as the session holds them; only the column titles are translated
    // here.
    texts.headerLabels = session.HeaderLabels;
    auto translate = [](const std::string& title) {
        return QCoreApplication::translate("ConversionTitles", title.c_str()).toStdString();
    };
    for (size_t i = 0; i < texts.rawTitles.size(); ++i)
        texts.rawTitles[i] = translate(french.rawTitles[i]);
    for (size_t i = 0; i < texts.calculatedTitles.size(); ++i)
        texts.calculatedTitles[i] = translate(french.calculatedTitles[i]);
    return texts;
}

// Qt's override cursors form a stack: this push and the restore below leave the hourglass of the
// running conversion in place once the box is closed.
void showContinuityWarning(QWidget* parent, const std::string& file,
                           const MeasureLoadReport& report) {
    // The arrow for the box, in the middle of a conversion under the hourglass.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    showWarning(parent, fromProgramText(continuity_notice(file, report)));
    QApplication::restoreOverrideCursor();
}

TForm_Conversion::TForm_Conversion(Session& session, QWidget* mainWindow,
                                   std::function<void()> fermerSession, ValueCalculation calculate)
    : QWidget(nullptr, Qt::Window), session_(session), mainWindow_(mainWindow),
      fermerSession_(std::move(fermerSession)), calculate_(std::move(calculate)) {
    setObjectName(QStringLiteral("Form_Conversion"));
    resize(520, 360);
    auto* grid = new QGridLayout(this);
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    Titre1 = new QLabel(this);
    named(Titre1, "Titre1");
    ButtonOrigine = new QPushButton(QStringLiteral("..."), this);
    named(ButtonOrigine, "ButtonOrigine");
    ListBoxOrigin = new QListWidget(this);
    named(ListBoxOrigin, "ListBoxOrigin");
    // Lets eventFilter catch the Delete key on the list before the list widget handles it.
    ListBoxOrigin->installEventFilter(this);
    Titre2 = new QLabel(this);
    named(Titre2, "Titre2");
    ButtonDestination = new QPushButton(QStringLiteral("..."), this);
    named(ButtonDestination, "ButtonDestination");
    DirDestination = new QLineEdit(this);
    named(DirDestination, "DirDestination");
    DirDestination->setReadOnly(true);
    CheckBoxBrut = new QCheckBox(this);
    named(CheckBoxBrut, "CheckBoxBrut");
    CheckBoxCalc = new QCheckBox(this);
    named(CheckBoxCalc, "CheckBoxCalc");
    ConvertButton = new QPushButton(this);
    named(ConvertButton, "ConvertButton");
    CancelButton = new QPushButton(this);
    named(CancelButton, "CancelButton");
    ProgressBar = new QProgressBar(this);
    named(ProgressBar, "ProgressBar");
    ProgressBar->setRange(0, 100);

    grid->addWidget(Titre1, 0, 0);
    grid->addWidget(ButtonOrigine, 0, 1);
    grid->addWidget(ListBoxOrigin, 1, 0, 1, 2);
    grid->addWidget(Titre2, 2, 0);
    grid->addWidget(ButtonDestination, 2, 1);
    grid->addWidget(DirDestination, 3, 0, 1, 2);
    grid->addWidget(CheckBoxBrut, 4, 0, 1, 2);
    grid->addWidget(CheckBoxCalc, 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ConvertButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, 6, 0, 1, 2);
    grid->addWidget(ProgressBar, 7, 0, 1, 2);

    // The folder argument is the folder the dialog opens in; both callers pass a remembered
    // folder.
    chooseFiles = [this](const QString& folder) {
        return QFileDialog::getOpenFileNames(this, tr("Ajouter un fichier à convertir "), folder,
                                             measureFileFilter());
    };
    chooseFolder = [this](const QString& folder) {
        return QFileDialog::getExistingDirectory(this, tr("Répertoire de destination :"), folder);
    };

    connect(ButtonOrigine, &QPushButton::clicked, this, &TForm_Conversion::ButtonOrigineClick);
    connect(ButtonDestination, &QPushButton::clicked, this,
            &TForm_Conversion::ButtonDestinationClick);
    connect(CheckBoxBrut, &QCheckBox::clicked, this, &TForm_Conversion::CheckBoxBrutClick);
    connect(CheckBoxCalc, &QCheckBox::clicked, this, &TForm_Conversion::CheckBoxCalcClick);
    connect(ConvertButton, &QPushButton::clicked, this, &TForm_Conversion::ConvertButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TForm_Conversion::CancelButtonClick);
    // The texts are set before FormShow, so the window never shows untitled widgets.
    retranslate();
    FormShow();
}

void TForm_Conversion::retranslate() {
    setWindowTitle(tr("Conversion"));
    Titre1->setText(tr("Ajouter un fichier à convertir "));
    Titre2->setText(tr("Répertoire de destination :"));
    CheckBoxBrut->setText(tr("Générer un fichier .txt (Valeurs brutes)"));
    CheckBoxCalc->setText(tr("Générer un fichier .xls (Valeurs calculées)"));
    ConvertButton->setText(tr("Convertir"));
    CancelButton->setText(tr("Fermer"));
}

void TForm_Conversion::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void TForm_Conversion::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window. They
    // keep the list; only a show the program asks for resets the form.
    if (!event->spontaneous())
        FormShow();
}

void TForm_Conversion::FormShow() {
    ListBoxOrigin->clear();
    ProgressBar->setValue(0);
    ConvertButton->setEnabled(false);
    // Each time the form is reset, the destination starts at the session's default directory.
    DirDestination->setText(QString::fromStdString(session_.settings.DefaultDirectory));
    // Empty until a source is chosen, so the destination dialog falls back to its own starting
    // folder.
    lastChosenFolder_.clear();
    CheckBoxBrut->setChecked(true);
    CheckBoxCalc->setChecked(true);
}

void TForm_Conversion::ButtonOrigineClick() {
    const QStringList files = chooseFiles(dialogFolder(session_, "openbm2dir"));
    if (files.isEmpty())
        return;
    // Only the first file's folder is kept; a single open dialog returns files from one folder.
    lastChosenFolder_ = QFileInfo(files.constFirst()).absolutePath();
    rememberDialogFolder(session_, "openbm2dir", lastChosenFolder_, this);
    // The list is appended to without a duplicate check: a file chosen twice is listed and
    // converted twice.
    ListBoxOrigin->addItems(files);
    // Only enables here, since the list has just gained files; disabling is left to
    // updateConvertButton.
    if (CheckBoxBrut->isChecked() || CheckBoxCalc->isChecked())
        ConvertButton->setEnabled(true);
}

void TForm_Conversion::ButtonDestinationClick() {
    const QString folder = chooseFolder(lastChosenFolder_);
    if (folder.isEmpty())
        return;
    // Stored under "savebm2dir", although this dialog opens in lastChosenFolder_ and not in the
    // folder remembered under that key.
    rememberDialogFolder(session_, "savebm2dir", folder, this);
    DirDestination->setText(folder);
}

void TForm_Conversion::updateConvertButton() {
    ConvertButton->setEnabled(ListBoxOrigin->count() > 0 &&
                              (CheckBoxBrut->isChecked() || CheckBoxCalc->isChecked()));
}

void TForm_Conversion::CheckBoxBrutClick() { updateConvertButton(); }

void TForm_Conversion::CheckBoxCalcClick() { updateConvertButton(); }

bool TForm_Conversion::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBoxOrigin && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) {
            ListBoxOriginKeyDown(key);
            // Returning true consumes the key, so the list widget does not act on Delete as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm_Conversion::ListBoxOriginKeyDown(int key) {
    if (key != Qt::Key_Delete)
        return;
    // selectedItems returns a copy, so removing items does not disturb the loop. The row is looked
    // up for each item because rows shift after each removal. takeItem only detaches the item, so
    // it is deleted here.
    for (QListWidgetItem* item : ListBoxOrigin->selectedItems())
        delete ListBoxOrigin->takeItem(ListBoxOrigin->row(item));
}

void TForm_Conversion::ConvertButtonClick() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fermerSession_();
    // Built once for the whole batch, so every file gets the same titles.
    const ConversionTexts texts = conversion_texts(session_);
    const fs::path folder = DirDestination->text().toStdString();
    const int n = ListBoxOrigin->count();
    try {
        // The first exception ends the batch: files already converted stay written, and the rest
        // are not tried.
        for (int i = 0; i < n; ++i) {
            const std::string source = ListBoxOrigin->item(i)->text().toStdString();
            MeasureLoadReport report;
            // The check boxes are read for each file, and calculate_ is passed whichever outputs
            // are chosen.
            convert_bm2_file(source, folder, CheckBoxBrut->isChecked(), CheckBoxCalc->isChecked(),
                             calculate_, texts, &report);
            // The warning is only shown; the batch carries on with the next file.
            if (report.continuityError)
                showContinuityWarning(this, source, report);
            ProgressBar->setValue(batch_percent(static_cast<size_t>(i + 1), static_cast<size_t>(n)));
            // Repaint only: a click must not start another command half-way.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    } catch (const std::exception& error) {
        // The cursor is restored before the box, so the error is shown with the arrow.
        QApplication::restoreOverrideCursor();
        showError(this, fromProgramText(std::string(error.what())));
        // Reset so that the next batch starts from an empty bar.
        ProgressBar->setValue(0);
        return;
    }
    QApplication::restoreOverrideCursor();
    showInformation(this, tr("Conversion terminée"));
    ProgressBar->setValue(0);
}

void TForm_Conversion::CancelButtonClick() { close(); }

void TForm_Conversion::closeEvent(QCloseEvent* event) {
    // Every way of closing the window, whether the Fermer button or the window frame, comes
    // through here, so the main window never stays disabled.
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    QWidget::closeEvent(event);
}

} // namespace talvex
