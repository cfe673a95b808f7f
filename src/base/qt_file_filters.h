// The file dialogs' filter for measurement files, one for every window that opens or saves
// them: the extension in both cases, since a copy from a case-preserving medium may end in
// ".BM2".
#pragma once

#include <QString>

namespace talvex {

QString measureFileFilter();

} // namespace talvex
