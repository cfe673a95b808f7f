// What a subsystem's command needs from the main window, without including it: the window
// to parent its messages, the session, and the few measurement commands it ends with.
#pragma once

#include "base/session.h"

class QString;
class QWidget;

namespace talvex {

class CommandHost {
  public:
    virtual ~CommandHost() = default;

    // The main window: parent of message boxes, disabled while a command's window shows.
    virtual QWidget* hostWindow() = 0;
    virtual Session& session() = 0;

    // Asks for a file name and saves the working files. True when saved.
    virtual bool Save_bm2file() = 0;
    // Returns the main window to its state without a measurement (the data stay loaded).
    virtual void FermerSession() = 0;
    // Loads the working files and shows them; with `fromProbe` the reading counts as not
    // saved. False on failure, already reported.
    virtual bool loadWorkingFiles(bool fromProbe) = 0;
    // True while a measurement is shown (its analysis menus are available).
    virtual bool measurementShown() const = 0;
    // The working files no longer hold the measurement that was open: saving them is off.
    virtual void workingFilesReplaced() = 0;
    virtual void Delete_Cursors() = 0;
    virtual void UpdateComStatus() = 0;
};

// A probe reading not saved yet exists only in the working files, which a probe command
// rewrites: asks `question` (Oui, Non, Annuler) and saves on Oui. False when the command is
// to stop: Annuler, or a save that did not happen.
bool keepUnsavedMeasures(CommandHost& host, const QString& question);

} // namespace talvex
