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

// Whether writing to `file` would replace the measurement on display or one of its working
// files: a save dialog's answer that an export or a report must refuse.
bool replacesMeasurementFile(const Session& session, const QString& file);

// Qt's save dialog, which asks before replacing an existing file, offering `suffix` ("pdf")
// as the default: the file chosen, empty when cancelled.
QString askSaveFileName(QWidget* parent, const QString& title, const QString& proposed,
                        const QString& filter, const QString& suffix);
// `file` with ".suffix" added when its name has no suffix (and does not end with a dot).
QString withDefaultSuffix(const QString& file, const QString& suffix);

// Where a save dialog first proposes a file made from the measurement on display: beside its
// file, named after it with `ending` ("-rapport.pdf"); for a probe reading `otherwise` in
// the default folder.
QString besideMeasurementFile(const Session& session, const QString& ending,
                              const QString& otherwise);

} // namespace talvex
