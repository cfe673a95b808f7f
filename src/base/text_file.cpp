/*
 * Reads whole files through InputFile, which checks the node type before and after opening and
 * then reads with retried system calls into a string or into an uninitialised FileBytes buffer. It
 * also walks lines held in memory and compares paths. Every write goes through
 * write_files_together. Each file is first written to its "NAME.partPID" temporary by
 * write_partial, whose CheckedFileBuffer records the first failed write, and is then synced and
 * closed. Only after all temporaries exist are they renamed over their destinations, with old
 * files kept aside when several are placed. The Windows-1252 and UTF-8 converters share the
 * HighControls table, and terminal_text escapes bytes before they reach a terminal.
 */
#include "base/text_file.h"

#include "base/conversion_error.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvex {

namespace {

// Unicode code points of the bytes 0x80..0x9F in Windows-1252 (0 = undefined, kept as is).
const char16_t HighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Encodes one code point as 1 to 4 UTF-8 bytes, the length chosen by its size; for example 0xE9
// gives 0xC3 0xA9.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reads errno, so it must be called before any other call that may change it.
std::string system_error_text() {
    return std::strerror(errno);
}

} // namespace

std::string display_name(const fs::path& file) {
    return file.string();
}

InputFile::InputFile(const fs::path& file) : file_(file) {
    // Looked at before it is opened: opening a FIFO waits for a writer, and opening a
    // serial port or a tape drive acts on the device.
    struct stat status {};
    // stat follows links, so a link to a regular file is accepted here.
    if (::stat(file.c_str(), &status) != 0)
        throw ConversionError(display_name(file), 0,
                              "Impossible d'ouvrir le fichier : " + system_error_text());
    if (S_ISDIR(status.st_mode))
        throw ConversionError(display_name(file), 0,
                              "Impossible de lire le fichier : c'est un dossier");
    // Thrown both before opening and after fstat, so both checks report the same message.
    auto refuse_special = [&] {
        throw ConversionError(display_name(file), 0,
                              "Impossible de lire le fichier : ce n'est pas un fichier ordinaire");
    };
    if (!S_ISREG(status.st_mode))
        refuse_special();
    // Without waiting, in case the name was given to a FIFO in between; what was opened is
    // looked at again.
    descriptor_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor_ < 0)
        throw ConversionError(display_name(file), 0,
                              "Impossible d'ouvrir le fichier : " + system_error_text());
    // The opened descriptor is checked again because the name may have changed between stat and
    // open; it is closed here because the destructor does not run when the constructor throws.
    if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor_);
        descriptor_ = -1;
        refuse_special();
    }
    // The size comes from the opened descriptor, not the earlier stat, and is not updated if the
    // file later grows or shrinks.
    size_ = static_cast<size_t>(status.st_size);
}

InputFile::~InputFile() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

