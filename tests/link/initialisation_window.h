// The main window over a scripted probe that takes parameters, on a virtual clock: the
// fixture of the window tests of the probe clock, the parameter editor's exchanges and the
// initialisation. Every message box is recorded and answered, so none can hang a test.
#pragma once

#include "app/panel_main.h"
#include "app/panel_password.h"
#include "config/panel_init.h"
#include "link/panel_comport.h"
#include "link/panel_hour.h"
#include "link/parameter_probe.h"
#include "support/test_support.h"
#include "support/widget_support.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace talvex::testing {

class InitialisationWindow : public ::testing::Test {
  protected:
    InitialisationWindow() {
        session.settings = load_app_settings(dir.path(), dir.path());
        session.working.directory = dir.path();
        session.where.perUserConfig = dir / "user.conf";
        window = std::make_unique<TForm_Main>(session);
        init = window->formInit();
        hourdate = window->formHourdate();
        probe.attachTo(port, behaviour);
        window->formPort()->setTransport(port, clock);
        port.closes = 0; // the window makes sure the port starts closed
        clock.onPump = [this] {
            QCoreApplication::processEvents();
            // What the editor's status line shows, each change once.
            const QString status = init->StatusBar->currentMessage();
            if (statuses.isEmpty() || statuses.back() != status)
                statuses << status;
        };
        hourdate->systemClock = [this] { return computerClock; };
        computerClock.year = 2020;
        computerClock.month = 3;
        computerClock.day = 12;
        computerClock.hour = 10;
        computerClock.minute = 30;
    }

    void run(const char* command) {
        window->action(QString::fromLatin1(command))->trigger();
        QCoreApplication::processEvents();
    }
    bool enabled(const char* name) { return window->action(QString::fromLatin1(name))->isEnabled(); }
    QString text(int f) const { return init->edit(f)->text(); }

    // Menu "Initialisation", then "Conserver": the editor in initialisation mode.
    void openEditorForInitialisation() {
        run("Initialisation");
        ASSERT_TRUE(hourdate->isVisible());
        hourdate->KeepButtonClick();
        ASSERT_TRUE(init->isVisible());
        port.transcript.clear();
        port.sent.clear();
        boxes.boxes.clear();
        statuses.clear();
    }

    void grantMaintenance() {
        window->action("Identification")->trigger();
        window->formPassword()->MaskEdit_Password->setText(QStringLiteral("vostel42"));
        window->formPassword()->OKButtonClick();
        ASSERT_EQ(session.AccessLevel, 2);
    }

    // Nothing busy is left behind: cursors, the port, the buttons.
    void expectRestored(QPushButton* pressed) {
        EXPECT_FALSE(port.open);
        EXPECT_EQ(port.opens, port.closes);
        for (QWidget* w : {static_cast<QWidget*>(init), static_cast<QWidget*>(init->PageControl),
                           static_cast<QWidget*>(pressed), init->TabSheet_general})
            EXPECT_NE(w->cursor().shape(), Qt::WaitCursor) << w->objectName().toStdString();
        EXPECT_EQ(init->ProgressBar->value(), 0);
        EXPECT_EQ(init->StatusBar->currentMessage(), QString());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    ScratchDir dir;
    Session session;
    std::unique_ptr<TForm_Main> window;
    TForm_Init* init = nullptr;
    TForm_Hourdate* hourdate = nullptr;
    VirtualClock clock;
    TranscriptProbe port{clock};
    ProbeBehaviour behaviour;
    ParameterProbe probe;
    CivilDateTime computerClock;
    BoxRecorder boxes;
    QStringList statuses;
};

} // namespace talvex::testing
