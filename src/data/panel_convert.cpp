/*
 * Drives the single-file conversion window, which converts one file to one kind at a time: raw
 * values to ".txt" or calculated values to ".xls". kind_, set by prepare, decides the titles, the
 * save-dialog filter, the destination's extension, and whether calculate_ reaches
 * load_for_conversion. Choosing a source proposes a destination with the same name and the kind's
 * extension. Convert loads the file, warns about a numbering break, writes the file, and closes
 * the window on success. The constructor ends with prepare(CalculatedValues), so the calculated
 * kind is in force until prepare is called again.
 */
#include "data/panel_convert.h"

#include "base/qt_file_filters.h"
#include "base/qt_messages.h"
#include "data/panel_conversion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace talvex {

TForm_Convert::TForm_Convert(Session& session, QWidget* mainWindow,
                             std::function<void()> fermerSession, ValueCalculation calculate)
    : QWidget(nullptr, Qt::Window), session_(session), mainWindow_(mainWindow),
      fermerSession_(std::move(fermerSession)), calculate_(std::move(calculate)) {
    setObjectName(QStringLiteral("Form_Convert"));
    resize(520, 150);
    auto* grid = new QGridLayout(this);
    Titre1 = new QLabel(this);
    Titre1->setObjectName(QStringLiteral("Titre1"));
    FileOrigine = new QLineEdit(this);
    FileOrigine->setObjectName(QStringLiteral("FileOrigine"));
    FileOrigine->setReadOnly(true);
    ButtonOrigine = new QPushButton(QStringLiteral("..."), this);
    ButtonOrigine->setObjectName(QStringLiteral("ButtonOrigine"));
    Titre2 = new QLabel(this);
    Titre2->setObjectName(QStringLiteral("Titre2"));
    FileDestination = new QLineEdit(this);
    FileDestination->setObjectName(QStringLiteral("FileDestination"));
    FileDestination->setReadOnly(true);
    ButtonDestination = new QPushButton(QStringLiteral("..."), this);
    ButtonDestination->setObjectName(QStringLiteral("ButtonDestination"));
    ConvertButton = new QPushButton(this);
    ConvertButton->setObjectName(QStringLiteral("ConvertButton"));
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    grid->addWidget(Titre1, 0, 0, 1, 2);
    grid->addWidget(FileOrigine, 1, 0);
    grid->addWidget(ButtonOrigine, 1, 1);
    grid->addWidget(Titre2, 2, 0, 1, 2);
    grid->addWidget(FileDestination, 3, 0);
    grid->addWidget(ButtonDestination, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ConvertButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, 4, 0, 1, 2);

    chooseSource = [this](const QString& folder) {
        return QFileDialog::getOpenFileName(this, tr("Convertir le fichier bm2  :"), folder,
                                            measureFileFilter());
    };
    // Qt's save dialog asks before overwriting an existing file.
    chooseDestination = [this](const QString& proposed) {
        // kind_ is read when the dialog opens, so the filter follows the latest prepare.
        return QFileDialog::getSaveFileName(this, Titre2->text(), proposed,
                                            kind_ == CalculatedValues
                                                ? tr("Fichier Excel (*.xls)")
                                                : tr("Fichier Texte (*.txt)"));
    };

    connect(ButtonOrigine, &QPushButton::clicked, this, &TForm_Convert::ButtonOrigineClick);
    connect(ButtonDestination, &QPushButton::clicked, this, &TForm_Convert::ButtonDestinationClick);
    connect(ConvertButton, &QPushButton::clicked, this, &TForm_Convert::ConvertButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TForm_Convert::CancelButtonClick);
    // Also sets the texts, because prepare ends with retranslate.
    prepare(CalculatedValues);
}

void TForm_Convert::retranslate() {
    Titre1->setText(tr("Convertir le fichier bm2  :"));
    ConvertButton->setText(tr("Convertir"));
    CancelButton->setText(tr("Annuler"));
    if (kind_ == CalculatedValues) {
        setWindowTitle(tr("Conversion en valeurs calculées"));
        Titre2->setText(tr("En un fichier .xls"));
    } else {
        setWindowTitle(tr("Conversion en valeurs brutes"));
        Titre2->setText(tr("En un fichier .txt"));
    }
}

void TForm_Convert::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Clears both fields and disables Convert, so a window reused for the other kind keeps no source
// or destination from before.
void TForm_Convert::prepare(ConversionKind kind) {
    kind_ = kind;
    FileOrigine->clear();
    FileDestination->clear();
    ConvertButton->setEnabled(false);
    retranslate();
}

// "/m/site.bm2" becomes "/m/site" followed by the kind's extension, and "/m/site" simply gets the
// extension appended. For "/m/site." the completeSuffix is empty, so the endsWith test sends it
// down the base-name branch, which drops the trailing dot. Only the last suffix is removed:
// "/m/a.b.bm2" keeps "/m/a.b".
QString TForm_Convert::withKindExtension(const QString& file) const {
    const QFileInfo info(file);
    const QString base = info.completeSuffix().isEmpty() && !file.endsWith(QLatin1Char('.'))
                             ? file
                             : info.path() + QLatin1Char('/') + info.completeBaseName();
    return base + QString::fromLatin1(conversion_extension(kind_));
}

void TForm_Convert::ButtonOrigineClick() {
    // Opens in the session's default directory, not in a remembered dialog folder.
    const QString file = chooseSource(QString::fromStdString(session_.settings.DefaultDirectory));
    if (file.isEmpty())
        return;
    FileOrigine->setText(file);
    // Each new source replaces any destination chosen earlier with one derived from the source's
    // name.
    FileDestination->setText(withKindExtension(file));
    ConvertButton->setEnabled(true);
}

void TForm_Convert::ButtonDestinationClick() {
    // The current destination is proposed, and the result goes through withKindExtension, so a
    // name typed with no extension, or with another one, ends with the kind's extension.
    const QString file = chooseDestination(FileDestination->text());
    if (file.isEmpty())
        return;
    FileDestination->setText(withKindExtension(file));
    // Without a source there is nothing to convert yet.
    ConvertButton->setEnabled(!FileOrigine->text().isEmpty());
}

void TForm_Convert::ConvertButtonClick() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fermerSession_();
    try {
        const std::string source = FileOrigine->text().toStdString();
        MeasureLoadReport report;
        // For raw values an empty ValueCalculation is passed; only the calculated kind hands over
        // calculate_.
        const Measurement m = load_for_conversion(
            source, kind_ == CalculatedValues ? calculate_ : ValueCalculation(), &report);
        // The warning comes before writing, and the file is still written after it.
        if (report.continuityError)
            showContinuityWarning(this, source, report);
        // An exception from loading or from writing lands in the catch. The window then stays open
        // with its fields as they were.
        write_values_file(FileDestination->text().toStdString(), m, kind_, conversion_texts(session_));
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        showError(this, fromProgramText(std::string(error.what())));
        return;
    }
    QApplication::restoreOverrideCursor();
    showInformation(this, tr("Conversion terminée"));
    // The window closes only after a successful conversion, and closeEvent then re-enables the
    // main window.
    close();
}

void TForm_Convert::CancelButtonClick() { close(); }

void TForm_Convert::closeEvent(QCloseEvent* event) {
    // Runs for Annuler, for the close after a conversion and for the window frame alike.
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    QWidget::closeEvent(event);
}

} // namespace talvex
