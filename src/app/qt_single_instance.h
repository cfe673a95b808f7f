// One application per installation folder, in the program: a second one started on the
// folder says so, offers to bring the first one's window to the front, and ends; the first
// one's window comes to the front when asked.
#pragma once

#include "base/instance_lock.h"

class QWidget;

namespace talvex {

// False when another application holds `lock`'s folder: the user has been told and, if
// they wished, that application's window brought to the front; this one must end.
bool claim_installation_folder(const InstanceLock& lock, const fs::path& folder);

// Brings `window` to the front whenever another application started on the same folder
// asks for it.
void raise_when_asked(QWidget* window);

} // namespace talvex
