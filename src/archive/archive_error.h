// The one error type of the measurement archive: a database that cannot be opened, is
// locked, is not an archive or is newer than this program, a reading refused, an export
// refused. Its message says why in the program's words, with the archive's URL when the
// database is at fault.
#pragma once

#include <stdexcept>
#include <string>

namespace talvex {

class ArchiveError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace talvex
