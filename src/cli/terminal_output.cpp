// What a command leaves on the terminal: its results on standard output, checked, and of
// the toolkit's messages only its errors.
#include "cli/commands.h"

#include "base/text_file.h"

#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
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

int flush_results(const char* command) {
    if (std::cout.flush())
        return 0;
    // The write that failed (here or at an earlier output) was the last call to the system.
    const int error = errno;
    std::cerr << "talvex2-cli " << command
              << ": les résultats n'ont pas pu être écrits sur la sortie standard"
              << (error != 0 ? std::string(" : ") + std::strerror(error) : std::string()) << "\n";
    return 1;
}

void keep_toolkit_notices_off_the_terminal(const char* command) {
    noticeCommand = command;
    qInstallMessageHandler(toolkit_errors_only);
}

} // namespace talvex::cli
