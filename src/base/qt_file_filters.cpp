#include "base/qt_file_filters.h"

#include <QCoreApplication>

namespace talvex {

QString measureFileFilter() {
    return QCoreApplication::translate("FileFilters", "Fichiers mesures (*.bm2 *.BM2)");
}

} // namespace talvex
