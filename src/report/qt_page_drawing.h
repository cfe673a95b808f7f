// What the printed page and the measurement report draw alike: texts placed by their
// top-left corner, the bold page fonts, and a chart rendered by QCustomPlot into a
// rectangle of the page as it looks on screen.
#pragma once

#include "report/print_layout.h"

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

class QCustomPlot;
class QCPPainter;
class QPainter;

namespace talvex {

QRect to_rect(const PrintRect& r);

// Writes a text with its top-left corner at (x, y), as the pages' positions are given.
void text_at(QPainter& painter, int x, int y, const QString& text);

// The page's font of `pointSize` points, bold unless said otherwise.
QFont page_font(int pointSize, bool bold = true);

// A chart printed as it looks on screen: laid out at the size its rectangle has on paper in
// screen pixels (so fonts, margins and pens keep their screen proportions) and drawn at up to
// 300 dots per inch. A chart window's time labels are made small (7 points) meanwhile, the
// titles of its value axes are fitted to its height, and a curve with more points than the
// chart has pixel columns is drawn one device pixel wide; everything is put back afterwards.
QPixmap printed_chart(QCustomPlot& chart, const QSize& target, int printerDpi);

// That picture scaled into the rectangle; false when it could not be drawn.
bool render_chart(QPainter& painter, QCustomPlot& chart, const QRect& target, int printerDpi);

// The chart laid out as printed_chart lays it out, drawn into the rectangle as lines, areas
// and texts rather than as a picture: what a PDF keeps sharp at any zoom and small. The
// curves keep their own pens (no thinning of dense curves: the chart draws one column of a
// dense curve as one stroke anyway); a cosmetic pen is drawn one screen pixel wide.
void draw_chart(QCPPainter& painter, QCustomPlot& chart, const QRect& target, int printerDpi);

} // namespace talvex
