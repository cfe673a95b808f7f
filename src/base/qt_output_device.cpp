/*
 * Adapts a std::ostream to a write-only QIODevice: every read fails, and a write fails once the
 * stream has failed.
 */
#include "base/qt_output_device.h"

namespace talvex {

StreamDevice::StreamDevice(std::ostream& out) : out_(out) {
    open(QIODevice::WriteOnly);
}

qint64 StreamDevice::readData(char*, qint64) {
    return -1;
}

qint64 StreamDevice::writeData(const char* data, qint64 size) {
    out_.write(data, static_cast<std::streamsize>(size));
    return out_ ? size : -1;
}

} // namespace talvex
