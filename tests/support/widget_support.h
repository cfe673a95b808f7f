// Window-test helpers: answer the next modal message box or file dialog from a timer, the
// way a user would click, and record what the box said.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace talvex::testing {

// Whether a line edit has room for the whole of `text` at its size: the text's width against
// what the style leaves inside the frame, the text margins and QLineEdit's own 2 pixels on
// each side, as QLineEdit lays its text out.
inline bool showsWholeText(const QLineEdit* edit, const QString& text) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    const QRect contents = edit->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins());
    return edit->fontMetrics().horizontalAdvance(text) <= contents.width() - 2 * 2;
}

// Calls `attempt` at the next turn of the event loop, then every 10 ms until it answers true
// (the window it waits for has shown and been answered). Each call is over before the next is
// planned, so a modal window `attempt` opens cannot make it run twice at once. The timer
// belongs to the application: a watch that never succeeds ends with it, nothing is left.
inline void pollUntil(std::function<bool()> attempt) {
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, attempt = std::move(attempt)] {
        if (attempt())
            timer->deleteLater();
        else
            timer->start(10);
    });
    timer->start(0);
}

struct SeenBox {
    QString text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool shown = false;
    QString details; // the detailed text shown on demand
};

// When the next QMessageBox is shown, records it and clicks the button labelled `button`.
inline std::shared_ptr<SeenBox> answerNextMessageBox(const QString& button) {
    auto seen = std::make_shared<SeenBox>();
    pollUntil([seen, button]() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible())
                continue;
            seen->shown = true;
            seen->text = box->text();
            seen->details = box->detailedText();
            seen->icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                seen->buttons << b->text();
            seen->buttons.sort(); // the layout orders buttons by role, not by creation
            for (QAbstractButton* b : box->buttons())
                if (b->text() == button) {
                    b->click();
                    return true;
                }
            box->reject();
            return true;
        }
        return false;
    });
    return seen;
}

// When the next QFileDialog is shown, types `file` and accepts it (empty: cancels).
inline void answerNextFileDialog(const QString& file) {
    pollUntil([file]() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            if (file.isEmpty()) {
                dialog->reject();
            } else {
                // Typed into the name field, as a user does; selectFile() alone can be undone
                // by the dialog's own asynchronous folder listing.
                dialog->selectFile(file);
                if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(file);
                QMetaObject::invokeMethod(dialog, "accept");
            }
            return true;
        }
        return false;
    });
}

// Every message box that shows is recorded and answered with `button` (OK, or the first
// button when there is no such button), so an unexpected box cannot hang a test.
struct BoxRecorder {
    struct Box {
        QString text;
        QMessageBox::Icon icon;
    };
    std::vector<Box> boxes;
    std::map<QString, QString> answers; // text start -> button
    QTimer timer;
    BoxRecorder() {
        timer.setInterval(2);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
    }
    void poll() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible())
                continue;
            boxes.push_back({box->text(), box->icon()});
            QString wanted = QStringLiteral("OK");
            for (const auto& [start, button] : answers)
                if (box->text().startsWith(start))
                    wanted = button;
            for (QAbstractButton* b : box->buttons())
                if (b->text() == wanted) {
                    b->click();
                    return;
                }
            box->reject();
            return;
        }
    }
    QStringList texts() const {
        QStringList t;
        for (const Box& b : boxes)
            t << b.text;
        return t;
    }
};

} // namespace talvex::testing
