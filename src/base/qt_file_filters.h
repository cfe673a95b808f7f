// The file dialogs' filter for measurement files, one for every window that opens or saves
// them: the extension in both cases, since a copy from a case-preserving medium may end in
// ".BM2".
#pragma once

#include <QString>

class QWidget;

namespace talvex {

struct Session;

QString measureFileFilter();

// The folder a file dialog opens in, kept in "Talvex2.ini" (section DIRECTORY) under `key`
// ("openbm2dir", "savebm2dir", "openpardir", "savepardir"): the default folder until a
// dialog of that key has been used.
QString dialogFolder(const Session& session, const char* key);
// Keeps `folder` for the next dialog of `key`; a settings file that cannot be written is
// told over `parent`, and the command goes on.
void rememberDialogFolder(const Session& session, const char* key, const QString& folder,
                          QWidget* parent);

} // namespace talvex
