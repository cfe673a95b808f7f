// The charts of the exposure analysis, on QCustomPlot, shared by the exposure window and
// the measurement report: the hourly profile (the mean of each hour of the day as bars,
// weekdays and weekend side by side) and the concentration over the period, each with the
// reference level drawn as a line.
#pragma once

#include "analysis/exposure.h"

#include "display/qt_qcustomplot.h"

#include <vector>

namespace talvex {

class ProfileChart : public QCustomPlot {
    Q_OBJECT
  public:
    explicit ProfileChart(QWidget* parent = nullptr);

    // The means of a channel's hours (an hour without measure has no bar) and the level.
    void setProfile(const HourlyProfile& profile, double reference);
    void clearProfile();

    QCPBars* weekdayBars() const { return weekday_; }
    QCPBars* weekendBars() const { return weekend_; }
    // The reference level: a horizontal line across the 24 hours.
    QCPGraph* referenceLine() const { return reference_; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();

    QCPBars* weekday_ = nullptr;
    QCPBars* weekend_ = nullptr;
    QCPGraph* reference_ = nullptr;
    double level_ = 0;
};

class ConcentrationChart : public QCustomPlot {
    Q_OBJECT
  public:
    explicit ConcentrationChart(QWidget* parent = nullptr);

    // Each channel's concentrations over the period (a NaN value is a gap in its line), and
    // the reference level across the period [first, last].
    struct ChannelCurve {
        int channel = 0;
        Curve points;
    };
    void setCurves(const std::vector<ChannelCurve>& curves, double reference, double first,
                   double last);
    // Each channel's daily means as a line, over its daily ranges shaded in its colour
    // (daily_ranges), for a period too long to show every measure on paper.
    struct ChannelDays {
        int channel = 0;
        std::vector<DailyRange> days;
    };
    void setDailyRanges(const std::vector<ChannelDays>& channels, double reference, double first,
                        double last);

    // The curves as the window draws them (thin, one colour per channel), or as a report
    // prints them: lines more than a point wide once printed, each channel with a dash
    // pattern of its own as well as its colour, so that a copy in black and white still
    // tells them apart, and the times written across rather than upwards. Applies from
    // the next curves set.
    enum class Look { Screen, Paper };
    void setLook(Look look);

    QCPGraph* referenceLine() const { return reference_; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void addReferenceLine();
    QPen channelPen(int channel) const;
    void showPeriod(double highest, double reference, double first, double last);
    void retranslate();

    QCPGraph* reference_ = nullptr;
    double level_ = 0;
    Look look_ = Look::Screen;
};

} // namespace talvex
