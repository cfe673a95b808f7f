/*
 * Converts a loaded measurement into tab-separated text of two kinds: the raw series go to a
 * ".txt" file and the calculated series to a ".xls" file. convert_bm2_file loads the source
 * through load_for_conversion, checks the header block and the interval, then hands each requested
 * kind to write_values_file, which writes through write_file_atomically. write_values builds the
 * header block, the title line and one line per kept measure in a string that is flushed to the
 * stream about every mebibyte. header_block is called before anything is opened, so a bad header
 * entry throws ConversionError and leaves no partial output. InstantInterval compares instants in
 * whole seconds, as the measure lines write them.
 */
#include "data/text_conversion.h"

#include "base/conversion_error.h"
#include "data/instant.h"
#include "data/number_text.h"
#include "base/text_file.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace talvex {

const ConversionTexts& french_conversion_texts() {
    // A function-local static, built once on first call. Texts are UTF-8 and become Windows-1252
    // only when header_block and title_line write them. The two title arrays hold 10 and 19
    // entries, matching RawTitleCount and CalculatedTitleCount.
    static const ConversionTexts texts = {
        french_header_labels(),
        {"Date / Heure", "Température", "Pression", "Tension Pile", "Humidité", "Radon 1",
         "Radon 2", "Radon 3", "Pluviométrie", "Etat"},
        {"Date / Heure", "Radon1 (Cps/h)", "Radon1 (Bq/m3)", "Radon2 (Cps/h)", "Radon2 (Bq/m3)",
         "Radon3 (Cps/h)", "Radon3 (Bq/m3)", "Temperature (°C)", "Pression (mBar)",
         "Humidite (%HR)", "Pluviométrie (mm H2O)", "Tension Pile (V)", "Chocs", "Batterie",
         "Pompe", "Chauffage", "Alarme 1", "Alarme 2", "Connexion"},
    };
    return texts;
}

const char* conversion_extension(ConversionKind kind) {
    // Every kind other than CalculatedValues, including RawValues, gets ".txt".
    return kind == CalculatedValues ? ".xls" : ".txt";
}

fs::path converted_file_name(const fs::path& source, const fs::path& folder, ConversionKind kind) {
    fs::path name = source.filename();
    // Only the last extension is replaced, so "site.bm2" becomes "site.xls". A name without an
    // extension gets one appended.
    name.replace_extension(conversion_extension(kind));
    return folder / name;
}

namespace {

constexpr const char* CrLf = "\r\n";

// An instant to the whole second, as a measure line writes it.
long long whole_second(double instant) {
    const DaySeconds t = split_instant(instant);
    // Day count times 86400 plus the second of the day: day 2 at 3600 s gives 176400. Two instants
    // inside the same written second therefore compare equal.
    return static_cast<long long>(t.day) * 86400 + t.seconds;
}

// Entries 47 and 48 hold tenths of a volt.
std::string tenths(const ProbeHeader& header, int index) {
    return format_number(static_cast<double>(header.integer(index)) / 10);
}

std::string maintenance_year(const ProbeHeader& header) {
    const std::int64_t year = header.integer(entry::LastMaintYear);
    // The entry holds the year minus 2000, so 23 becomes "2023". A value within 2000 of the int64
    // maximum is refused with ConversionError before the addition can overflow.
    if (year > std::numeric_limits<std::int64_t>::max() - 2000)
        throw ConversionError("'" + header.value(entry::LastMaintYear) +
                              "' n'est pas une année correcte (entrée 38 de l'en-tête)");
    return std::to_string(year + 2000);
}

// Order of the raw series in the raw file: temperature before pressure.
constexpr RawSeries RawColumns[] = {Raw_Series_Temperature, Raw_Series_Pression,
                                    Raw_Series_TensionPile, Raw_Series_Humidite,
                                    Raw_Series_Radon1,      Raw_Series_Radon2,
                                    Raw_Series_Radon3,      Raw_Series_Pluviometrie,
                                    Raw_Series_Etat};

// "dd/MM/yyyy HH:mm:ss" as format_date_time writes it, with the date text kept while the
// day does not change (a million measure lines hold a few tens of thousands of days).
class DateTimeWriter {
public:
    void append(std::string& out, double instant) {
        // Non-finite instants bypass the cache and go to format_date_time unchanged.
        if (!std::isfinite(instant)) {
            out += format_date_time(instant);
            return;
        }
        const DaySeconds t = split_instant(instant);
        // hasDay_ is needed because day 0 is a valid day. Without it, a first instant on day 0
        // would reuse an empty date_.
        if (!hasDay_ || t.day != day_) {
            date_ = format_date(static_cast<double>(t.day)) + ' ';
            day_ = t.day;
            hasDay_ = true;
        }
        out += date_;
        // Hours, minutes and seconds, each written as two digits: 3725 s gives parts 1, 2, 5 and
        // "01:02:05".
        const long parts[3] = {t.seconds / 3600, t.seconds / 60 % 60, t.seconds % 60};
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                out += ':';
            out += static_cast<char>('0' + parts[i] / 10);
            out += static_cast<char>('0' + parts[i] % 10);
        }
    }

private:
    bool hasDay_ = false;
    long day_ = 0;
    std::string date_;
};

