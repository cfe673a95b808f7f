// How an analysis window of the measurement on display (the volumetric activity, the
// exposure) comes up from its menu command.
#pragma once

class QWidget;

namespace talvex {

// Centred on the screen the first time it shows, brought to the front, and the main window
// disabled until it closes (the window enables it again then).
void showOverMainWindow(QWidget* window, QWidget* mainWindow);

} // namespace talvex
