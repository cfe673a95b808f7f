// A Windows profile file ("Talvex2.ini", "device.ini", ".par", ".rtc"): sections in square
// brackets, one "key=value" line per key, other sections and keys kept as they are. Each
// use opens the file, reads or writes a few keys and closes it, so the next reader sees
// what the last writer wrote.
#pragma once

#include <filesystem>
#include <memory>
#include <string>


namespace talvex {

class IniFile {
public:
  // Loads the file if it exists; a missing or unreadable file reads as empty. A file
  // holding a NUL byte is unreadable: a profile reader would stop there and every later
  // key would silently take its default. What is not a regular file is never opened.
  explicit IniFile(std::filesystem::path file);
  // Why a file that exists could not be loaded (it then reads as empty); empty when the
  // file was loaded or does not exist.
  const std::string& loadError() const { return loadError_; }
  // The line of the NUL byte that made the file unreadable, 0 for any other reason.
  long loadErrorLine() const { return loadErrorLine_; }
  // Throws ConversionError naming the file (and the line) when it exists but could not be
  // loaded: for the files whose values go to a probe or a modem.
  void refuseUnreadable() const;
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  std::string readString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  // Integers in decimal; a value that is not one reads as the default, as the
  // platform's profile reader does.
  long readInteger(const std::string& section, const std::string& key, long defaultValue) const;
  // Booleans stored as "1"/"0" (other integers: non-zero is true).
  bool readBool(const std::string& section, const std::string& key, bool defaultValue) const;
  double readFloat(const std::string& section, const std::string& key, double defaultValue) const;
  bool hasKey(const std::string& section, const std::string& key) const;

  void writeString(const std::string& section, const std::string& key, const std::string& value);
  void writeInteger(const std::string& section, const std::string& key, long value);
  void writeBool(const std::string& section, const std::string& key, bool value);
  void eraseSection(const std::string& section);

  // Writes the file (through a temporary file and a rename). Throws ConversionError.
  void save() const;

  const std::filesystem::path& path() const { return file_; }

private:
    struct Impl;
    std::filesystem::path file_;
    std::string loadError_;
    long loadErrorLine_ = 0;
    std::unique_ptr<Impl> impl_;
};

} // namespace talvex