template <size_t N> std::string title_line(const std::array<std::string, N>& titles) {
    // Titles are joined by tabs and end with CR LF. Unlike measure lines, there is no trailing
    // tab.
    std::string line;
    for (size_t i = 0; i < N; ++i) {
        if (i > 0)
            line += '\t';
        line += utf8_to_cp1252(titles[i]);
    }
    return line + CrLf;
}

} // namespace

bool InstantInterval::contains(double instant) const {
    // An interval with no bound keeps everything, even NaN. A bounded one refuses non-finite
    // instants, and both bounds are inclusive at whole-second resolution.
    if (!bounded())
        return true;
    if (!std::isfinite(instant))
        return false;
    const long long second = whole_second(instant);
    return (!from || whole_second(*from) <= second) && (!to || second <= whole_second(*to));
}

size_t lines_inside(const Measurement& m, const InstantInterval& interval) {
    // The pressure series length is the line count, as in write_values. The loop also stops at the
    // end of instants, so a shorter instants vector is never read past its end.
    const size_t count = m.raw[Raw_Series_Pression].size();
    if (!interval.bounded())
        return count;
    size_t inside = 0;
    for (size_t r = 0; r < count && r < m.instants.size(); ++r)
        inside += interval.contains(m.instants[r]) ? 1 : 0;
    return inside;
}

std::string header_block(const ProbeHeader& h, const HeaderLabelTable& utf8Labels) {
    // Labels are converted to Windows-1252 once. The table is indexed from 0 to 50, one label per
    // written line.
    HeaderLabelTable labels;
    for (size_t i = 0; i < labels.size(); ++i)
        labels[i] = utf8_to_cp1252(utf8Labels[i]);
    // The integer entries first, so that a bad one stops before anything is written.
    const std::string year = maintenance_year(h);
    const std::string minimumVoltage = tenths(h, entry::VminBat);
    const std::string referenceVoltage = tenths(h, entry::VrefBat);

    std::string text = "HEADER\r\n";
    for (int i = 0; i <= 37; ++i)
        text += labels[static_cast<size_t>(i)] + h.value(i) + CrLf;
    text += labels[38] + h.value(entry::LastMaintMonth) + "/" + year + CrLf;
    for (int i = 39; i <= 45; ++i)
        text += labels[static_cast<size_t>(i)] + h.value(i + 1) + CrLf;
    text += labels[46] + minimumVoltage + CrLf;
    text += labels[47] + referenceVoltage + CrLf;
    text += labels[48] + h.value(entry::StartDay) + "/" + h.value(entry::StartMonth) + "/" +
            h.value(entry::StartYear) + CrLf;
    text += labels[49] + h.value(entry::StartHour) + ":" + h.value(entry::StartMinute) + CrLf;
    text += labels[50] + h.value(entry::ProbeType) + CrLf;
    // An empty line, then "MESURES", separates the header block from the title line and the
    // measures.
    text += CrLf;
    text += "MESURES\r\n";
    return text;
}

