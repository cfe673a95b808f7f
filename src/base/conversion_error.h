// The one error type of the data pipeline: a conversion or input/output failure whose
// message names what failed (file, line, text) so that a window can show it as it stands.
#pragma once

#include <stdexcept>
#include <string>

namespace talvex {

class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string& message)
        : std::runtime_error(readable(message)), message_(readable(message)) {}
    ConversionError(const std::string& file, long line, const std::string& message)
        : std::runtime_error(describe(file, line, readable(message))), file_(file), line_(line),
          message_(readable(message)) {}

    const std::string& file() const { return file_; }
    long line() const { return line_; }
    // The message alone, without the file and its line.
    const std::string& message() const { return message_; }

    // The message, then the file and its line on a line of their own.
    static std::string describe(const std::string& file, long line, const std::string& message) {
        std::string text = message;
        if (!file.empty()) {
            text += "\nFichier : " + file;
            if (line > 0)
                text += ", ligne " + std::to_string(line);
        }
        return text;
    }

private:
    // A message may quote a file's bytes, and what() ends at the first NUL byte: a NUL is
    // written \x00, as the terminal's escaping writes every other control byte.
    static std::string readable(const std::string& message) {
        if (message.find('\0') == std::string::npos)
            return message;
        std::string text;
        for (const char c : message)
            if (c == '\0')
                text += "\\x00";
            else
                text += c;
        return text;
    }

    std::string file_;
    long line_ = 0;
    std::string message_;
};

} // namespace talvex
