/*
 * Wraps SimpleIni behind IniFile. The constructor reads the whole file once and records why it is
 * refused instead of throwing: a folder, a file that is not regular, a failed read, a NUL byte
 * (with its line) or content that does not parse. A missing file simply reads as empty. Every read
 * falls back to the caller's default when the value is absent or does not parse, and
 * refuseUnreadable turns the recorded reason into a ConversionError when the caller wants one.
 * Writes change only the copy in memory until save rewrites the whole file.
 */
#include "base/ini_file.h"

#include "base/number_parse.h"
#include "base/text_file.h"

#include <SimpleIni.h>

#include "base/conversion_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace talvex {

struct IniFile::Impl {
    // The three false flags mean: bytes not treated as UTF-8, no duplicate keys and no multi-line
    // values.
    CSimpleIniA ini{false, false, false};
};

IniFile::IniFile(std::filesystem::path file) : file_(std::move(file)), impl_(new Impl) {
    // Values are saved as "key=value", with no spaces around the '='.
    impl_->ini.SetSpaces(false);
    std::error_code ec;
    // A missing file is not an error: every read gives its default, and save creates the file.
    if (!std::filesystem::exists(file_, ec))
        return;
    if (std::filesystem::is_directory(file_, ec)) {
        loadError_ = "c'est un dossier";
        return;
    }
    // A FIFO or a device would block the opening, or never end.
    if (!std::filesystem::is_regular_file(file_, ec)) {
        loadError_ = "ce n'est pas un fichier ordinaire";
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        loadError_ = std::strerror(errno);
        return;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        loadError_ = "erreur de lecture";
        return;
    }
    if (const size_t nul = bytes.find('\0'); nul != std::string::npos) {
        loadErrorLine_ =
            1 + std::count(bytes.begin(), bytes.begin() + static_cast<long>(nul), '\n');
        loadError_ = "il contient un octet nul à la ligne " + std::to_string(loadErrorLine_);
        return;
    }
    if (impl_->ini.LoadData(bytes.data(), bytes.size()) >= 0)
        return;
    loadError_ = "contenu illisible";
    // Reset drops whatever a partial parse kept, so every read of an unreadable file gets its
    // default.
    impl_->ini.Reset();
}

void IniFile::refuseUnreadable() const {
    if (!loadError_.empty())
        throw ConversionError(display_name(file_), loadErrorLine_,
                              "Fichier illisible : " + loadError_);
}

IniFile::~IniFile() = default;

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    const char* value = impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    return value ? std::string(value) : defaultValue;
}

bool IniFile::hasKey(const std::string& section, const std::string& key) const {
    return impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr) != nullptr;
}

long IniFile::readInteger(const std::string& section, const std::string& key,
                          long defaultValue) const {
    std::int64_t value = 0;
    // An absent key is read as the empty text; a value parse_integer refuses gives the default.
    if (!parse_integer(readString(section, key, ""), value))
        return defaultValue;
    return static_cast<long>(value);
}

bool IniFile::readBool(const std::string& section, const std::string& key,
                       bool defaultValue) const {
    // Any non-zero integer is true, so "2" reads as true, while a value that is not an integer
    // gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::readFloat(const std::string& section, const std::string& key,
                          double defaultValue) const {
    double value = 0;
    if (!parse_decimal(readString(section, key, ""), value))
        return defaultValue;
    return value;
}

void IniFile::writeString(const std::string& section, const std::string& key,
                          const std::string& value) {
    impl_->ini.SetValue(section.c_str(), key.c_str(), value.c_str());
}

void IniFile::writeInteger(const std::string& section, const std::string& key, long value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(const std::string& section, const std::string& key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

void IniFile::eraseSection(const std::string& section) {
    // A null key deletes the whole section with all its keys.
    impl_->ini.Delete(section.c_str(), nullptr);
}

void IniFile::save() const {
    std::string text;
    impl_->ini.Save(text);
    // The profile layout uses CR LF line ends.
    std::string crlf;
    // Room is reserved for about one added CR per 16 characters.
    crlf.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // A CR goes before an LF only when one is not already there, so a value that already ends
        // in CR LF gets no second CR.
        if (c == '\n' && (crlf.empty() || crlf.back() != '\r'))
            crlf += '\r';
        crlf += c;
    }
    // The file is written whole or not at all, so a failed save leaves the previous file as it
    // was.
    write_file_atomically(file_, [&](std::ostream& out) { out << crlf; });
}

} // namespace talvex
