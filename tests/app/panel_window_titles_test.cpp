// The titles a user sees in the title bars and the task bar are the ones the window manager
// receives, which the toolkit may extend on the way. They are read here from a real X
// display (Xvfb): the built application starts on a file, and every window it shows must
// carry exactly the program's own title.
#include "support/test_support.h"
#include "support/widget_support.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace talvex::testing;

namespace {

const fs::path BinaryDir = TALVEX2_BINARY_DIR;

QString text(const fs::path& path) { return QString::fromStdString(path.string()); }

// Starts the application on `file` under Xvfb, waits for the display options it opens after
// the load, and answers the names of the windows then on screen, sorted.
QStringList titlesOnScreen(const fs::path& file, const ScratchDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), text(home.path()));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), text(home / "config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), text(home / "data"));
    env.insert(QStringLiteral("TALVEX2_HOME"), text(home / "install"));

    QProcess regional; // the first start would otherwise set the formats and exit
    regional.setProcessEnvironment(env);
    regional.start(text(BinaryDir / "talvex2-cli"), {QStringLiteral("regional")});
    if (!regional.waitForFinished(30000) || regional.exitCode() != 0)
        return {QStringLiteral("talvex2-cli regional failed")};

    const QString script = QStringLiteral(R"(
"$1" "$2" 2>/dev/null & app=$!
timeout 30 xdotool search --sync --onlyvisible --name '^Affichage' >/dev/null
for w in $(xdotool search --onlyvisible --name .); do xdotool getwindowname "$w"; done
kill $app
)");
    QProcess x;
    x.setProcessEnvironment(env);
    x.start(QStringLiteral("xvfb-run"),
            {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x900x24"),
             QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"),
             text(BinaryDir / "talvex2"), text(file)});
    if (!x.waitForFinished(90000)) {
        x.kill();
        x.waitForFinished();
        return {QStringLiteral("no answer from the X display")};
    }
    QStringList titles = QString::fromUtf8(x.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    titles.sort();
    return titles;
}

} // namespace

TEST(WindowTitles, TheWindowManagerGetsExactlyTheProgramsTitles) {
    ScratchDir home;
    const fs::path file = home / "mesure.bm2";
    write_bytes(file, sample_header_text({{45, "2"}}) +
                          crlf_lines({"MESURES", "1 5/3/19 14:0 100 200 150 300 10 11 12 1 64 ",
                                      "2 5/3/19 15:0 101 201 151 301 13 14 15 0 0 "}));
    EXPECT_EQ(titlesOnScreen(file, home),
              (QStringList{QStringLiteral("Affichage"),
                           QStringLiteral("Talvex 2 - Version 1.7.2 - ") + text(file)}));
}
