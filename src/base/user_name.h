// Who uses the program: the name of the session's user, as the archive records who changed
// it.
#pragma once

#include <string>

namespace talvex {

// The login name of the user running the program (the system's account database, else
// $USER, else $LOGNAME), or "uid N" when neither names it.
std::string session_user_name();

} // namespace talvex
