// The main window with the shipped sample measurement opened and the display options
// confirmed, as a user leaves it: window 1 draws Radon 1 and Radon 2 (Bq/m³), window 2 the
// temperature and the humidity, window 4 the "Pompe" and "Cnx." strips; no GSM filter, no
// averaging, no smoothing.
#pragma once

#include "app/panel_main.h"
#include "display/panel_display.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace talvex::testing {

class SampleMainWindow : public ::testing::Test {
protected:
    SampleMainWindow() {
        write_bytes(dir / "Talvex2.ini",
                    read_bytes(fs::path(TALVEX2_SOURCE_DIR) / "packaging/Talvex2.ini") +
                        "\r\n[DISPLAY]\r\nwindow1=1\r\ncourbe f1c1=2\r\ncourbe f1c2=4\r\n"
                        "window2=1\r\ncourbe f2c1=7\r\ncourbe f2c2=9\r\nwindow3=0\r\n"
                        "controles=1\r\ncourbe f4c1=1\r\ncourbe f4c2=5\r\ncumul=1\r\n");
        session.settings = load_app_settings(dir.path(), dir.path());
        session.working.directory = dir.path();
        window = std::make_unique<TForm_Main>(session);
    }

    // Opens the sample and presses OK in the display options that open with it.
    void openSample() {
        ASSERT_TRUE(window->OuvrirFichier(sampleFile()));
        ASSERT_TRUE(window->displayOptions()->ButtonOKClick());
    }

    static QString sampleFile() {
        return QString::fromStdString((fs::path(TALVEX2_SOURCE_DIR) / "packaging/samples/sample.bm2").string());
    }

    ScratchDir dir;
    Session session;
    std::unique_ptr<TForm_Main> window;
};

} // namespace talvex::testing
