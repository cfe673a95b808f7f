/*
 * Goes on without asking when the session's measures are already saved; otherwise Oui saves, Non
 * goes on and Annuler stops.
 */
#include "base/qt_command_host.h"

#include "base/qt_messages.h"

namespace talvex {

bool keepUnsavedMeasures(CommandHost& host, const QString& question) {
    if (host.session().MeasuresSaved)
        return true;
    switch (askYesNoCancel(host.hostWindow(), question)) {
    case Answer::Yes:
        return host.Save_bm2file();
    case Answer::No:
        return true;
    case Answer::Cancel:
        return false;
    }
    return false;
}

} // namespace talvex
