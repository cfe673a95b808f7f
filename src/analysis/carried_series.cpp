/*
 * Lists the calculated series a probe carries, from its sensor mask. Each mask bit found in the
 * table adds its columns in the table's order. The six state flags are then added whatever the
 * mask holds.
 */
#include "analysis/carried_series.h"

#include "analysis/calculation.h"

#include <utility>

namespace talvex {

std::vector<CalculatedSeries> carried_series(int mask) {
    std::vector<CalculatedSeries> series;
    // For each radon channel the counts come before the activity. A mask of 0 yields only the six
    // flags.
    const std::pair<int, std::vector<CalculatedSeries>> channels[] = {
        {sensor::Radon1, {Calc_Series_Radon1Coups, Calc_Series_Radon1Bq}},
        {sensor::Radon2, {Calc_Series_Radon2Coups, Calc_Series_Radon2Bq}},
        {sensor::Radon3, {Calc_Series_Radon3Coups, Calc_Series_Radon3Bq}},
        {sensor::Temperature, {Calc_Series_Temperature}},
        {sensor::Pressure, {Calc_Series_Pression}},
        {sensor::Humidity, {Calc_Series_Humidite}},
        {sensor::Rain, {Calc_Series_Pluviometrie}},
        {sensor::Battery, {Calc_Series_TensionPile}},
        {sensor::Shocks, {Calc_Series_Chocs}},
    };
    for (const auto& [bit, columns] : channels)
        if (mask & bit)
            series.insert(series.end(), columns.begin(), columns.end());
    for (CalculatedSeries s : {Calc_Series_Batterie, Calc_Series_Pompe, Calc_Series_Chauffage,
                               Calc_Series_Alarme1, Calc_Series_Alarme2, Calc_Series_Connecte})
        series.push_back(s);
    return series;
}

} // namespace talvex