// Loops until `count` bytes are in or read reports the end of the file; an interrupted call is
// retried and any other error throws, so a short result means only the end of the file.
size_t InputFile::read(char* into, size_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(descriptor_, into + done, count - done);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw ConversionError(display_name(file_), 0,
                                  "Erreur de lecture du fichier : " + system_error_text());
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

FileBytes InputFile::rest(std::string_view start) {
    // The buffer holds at least the bytes already read, even if the file reported a smaller size.
    // Example: size 100 and 10 start bytes give a 100-byte buffer and at most 90 more bytes read;
    // an empty file with no start bytes gives an empty FileBytes with no buffer.
    const size_t capacity = std::max(size_, start.size());
    if (capacity == 0)
        return {};
    // Left uninitialised; view() exposes only the bytes actually filled.
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    prefer_large_pages(data.get(), capacity);
    if (!start.empty())
        std::memcpy(data.get(), start.data(), start.size());
    // The returned size counts what was really filled, so a file that shrank since opening gives
    // fewer bytes, and growth beyond the opened size is not read.
    const size_t read = start.size() + this->read(data.get() + start.size(), capacity - start.size());
    return {std::move(data), read};
}

std::string read_file_bytes(const fs::path& file) {
    InputFile in(file);
    std::string bytes(in.size(), '\0');
    // Trimmed to what was read when the file shrank after opening.
    bytes.resize(in.read(bytes.data(), bytes.size()));
    return bytes;
}

FileBytes read_file_buffer(const fs::path& file) {
    InputFile in(file);
    return in.rest({});
}

// Rounds the buffer start up and start+offset down to page boundaries, so only whole pages inside
// the buffer get MADV_DONTNEED. Example with 4096-byte pages: start 0x1010 and offset 0x3500 give
// first 0x2000 and last 0x4000, releasing two pages. An offset past the end, or no page size, does
// nothing.
void FileBytes::release_before(size_t offset) {
    const long page = ::sysconf(_SC_PAGESIZE);
    if (page <= 0 || offset > size_)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(data_.get());
    const std::uintptr_t first =
        (start + static_cast<std::uintptr_t>(page) - 1) & ~(static_cast<std::uintptr_t>(page) - 1);
    const std::uintptr_t last = (start + offset) & ~(static_cast<std::uintptr_t>(page) - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

void prefer_large_pages(void* block, size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr size_t Large = size_t{2} << 20;
    // Blocks under two large pages (4 MiB) are skipped.
    if (bytes < 2 * Large)
        return;
    // Only whole large pages inside the block: the advice never reaches a neighbour.
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    // Example: a 5 MiB block starting at 1 MiB gives first 2 MiB and last 6 MiB, so 4 MiB are
    // advised.
    const std::uintptr_t first = (start + Large - 1) & ~(Large - 1);
    const std::uintptr_t last = (start + bytes) & ~(Large - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

// Returns false once the position reaches the end, so an empty text gives no lines and a text
// ending in "\n" gives no empty last line. The line number counts the lines handed out, 1 for the
// first. A CR is removed only as the last byte of a line, so "a\r\nb" gives "a" and "b".
bool LineReader::next(std::string_view& line) {
    if (pos_ >= text_.size())
        return false;
    const size_t end = text_.find('\n', pos_);
    size_t stop = end == std::string_view::npos ? text_.size() : end;
    line = text_.substr(pos_, stop - pos_);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    ++number_;
    return true;
}

// fs::equivalent needs both paths to exist. When it fails or says no, the absolute, weakly
// canonical forms are compared instead, which also matches names of files not yet created. An
// error in either normalisation gives false.
bool same_file(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec))
        return true;
    std::error_code ea, eb;
    const fs::path ca = fs::weakly_canonical(fs::absolute(a, ea), ea);
    const fs::path cb = fs::weakly_canonical(fs::absolute(b, eb), eb);
    return !ea && !eb && ca == cb;
}

// Example: "/data/m.bm2" in process 1234 gives "/data/m.bm2.part1234", so two running processes
// use different temporaries.
fs::path partial_file(const fs::path& destination) {
    fs::path temporary = destination;
    temporary += ".part" + std::to_string(::getpid());
    return temporary;
}

namespace {

// Errors are ignored, including a file that is already gone.
void remove_quietly(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
}

[[noreturn]] void cannot_create(const fs::path& destination, const std::string& reason) {
    throw ConversionError(display_name(destination), 0,
                          "Impossible de créer le fichier : " + reason);
}

// Why a file may not be put at `destination` (through links), empty when it may: a folder,
// or a node that is not a regular file (a file renamed "over" a device, a FIFO or a socket
// would take its place instead of being written to it).
std::string destination_refusal(const fs::path& destination) {
    struct stat s {};
    // stat follows links, and a failed stat (a destination that does not exist yet, for one) means
    // no refusal, as does a regular file.
    if (::stat(destination.c_str(), &s) != 0 || S_ISREG(s.st_mode))
        return {};
    if (S_ISDIR(s.st_mode))
        return "Impossible de créer le fichier : c'est un dossier";
    const std::string cannot = "Impossible de remplacer le fichier : ";
    if (S_ISCHR(s.st_mode) || S_ISBLK(s.st_mode))
        return cannot + "c'est un périphérique, pas un fichier ordinaire";
    if (S_ISFIFO(s.st_mode))
        return cannot + "c'est un tube nommé (FIFO), pas un fichier ordinaire";
    if (S_ISSOCK(s.st_mode))
        return cannot + "c'est une socket, pas un fichier ordinaire";
    return cannot + "ce n'est pas un fichier ordinaire";
}

// An output stream over a file descriptor whose every write is checked: the first failure
// is kept with the system's reason, and nothing more is written after it.
class CheckedFileBuffer : public std::streambuf {
  public:
    // The put area spans the whole 64 KiB buffer; every drain resets it.
    explicit CheckedFileBuffer(int fd) : fd_(fd), buffer_(std::make_unique<char[]>(Size)) {
        setp(buffer_.get(), buffer_.get() + Size);
    }
    // The system's error number of the first failed write, 0 while none failed.
    int error() const { return error_; }

  protected:
    // Called when the put area is full: the buffered bytes are written first, then `c` is stored
    // in the emptied buffer. eof is returned on failure so the stream sets its error state.
    int_type overflow(int_type c) override {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* data, std::streamsize size) override {
        // A large block goes straight to the file, without a copy through the buffer.
        if (size < static_cast<std::streamsize>(Size))
            return std::streambuf::xsputn(data, size);
        // Pending buffered bytes are written before the block so the order is kept; returning 0
        // tells the stream nothing was written.
        if (!drain() || !writeAll(data, static_cast<size_t>(size)))
            return 0;
        return size;
    }
    int sync() override { return drain() ? 0 : -1; }

  private:
    // The put area is reset before writing, so the bytes of a failed drain are dropped rather than
    // retried.
    bool drain() {
        const size_t pending = static_cast<size_t>(pptr() - pbase());
        setp(buffer_.get(), buffer_.get() + Size);
        return writeAll(buffer_.get(), pending);
    }
    // Does nothing once an earlier write failed, so nothing is written after the first error. A
    // write returning 0 has no errno of its own and is recorded as EIO.
    bool writeAll(const char* data, size_t size) {
        while (error_ == 0 && size > 0) {
            const ssize_t written = ::write(fd_, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                error_ = written < 0 ? errno : EIO;
                break;
            }
            data += written;
            size -= static_cast<size_t>(written);
        }
        return error_ == 0;
    }

    static constexpr size_t Size = 64 * 1024;
    int fd_;
    int error_ = 0;
    std::unique_ptr<char[]> buffer_;
};

// Writes the temporary file of `destination`, synced to the disk; removes it and throws on
// any failure, with the system's reason.
void write_partial(const fs::path& destination, const std::function<void(std::ostream&)>& writer) {
    if (const std::string refusal = destination_refusal(destination); !refusal.empty())
        throw ConversionError(display_name(destination), 0, refusal);
    const fs::path temporary = partial_file(destination);
    // O_TRUNC overwrites a leftover temporary of the same name and process; mode 0666 is narrowed
    // by the umask.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        cannot_create(destination, system_error_text());
    // Closes the descriptor only while it is still open, removes the temporary and throws; fd is
    // set to -1 before the close result is checked, so fail never closes it twice.
    auto fail = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        remove_quietly(temporary);
        throw ConversionError(display_name(destination), 0,
                              "Erreur d'écriture du fichier : " + std::string(std::strerror(error)));
    };
    CheckedFileBuffer buffer(fd);
    std::ostream out(&buffer);
    // An exception from the writer closes and removes the temporary, then propagates as it is, not
    // wrapped in ConversionError.
    try {
        writer(out);
    } catch (...) {
        ::close(fd);
        remove_quietly(temporary);
        throw;
    }
    // The flush drains the last buffered bytes; a failed stream with no recorded error is reported
    // as EIO.
    out.flush();
    if (buffer.error() != 0 || !out)
        fail(buffer.error() != 0 ? buffer.error() : EIO);
    // What the system still holds in memory is on the disk before the file takes the
    // destination's name: a crash never leaves a short file under that name.
    if (::fsync(fd) != 0)
        fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        fail(errno);
}

void rename_into_place(const fs::path& from, const fs::path& destination) {
    std::error_code ec;
    fs::rename(from, destination, ec);
    if (ec)
        throw ConversionError(display_name(destination), 0,
                              "Impossible de remplacer le fichier : " + ec.message());
}

// The new name in the folder is on the disk too (as far as the file system allows).
void sync_folder_of(const fs::path& file) {
    // A name without a folder lies in the current folder. A failure to open or sync the folder is
    // ignored, since the file is already in place.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void write_file_atomically(const fs::path& destination,
                           const std::function<void(std::ostream&)>& writer) {
    write_files_together({{destination, writer}});
}

void write_file_atomically(const fs::path& destination,
                           const std::function<void(std::ostream&)>& writer,
                           const std::function<void(const fs::path& written)>& beforePlacing) {
    write_files_together({{destination, writer}}, beforePlacing);
}

// Phase one writes every temporary and then runs beforePlacing on each. Any failure there removes
// the temporaries written so far (write_partial removes its own on failure) and leaves every
// destination untouched.
void write_files_together(const std::vector<FileToWrite>& files,
                          const std::function<void(const fs::path& written)>& beforePlacing) {
    std::vector<fs::path> written;
    try {
        for (const FileToWrite& f : files) {
            write_partial(f.destination, f.writer);
            written.push_back(partial_file(f.destination));
        }
        if (beforePlacing)
            for (const fs::path& p : written)
                beforePlacing(p);
    } catch (...) {
        for (const fs::path& p : written)
            remove_quietly(p);
        throw;
    }
    // The files in place are kept aside ("NAME.oldPID") until every new one is in place,
    // so that a rename that fails half-way can put the old ones back.
    std::vector<std::pair<fs::path, fs::path>> keptAside; // destination, old copy
    // Counts the destinations that already hold their new file, so the rollback knows which ones
    // to remove.
    size_t placed = 0;
    try {
        for (const FileToWrite& f : files) {
            std::error_code ec;
            // A single file is renamed straight over its destination; only when there are several
            // files are existing regular destinations moved to "NAME.oldPID" first.
            if (files.size() > 1 && fs::is_regular_file(f.destination, ec)) {
                fs::path old = f.destination;
                old += ".old" + std::to_string(::getpid());
                rename_into_place(f.destination, old);
                keptAside.emplace_back(f.destination, old);
            }
            rename_into_place(partial_file(f.destination), f.destination);
            ++placed;
        }
    } catch (...) {
        // Rollback: placed destinations are removed, every temporary is removed whether or not it
        // was renamed, then the kept-aside originals are renamed back. Errors here are ignored so
        // the first exception propagates.
        for (size_t i = 0; i < files.size(); ++i) {
            if (i < placed)
                remove_quietly(files[i].destination);
            remove_quietly(partial_file(files[i].destination));
        }
        for (const auto& [destination, old] : keptAside) {
            std::error_code ignored;
            fs::rename(old, destination, ignored);
        }
        throw;
    }
    // The old copies are deleted and the folders synced only after every file is in place.
    for (const auto& kept : keptAside)
        remove_quietly(kept.second);
    for (const FileToWrite& f : files)
        sync_folder_of(f.destination);
}

// An empty writer still goes through the refusal check, creation, fsync and close, so any of them
// fails as a real write would; the temporary is then removed and the destination is never touched.
void check_can_write(const fs::path& destination) {
    write_partial(destination, [](std::ostream&) {});
    remove_quietly(partial_file(destination));
}

// Bytes below 0x80 stay as they are, bytes 0x80 to 0x9F with a nonzero table entry become that
// code point, and every other byte becomes the code point of its own value; for example 0xE9
// becomes U+00E9, bytes C3 A9.
std::string cp1252_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) {
        if (b < 0x80)
            out += static_cast<char>(b);
        else if (b < 0xA0 && HighControls[b - 0x80])
            append_utf8(out, HighControls[b - 0x80]);
        else
            append_utf8(out, b);
    }
    return out;
}

// Decodes one UTF-8 sequence at a time from its lead byte; a lead byte without enough bytes after
// it is taken alone as its own value. Example: C3 A9 gives (0x03<<6)|0x29 = 0xE9, written as the
// byte 0xE9.
std::string utf8_to_cp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        char32_t c = b;
        size_t length = 1;
        if (b >= 0xF0 && i + 3 < text.size()) {
            length = 4;
            c = ((b & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) | ((text[i + 2] & 0x3Fu) << 6) |
                (text[i + 3] & 0x3Fu);
        } else if (b >= 0xE0 && i + 2 < text.size()) {
            length = 3;
            c = ((b & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
        } else if (b >= 0xC0 && i + 1 < text.size()) {
            length = 2;
            c = ((b & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu);
        }
        i += length;
        // Code points below 0x80 or from 0xA0 to 0xFF are the same byte in Windows-1252.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        // Zero table entries never match, since code points below 0x80 were handled above;
        // anything not found, a lone byte 0x80 to 0x9F included, becomes '?'.
        char mapped = '?';
        for (int k = 0; k < 32; ++k)
            if (HighControls[k] == c)
                mapped = static_cast<char>(0x80 + k);
        out += mapped;
    }
    return out;
}

std::string terminal_text(std::string_view message) {
    std::string out;
    out.reserve(message.size());
    auto byte = [&](size_t i) { return static_cast<unsigned char>(message[i]); };
    for (size_t i = 0; i < message.size();) {
        const unsigned char b = byte(i);
        // A CR directly before or after an LF is dropped, so "\n\r" and "\r\n" both become "\n"; a
        // CR standing alone is escaped.
        const bool lineBreakPair =
            b == '\r' && ((i > 0 && message[i - 1] == '\n') ||
                          (i + 1 < message.size() && message[i + 1] == '\n'));
        if (lineBreakPair) {
            ++i;
            continue;
        }
        // LF and printable ASCII (0x20 to 0x7E) pass through; DEL and the other control bytes go
        // on to the escape below.
        if (b == '\n' || (b >= 0x20 && b < 0x7F)) {
            out += message[i++];
            continue;
        }
        // A whole UTF-8 character (the program's French texts, file names) stays as it is.
        const size_t length = b >= 0xC2 && b < 0xE0   ? 2
                              : b >= 0xE0 && b < 0xF0 ? 3
                              : b >= 0xF0 && b < 0xF5 ? 4
                                                      : 0;
        // A sequence is kept only if all its bytes are present and each continuation byte has the
        // form 10xxxxxx; lead bytes 0x80 to 0xC1 and 0xF5 upward get length 0 and are escaped.
        bool whole = length > 0 && i + length <= message.size();
        for (size_t k = 1; whole && k < length; ++k)
            whole = (byte(i + k) & 0xC0) == 0x80;
        if (whole && b == 0xC2 && byte(i + 1) < 0xA0)
            whole = false; // U+0080 to U+009F: the C1 controls, CSI among them
        if (whole) {
            out.append(message.substr(i, length));
            i += length;
            continue;
        }
        // Each rejected byte becomes four characters such as "\x1B", the fifth char holding the
        // terminating NUL. After an escaped C2 lead, the byte that follows is looked at on its own
        // and is escaped too.
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", b);
        out += hex;
        ++i;
    }
    return out;
}

} // namespace talvex
