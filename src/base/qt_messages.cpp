/*
 * Every message box goes through run. It builds a modal QMessageBox with the program's caption,
 * adds the buttons in the order given, makes the first one the default and returns the index of
 * the one clicked. The public functions only choose the icon and the button set and turn that
 * index into their answer. run passes every text through the QString fromProgramText, which only
 * joins "\n\r" breaks; the std::string form translates first.
 */
#include "base/qt_messages.h"

#include "base/qt_program_texts.h"

#include <QCoreApplication>
#include <QPushButton>

namespace talvex {

namespace {

QString caption() {
    return QStringLiteral("Talvex2");
}

// Button captions, listed for lupdate under the context they are translated with.
QString button(const char* text) {
    // text must be a literal marked with QT_TRANSLATE_NOOP in context "Messages", as the callers
    // here do, so that lupdate extracts it and translate finds it.
    return QCoreApplication::translate("Messages", text);
}

int run(QWidget* parent, QMessageBox::Icon icon, const QString& text,
        const std::initializer_list<std::pair<QString, QMessageBox::ButtonRole>>& buttons,
        const QString& details = {}) {
    QMessageBox box(icon, caption(), fromProgramText(text), QMessageBox::NoButton, parent);
    if (!details.isEmpty())
        box.setDetailedText(fromProgramText(details));
    std::vector<QAbstractButton*> made;
    for (const auto& [label, role] : buttons)
        made.push_back(box.addButton(label, role));
    // The first button is the default, so Enter gives OK or Oui as the callers list them.
    box.setDefaultButton(static_cast<QPushButton*>(made.front()));
    box.exec();
    for (size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i])
            return static_cast<int>(i);
    return static_cast<int>(made.size()) - 1; // closed by Escape: the last (cancelling) button
}

} // namespace

QString fromProgramText(const QString& text) {
    QString t = text;
    // Turns "a\n\rb" into "a\nb", so the stray carriage return never reaches the box.
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    return t;
}

QString fromProgramText(const std::string& text) {
    // Translation comes first because the translation key is the program's original text, "\n\r"
    // breaks included.
    return fromProgramText(translateProgramText(text));
}

void showWarning(QWidget* parent, const QString& text) {
    run(parent, QMessageBox::Warning, text,
        {{button(QT_TRANSLATE_NOOP("Messages", "OK")), QMessageBox::AcceptRole}});
}

void showError(QWidget* parent, const QString& text) {
    run(parent, QMessageBox::Critical, text,
        {{button(QT_TRANSLATE_NOOP("Messages", "OK")), QMessageBox::AcceptRole}});
}

void showInformation(QWidget* parent, const QString& text) {
    run(parent, QMessageBox::Information, text,
        {{button(QT_TRANSLATE_NOOP("Messages", "OK")), QMessageBox::AcceptRole}});
}

void showWarning(QWidget* parent, const QString& text, const QString& details) {
    run(parent, QMessageBox::Warning, text,
        {{button(QT_TRANSLATE_NOOP("Messages", "OK")), QMessageBox::AcceptRole}}, details);
}

void showError(QWidget* parent, const QString& text, const QString& details) {
    run(parent, QMessageBox::Critical, text,
        {{button(QT_TRANSLATE_NOOP("Messages", "OK")), QMessageBox::AcceptRole}}, details);
}

bool askOkCancel(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
    // Escape gives the last index, 1, so it counts as Annuler here and as Non in askYesNo.
    return run(parent, icon, text,
               {{button(QT_TRANSLATE_NOOP("Messages", "OK")), QMessageBox::AcceptRole},
                {button(QT_TRANSLATE_NOOP("Messages", "Annuler")), QMessageBox::RejectRole}}) == 0;
}

bool askYesNo(QWidget* parent, const QString& text) {
    return run(parent, QMessageBox::Question, text,
               {{button(QT_TRANSLATE_NOOP("Messages", "Oui")), QMessageBox::YesRole},
                {button(QT_TRANSLATE_NOOP("Messages", "Non")), QMessageBox::NoRole}}) == 0;
}

Answer askYesNoCancel(QWidget* parent, const QString& text) {
    // The index follows the button order: 0 is Oui, 1 is Non, and 2 is Annuler or a box closed by
    // Escape.
    switch (run(parent, QMessageBox::Question, text,
                {{button(QT_TRANSLATE_NOOP("Messages", "Oui")), QMessageBox::YesRole},
                 {button(QT_TRANSLATE_NOOP("Messages", "Non")), QMessageBox::NoRole},
                 {button(QT_TRANSLATE_NOOP("Messages", "Annuler")), QMessageBox::RejectRole}})) {
    case 0:
        return Answer::Yes;
    case 1:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

} // namespace talvex
