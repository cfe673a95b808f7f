// Byte-level helpers for the system's text files: Windows-1252 bytes, CR LF written,
// LF alone accepted; whole-file reads; and writes that replace a file only when complete.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace talvex {

namespace fs = std::filesystem;

// Reads a whole file; throws ConversionError naming the file when it cannot be read, and
// refuses what is not a regular file, as InputFile does.
std::string read_file_bytes(const fs::path& file);

// A whole file read once to be parsed in place and dropped: the buffer is not cleared
// before the read, and a large one asks for large pages (far fewer page faults).
class FileBytes {
  public:
    FileBytes() = default;
    FileBytes(std::unique_ptr<char[]> data, size_t size) : data_(std::move(data)), size_(size) {}
    std::string_view view() const { return {data_.get(), size_}; }
    // Gives the whole pages before `offset` back to the system: they read as zeros after.
    void release_before(size_t offset);

  private:
    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
};
// Reads as read_file_bytes does, with the same errors.
FileBytes read_file_buffer(const fs::path& file);

// A file opened to be read once, from its start. Only a regular file is opened: a folder,
// a FIFO, a device or a socket is refused at once, before anything is read (a FIFO would
// wait for a writer, a device might never end). Throws ConversionError naming the file.
class InputFile {
  public:
    explicit InputFile(const fs::path& file);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The file's size when it was opened.
    size_t size() const { return size_; }
    // Reads the next bytes into `into`, up to `count`; fewer only at the end of the file.
    size_t read(char* into, size_t count);
    // The whole file in one buffer: the bytes `start` already read from its start, then the
    // rest of the file read at once.
    FileBytes rest(std::string_view start);

  private:
    fs::path file_;
    int descriptor_ = -1;
    size_t size_ = 0;
};

// Asks the system to back a large block about to be filled with large pages; a hint only,
// ignored where the system has none.
void prefer_large_pages(void* block, size_t bytes);

// Walks the lines of a text held in memory: accepts CR LF, LF alone, and a last line without
// a line end. The line handed out has no line end.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool next(std::string_view& line);
    long lineNumber() const { return number_; }
    size_t offset() const { return pos_; }

  private:
    std::string_view text_;
    size_t pos_ = 0;
    long number_ = 0;
};

// The one output routine of every file the program writes: through a temporary file beside
// the destination, every write and the close checked and the file synced, then renamed over
// the destination: a reader never sees a half-written file and a failure (a full disk)
// leaves the old one, the temporary file removed. What stands at the destination and is not
// a regular file (a device, a FIFO, a socket, through links too) is never replaced.
// Throws ConversionError naming the destination, with the system's reason, on any failure.
void write_file_atomically(const fs::path& destination,
                           const std::function<void(std::ostream&)>& writer);
// The same, with `beforePlacing` called with the complete, synced temporary file before it
// takes the destination's name (a report's number recorded with the file's digest): what it
// throws removes the temporary and leaves the destination as it was.
void write_file_atomically(const fs::path& destination,
                           const std::function<void(std::ostream&)>& writer,
                           const std::function<void(const fs::path& written)>& beforePlacing);

// Files that belong together (the two working files of a measurement): every one is
// written beside its destination first, then all are put in place; when any write or
// rename fails, every destination is left as it was. Throws ConversionError naming the
// file that failed.
struct FileToWrite {
    fs::path destination;
    std::function<void(std::ostream&)> writer;
};
void write_files_together(const std::vector<FileToWrite>& files,
                          const std::function<void(const fs::path& written)>& beforePlacing = {});

// Whether two paths name one file (through links, "..", or a second name of the same file).
bool same_file(const fs::path& a, const fs::path& b);

// The temporary file the writes above use beside `destination` ("NAME.partPID").
fs::path partial_file(const fs::path& destination);

// Throws ConversionError naming `destination` when a file cannot be written there (a
// folder of that name, a device, a FIFO or a socket, a missing or read-only folder): checked
// by creating the temporary file beside it and removing it again.
void check_can_write(const fs::path& destination);

// Windows-1252 <-> UTF-8, for the window boundary and the built-in French texts.
std::string cp1252_to_utf8(std::string_view bytes);
// Characters with no Windows-1252 form become '?'.
std::string utf8_to_cp1252(std::string_view text);

// The user-facing name of a path (UTF-8) for messages.
std::string display_name(const fs::path& file);

// A message for a terminal, which may quote any byte of a file: an escape sequence in it
// would colour or move the user's terminal. Control bytes, DEL, and bytes that are not
// UTF-8 (or that spell a C1 control) are written as \xHH; the line break stays, and a CR
// beside it (the program's "\n\r" and "\r\n") is dropped.
std::string terminal_text(std::string_view message);

} // namespace talvex
