// What Qt writes through a QIODevice (a PDF drawn by QPdfWriter) handed to the stream of the
// one output routine (write_file_atomically), so that such a file is written, checked,
// synced and put in place as every other file the program writes.
#pragma once

#include <QIODevice>

#include <ostream>

namespace talvex {

class StreamDevice : public QIODevice {
  public:
    // Opened for writing; every byte goes to `out`, whose failure the routine reports.
    explicit StreamDevice(std::ostream& out);

  protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char* data, qint64 size) override;

  private:
    std::ostream& out_;
};

} // namespace talvex
