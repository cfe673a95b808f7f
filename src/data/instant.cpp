/*
 * Converts between calendar dates and instants, where an instant is a double counting days from
 * 1899-12-30 and its fraction is the time of day. days_from_epoch and civil_from_epoch convert
 * between dates and days from 1970-01-01, and EpochOffset moves that count to the 1899-12-30
 * origin. split_instant rounds to whole seconds, and civil_from_instant and whole_seconds rely on
 * it. Parsing reads "dd/mm/yy[yy]" and "hh:mm[:ss]" and checks the result through make_instant.
 * Formatting writes "dd/mm/yyyy hh:mm:ss".
 */
#include "data/instant.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace talvex {

namespace {

// Days from 1970-01-01 (Howard Hinnant's algorithm).
constexpr long days_from_epoch(long y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the year's end.
    y -= m <= 2;
    // Rounds the era down for negative years, so every day of an era gives the same era number.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from March 1: March 1 gives (153*0+2)/5+0 = 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Moves the count so that 1970-01-01 gives 0: its doe is 135080 in era 4, and 4*146097+135080
    // = 719468.
    return era * 146097 + static_cast<long>(doe) - 719468;
}

// The inverse of days_from_epoch: 0 gives 1970-01-01.
void civil_from_epoch(long z, int& year, int& month, int& day) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long y = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Puts January and February back into their calendar year.
    year = static_cast<int>(y + (month <= 2));
}

constexpr long long SecondsPerDay = 86400;

// Constant-initialised, so other files' static initialisers may use the day numbers.
constexpr long EpochOffset = days_from_epoch(1899, 12, 30);

// Reads up to max_digits decimal digits; false when there are none or too many.
bool read_number(std::string_view& text, int max_digits, int& value, int& digits) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* p = begin;
    while (p < end && *p >= '0' && *p <= '9')
        ++p;
    digits = static_cast<int>(p - begin);
    // "123" with a limit of 2 is refused, not cut short.
    if (digits == 0 || digits > max_digits)
        return false;
    // At most four digits are read, so the value always fits an int.
    std::from_chars(begin, p, value);
    text.remove_prefix(static_cast<size_t>(digits));
    return true;
}

bool expect(std::string_view& text, char c) {
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // A trailing CR is also removed, for lines read with CR LF ends.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool parse_date(std::string_view text, CivilDateTime& dt) {
    int digits = 0;
    if (!read_number(text, 2, dt.day, digits) || !expect(text, '/') ||
        !read_number(text, 2, dt.month, digits) || !expect(text, '/') ||
        !read_number(text, 4, dt.year, digits) || !text.empty())
        return false;
    // digits still holds the year's digit count: "05" or "5" becomes 2005, and a three-digit year
    // is refused.
    if (digits <= 2)
        dt.year += 2000;
    else if (digits != 4)
        return false;
    return is_valid_date(dt.year, dt.month, dt.day);
}

bool parse_time(std::string_view text, CivilDateTime& dt) {
    int digits = 0;
    // Seconds default to 0 when the text gives only hh:mm.
    dt.second = 0;
    if (!read_number(text, 2, dt.hour, digits) || !expect(text, ':') ||
        !read_number(text, 2, dt.minute, digits))
        return false;
    // Text after the minutes must be ":ss" and nothing more.
    if (!text.empty() && (!expect(text, ':') || !read_number(text, 2, dt.second, digits)))
        return false;
    return text.empty() && dt.hour < 24 && dt.minute < 60 && dt.second < 60;
}

} // namespace

bool is_valid_date(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: 2000 is a leap year, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int length = month == 2 && leap ? 29 : lengths[month - 1];
    return day <= length;
}

long days_from_civil(int year, int month, int day) {
    return days_from_epoch(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
           EpochOffset;
}

std::optional<double> make_instant(const CivilDateTime& dt) {
    if (!is_valid_date(dt.year, dt.month, dt.day) || dt.hour < 0 || dt.hour > 23 ||
        dt.minute < 0 || dt.minute > 59 || dt.second < 0 || dt.second > 59)
        return std::nullopt;
    const double seconds = dt.hour * 3600.0 + dt.minute * 60.0 + dt.second;
    // 1899-12-31 12:00:00 gives day 1 plus 43200/86400, that is 1.5.
    return static_cast<double>(days_from_civil(dt.year, dt.month, dt.day)) + seconds / 86400.0;
}

DaySeconds split_instant(double instant) {
    // Rounds to the nearest second first, then floors, so -0.25 gives -21600 seconds, day -1 and
    // 64800 seconds (1899-12-29 18:00).
    const double total_seconds = std::round(instant * 86400.0);
    const double days = std::floor(total_seconds / 86400.0);
    return {static_cast<long>(days), static_cast<long>(total_seconds - days * 86400.0)};
}

long long whole_seconds(double instant) {
    const DaySeconds t = split_instant(instant);
    return static_cast<long long>(t.day) * SecondsPerDay + t.seconds;
}

double instant_from_seconds(long long seconds) {
    long long day = seconds / SecondsPerDay;
    long long rest = seconds % SecondsPerDay;
    // Integer division truncates toward zero, so -1 second would give day 0 with rest -1; the
    // adjustment gives day -1 with rest 86399.
    if (rest < 0) {
        rest += SecondsPerDay;
        --day;
    }
    return static_cast<double>(day) + static_cast<double>(rest) / SecondsPerDay;
}

CivilDateTime civil_from_instant(double instant) {
    CivilDateTime dt;
    const DaySeconds t = split_instant(instant);
    // Adding EpochOffset moves the day back to a count from 1970-01-01, which civil_from_epoch
    // expects.
    civil_from_epoch(t.day + EpochOffset, dt.year, dt.month, dt.day);
    dt.hour = static_cast<int>(t.seconds / 3600);
    dt.minute = static_cast<int>(t.seconds / 60 % 60);
    dt.second = static_cast<int>(t.seconds % 60);
    return dt;
}

std::optional<double> parse_date_time(std::string_view date, std::string_view time) {
    CivilDateTime dt;
    if (!parse_date(trim(date), dt) || !parse_time(trim(time), dt))
        return std::nullopt;
    return make_instant(dt);
}

std::optional<double> parse_date_time(std::string_view text) {
    text = trim(text);
    const auto blank = text.find(' ');
    // Text with no blank is read as a date alone, at midnight.
    if (blank == std::string_view::npos) {
        CivilDateTime dt;
        if (!parse_date(text, dt))
            return std::nullopt;
        return make_instant(dt);
    }
    return parse_date_time(text.substr(0, blank), text.substr(blank + 1));
}

std::string format_date_time(double instant) {
    const CivilDateTime dt = civil_from_instant(instant);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", dt.day, dt.month, dt.year,
                  dt.hour, dt.minute, dt.second);
    return text;
}

std::string format_date(double instant) {
    // For a four-digit year, the first ten characters are exactly "dd/mm/yyyy".
    return format_date_time(instant).substr(0, 10);
}

} // namespace talvex