void write_values(std::ostream& out, const Measurement& m, ConversionKind kind,
                  const ConversionTexts& texts, const InstantInterval& interval,
                  const ProgressCallback& progress) {
    const size_t count = m.raw[Raw_Series_Pression].size();
    // Every calculated series must have exactly the raw line count. A mismatch throws before the
    // header reaches `out`.
    if (kind == CalculatedValues)
        for (const auto& series : m.calculated)
            if (series.size() != count)
                throw ConversionError("Les valeurs calculées ne correspondent pas aux mesures chargées");

    // header_block may still throw here; nothing has been written to `out` yet.
    std::string buffer = header_block(m.header, texts.headerLabels);
    buffer += kind == CalculatedValues ? title_line(texts.calculatedTitles)
                                       : title_line(texts.rawTitles);
    // The buffer is flushed once it passes 1 MiB. The extra 4096 bytes reserved leave room for the
    // line that crosses the limit, so it rarely reallocates.
    constexpr size_t FlushSize = 1 << 20;
    buffer.reserve(FlushSize + 4096);
    DateTimeWriter dates;
    const bool bounded = interval.bounded();
    int percent = -1;
    for (size_t r = 0; r < count; ++r) {
        // Progress is checked every 4096 lines and sent only when the integer percentage changes.
        // For 10000 lines, r = 0, 4096 and 8192 give 0, 40 and 81, then 100 at the end. For 0
        // lines the loop never divides, and 100 is still sent.
        if (progress && r % 4096 == 0) {
            const int now = static_cast<int>(r * 100 / count);
            if (now != percent)
                progress(percent = now);
        }
        // Lines outside the interval are skipped, but the percentage still counts them, since it
        // runs over all lines.
        if (bounded && !interval.contains(m.instants[r]))
            continue;
        dates.append(buffer, m.instants[r]);
        buffer += '\t';
        // Every value is followed by a tab, so each measure line ends with a tab before CR LF.
        if (kind == CalculatedValues) {
            for (const auto& series : m.calculated) {
                append_number(buffer, series[r]);
                buffer += '\t';
            }
        } else {
            // Columns follow RawColumns, matching the order of rawTitles after the date column.
            for (RawSeries s : RawColumns) {
                append_number(buffer, m.raw[s][r]);
                buffer += '\t';
            }
        }
        buffer += CrLf;
        if (buffer.size() >= FlushSize) {
            out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            buffer.clear();
        }
    }
    // Writes the last partial buffer. If no line was kept, this holds only the header and titles.
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    if (progress)
        progress(100);
}

std::string values_text(const Measurement& m, ConversionKind kind, const ConversionTexts& texts,
                        const InstantInterval& interval) {
    // No progress callback here; the whole output is held in memory.
    std::ostringstream out;
    write_values(out, m, kind, texts, interval);
    return std::move(out).str();
}

void write_values_file(const fs::path& destination, const Measurement& m, ConversionKind kind,
                       const ConversionTexts& texts, const InstantInterval& interval,
                       const ProgressCallback& progress) {
    // The header block is built first: a bad entry leaves no file behind.
    header_block(m.header, texts.headerLabels);
    write_file_atomically(destination, [&](std::ostream& out) {
        // write_values builds the header block again inside the atomic write, after the check
        // above has passed.
        write_values(out, m, kind, texts, interval, progress);
    });
}

Measurement load_for_conversion(const fs::path& source, const ValueCalculation& calculate,
                                MeasureLoadReport* report) {
    try {
        LoadedFile loaded = load_bm2_in_memory(source, {}, KeptTexts::None);
        // With an empty calculation, the calculated series are left as loaded.
        if (calculate)
            calculate(loaded.measurement);
        if (report)
            *report = loaded.report;
        return std::move(loaded.measurement);
    } catch (const ConversionError& error) {
        // A bad header entry is named by its number; in a batch the user needs the file too.
        if (!error.file().empty())
            throw;
        // An error that does not name a file is rethrown with the source's display name attached.
        throw ConversionError(display_name(source), 0, error.what());
    }
}

std::vector<fs::path> convert_bm2_file(const fs::path& source, const fs::path& folder,
                                       bool rawValues, bool calculatedValues,
                                       const ValueCalculation& calculate,
                                       const ConversionTexts& texts, MeasureLoadReport* report,
                                       const InstantInterval& interval) {
    std::vector<fs::path> written;
    // When no kind is asked for, nothing is loaded and the list is empty.
    if (!rawValues && !calculatedValues)
        return written;
    const Measurement m =
        load_for_conversion(source, calculatedValues ? calculate : ValueCalculation(), report);
    try {
        // header_block is checked here only to rethrow its error with the file name, before any
        // output file exists.
        header_block(m.header, texts.headerLabels);
    } catch (const ConversionError& error) {
        throw ConversionError(display_name(source), 0, error.what());
    }
    // A bounded interval with no line inside fails before either file is written.
    if (interval.bounded() && lines_inside(m, interval) == 0)
        throw ConversionError(display_name(source), 0, "Aucune mesure dans l'intervalle demandé");
    // Raw values are written first, then calculated values. If the second write throws, the first
    // file already exists but is not returned.
    for (ConversionKind kind : {RawValues, CalculatedValues}) {
        if ((kind == RawValues && !rawValues) || (kind == CalculatedValues && !calculatedValues))
            continue;
        const fs::path destination = converted_file_name(source, folder, kind);
        write_values_file(destination, m, kind, texts, interval);
        written.push_back(destination);
    }
    return written;
}

int batch_percent(size_t done, size_t total) {
    if (total == 0)
        return 0;
    // With the default rounding mode, nearbyint rounds halves to even: 1 of 3 gives 33, 2 of 3
    // gives 67, and 1 of 8 gives 12.5, hence 12. A total of 0 yields 0.
    return static_cast<int>(std::nearbyint(static_cast<double>(done) * 100 / static_cast<double>(total)));
}

} // namespace talvex
