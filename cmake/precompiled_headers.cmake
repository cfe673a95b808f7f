# Precompiled headers: the library headers that most files of a target include, parsed once
# per target instead of once per file. The lists below are only a speed-up: every file still
# includes what it uses, and everything builds the same with
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON (scripts/fuzz builds that way, which keeps the core
# honest about its own includes).

# The standard library as the core, the command-line tool and the tests use it.
set(TALVEX2_PCH_STANDARD
    <algorithm> <array> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <filesystem> <functional>
    <map> <memory> <optional> <ostream> <span> <stdexcept> <string> <string_view> <vector>)

# Qt Widgets as the windows use it. Not QCustomPlot: with debug information, each file that
# includes its header compiles the header's types into its object (several seconds a file,
# precompiled or not), and its precompiled header alone is larger than all of these
# together, which every file of the target would then load.
set(TALVEX2_PCH_QT_WIDGETS
    <QApplication> <QCheckBox> <QCloseEvent> <QComboBox> <QCoreApplication> <QDialog> <QEvent>
    <QFileDialog> <QFileInfo> <QFont> <QFormLayout> <QGridLayout> <QGroupBox> <QHBoxLayout>
    <QHeaderView> <QHideEvent> <QLabel> <QLineEdit> <QMainWindow> <QMessageBox> <QObject>
    <QPainter> <QPointer> <QProgressBar> <QPushButton> <QRadioButton> <QSerialPort> <QSet>
    <QSignalBlocker> <QStatusBar> <QString> <QTimer> <QVBoxLayout> <QWidget>)

# GoogleTest and GoogleMock.
set(TALVEX2_PCH_GTEST <gmock/gmock.h> <gtest/gtest.h>)
