// The toolkit's messages in a headless run: only its errors reach the terminal.
#include "cli/commands.h"

#include "base/text_file.h"

#include <QString>
#include <QtGlobal>

#include <iostream>
#include <string>

namespace talvex::cli {

namespace {

std::string noticeCommand;

void toolkit_errors_only(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << "talvex2-cli " << noticeCommand << ": "
                  << terminal_text(message.toStdString()) << "\n";
}

} // namespace

void keep_toolkit_notices_off_the_terminal(const char* command) {
    noticeCommand = command;
    qInstallMessageHandler(toolkit_errors_only);
}

} // namespace talvex::cli
