/*
 * Converts between calendar dates, day numbers, moments and their fixed-width texts. Parsing uses
 * small cursor readers (ReadNumber, Expect) that advance a shared position, and ReadDate and
 * ReadClock are built on them. ParseMoment tries the fixed-position ParseCanonicalMoment first and
 * falls back to those readers. Formatting runs the other way: CivilFromDay splits a day number,
 * and PutDate and Put2 write digits straight into a buffer. The string-returning functions size a
 * string and fill it through these same writers, and durations go through HoursText after their
 * magnitude is taken.
 */
#include "date_time.h"

#include <cmath>
#include <cstdio>

namespace kelvork::engine {

namespace {

// Reads 1..maxDigits decimal digits at text[pos]; advances pos. nullopt when there is no digit.
std::optional<int> ReadNumber(std::string_view text, std::size_t& pos, std::size_t minDigits,
                              std::size_t maxDigits)
{
    // Digits are taken only while fewer than maxDigits are read, so a longer run is left for the
    // caller's next check; callers pass at most 9, which keeps value within int.
    std::size_t start = pos;
    int value = 0;
    while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    if (pos - start < minDigits)
        return std::nullopt;
    return value;
}

bool Expect(std::string_view text, std::size_t& pos, char c)
{
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

// "HH:mm[:ss[.fff]]" from pos to the end of the text.
std::optional<int> ReadClock(std::string_view text, std::size_t pos)
{
    // Hours take one or two digits, minutes and seconds exactly two, and a fraction of up to nine
    // digits is consumed and dropped; "7:05:30.25" gives 7*3600 + 5*60 + 30 = 25530.
    auto h = ReadNumber(text, pos, 1, 2);
    if (!h || !Expect(text, pos, ':'))
        return std::nullopt;
    auto m = ReadNumber(text, pos, 2, 2);
    if (!m)
        return std::nullopt;
    int s = 0;
    if (Expect(text, pos, ':')) {
        auto sec = ReadNumber(text, pos, 2, 2);
        if (!sec)
            return std::nullopt;
        s = *sec;
        if (Expect(text, pos, '.')) {
            if (!ReadNumber(text, pos, 1, 9))
                return std::nullopt;
        }
    }
    // Any text left after the clock rejects the whole text, since pos must reach the end.
    if (pos != text.size() || *h > 23 || *m > 59 || s > 59)
        return std::nullopt;
    return *h * 3600 + *m * 60 + s;
}

// "yyyy-m-d" at the start; pos is left after the day.
std::optional<DayNumber> ReadDate(std::string_view text, std::size_t& pos)
{
    // Only the year has a fixed width here, so "2024-3-5" passes; ParseDateText rules that form
    // out through its length and dash checks.
    auto y = ReadNumber(text, pos, 4, 4);
    if (!y || !Expect(text, pos, '-'))
        return std::nullopt;
    auto mo = ReadNumber(text, pos, 1, 2);
    if (!mo || !Expect(text, pos, '-'))
        return std::nullopt;
    auto d = ReadNumber(text, pos, 1, 2);
    if (!d || !IsValidDate(*y, *mo, *d))
        return std::nullopt;
    return DayFromCivil(*y, *mo, *d);
}

void Put2(char* out, int v)
{
    // Only the last two decimal digits of v are written, so 123 gives "23".
    out[0] = static_cast<char>('0' + v / 10 % 10);
    out[1] = static_cast<char>('0' + v % 10);
}

// Writes exactly ten characters into out with no terminator, so out needs room for at least ten.
void PutDate(char* out, DayNumber day)
{
    CivilDate c = CivilFromDay(day);
    int y = c.year;
    // A year outside 0..9999 is written as 0000, so the text stays ten characters long.
    if (y < 0 || y > 9999)
        y = 0;
    out[0] = static_cast<char>('0' + y / 1000);
    out[1] = static_cast<char>('0' + y / 100 % 10);
    out[2] = static_cast<char>('0' + y / 10 % 10);
    out[3] = static_cast<char>('0' + y % 10);
    out[4] = '-';
    Put2(out + 5, c.month);
    out[7] = '-';
    Put2(out + 8, c.day);
}

std::string HoursText(long long hours, int minutes, int seconds)
{
    char buf[32];
    // Hours are not limited to two digits, because LongDurationText passes 36 or more.
    std::snprintf(buf, sizeof buf, "%02lld:%02d:%02d", hours, minutes, seconds);
    return buf;
}

Moment WholeSeconds(double seconds)
{
    // Rounded to milliseconds, then whole seconds: the way a day fraction is shown as a time.
    double ms = std::nearbyint(std::fabs(seconds) * 1000.0);
    // The cast truncates toward zero, so 59.9994 s becomes 59999 ms and shows as 59 s.
    return static_cast<Moment>(ms / 1000.0);
}

} // namespace

DayNumber DayFromCivil(int year, int month, int day)
{
    // Howard Hinnant's days_from_civil.
    year -= month <= 2 ? 1 : 0;
    // The year is shifted to begin in March so that the leap day ends it, and era counts 400-year
    // cycles of 146097 days, floored for negative years. 719468 is the day count from 0000-03-01
    // to 1970-01-01. For 1970-01-01: year 1969, era 4, yoe 369, mp 10, doy 306, doe 135080, and
    // 4*146097 + 135080 - 719468 = 0.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(year - era * 400);
    const unsigned mp = static_cast<unsigned>(month + (month > 2 ? -3 : 9));
    const unsigned doy = (153 * mp + 2) / 5 + static_cast<unsigned>(day) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int>(doe) - 719468;
}

CivilDate CivilFromDay(DayNumber z)
{
    // This undoes DayFromCivil. Day 0 gives doe 135080, yoe 369, doy 306 and mp 10, which yields
    // day 1, month 1 and year 1969 + 1 = 1970.
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int y = static_cast<int>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return CivilDate {y + (m <= 2 ? 1 : 0), static_cast<int>(m), static_cast<int>(d)};
}

bool IsValidDate(int year, int month, int day)
{
    // Years 1..9999 only, matching the four-digit year of every text read and written here.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int last = kDays[month - 1];
    // Gregorian leap rule: 2000 and 2024 give February 29 days, and 1900 gives 28.
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        last = 29;
    return day <= last;
}

int WeekdayOf(DayNumber day)
{
    // 1970-01-01 was a Thursday (4).
    int w = (day + 4) % 7;
    // C++ % keeps the sign of the dividend, so day -5 gives -1, which is corrected to 6
    // (Saturday).
    return w < 0 ? w + 7 : w;
}

DayNumber DayOfMoment(Moment m)
{
    Moment d = m / kSecondsPerDay;
    // Division truncates toward zero, so a moment before 1970 with a remainder steps back one day:
    // -1 gives day -1, and SecondOfDay(-1) gives 86399.
    if (m % kSecondsPerDay < 0)
        --d;
    return static_cast<DayNumber>(d);
}

int SecondOfDay(Moment m)
{
    Moment s = m % kSecondsPerDay;
    return static_cast<int>(s < 0 ? s + kSecondsPerDay : s);
}

std::optional<DayNumber> ParseDateText(std::string_view text)
{
    // The length and dash positions force a two-digit month and day, which ReadDate alone would
    // not require.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    std::size_t pos = 0;
    auto d = ReadDate(text, pos);
    if (!d || pos != text.size())
        return std::nullopt;
    return d;
}

// Read by position: the common case, millions of times a run.
std::optional<Moment> ParseCanonicalMoment(std::string_view t)
{
    if (t.size() != 19 && t.size() != 16)
        return std::nullopt;
    // Subtracting '0' in unsigned makes any character below '0' wrap to a large value, so the
    // single > 9 test rejects every non-digit.
    auto digit = [&](std::size_t i) { return static_cast<unsigned>(t[i] - '0'); };
    auto digits = [&](std::size_t i, std::size_t n) {
        for (std::size_t k = i; k < i + n; ++k) {
            if (digit(k) > 9)
                return false;
        }
        return true;
    };
    if (t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':')
        return std::nullopt;
    if (!digits(0, 4) || !digits(5, 2) || !digits(8, 2) || !digits(11, 2) || !digits(14, 2))
        return std::nullopt;
    int sec = 0;
    // A 16-character text carries no seconds and stands for second 0 of its minute.
    if (t.size() == 19) {
        if (t[16] != ':' || !digits(17, 2))
            return std::nullopt;
        sec = static_cast<int>(digit(17) * 10 + digit(18));
    }
    const int y = static_cast<int>(digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3));
    const int mo = static_cast<int>(digit(5) * 10 + digit(6));
    const int d = static_cast<int>(digit(8) * 10 + digit(9));
    const int h = static_cast<int>(digit(11) * 10 + digit(12));
    const int mi = static_cast<int>(digit(14) * 10 + digit(15));
    if (!IsValidDate(y, mo, d) || h > 23 || mi > 59 || sec > 59)
        return std::nullopt;
    return MomentOf(DayFromCivil(y, mo, d), h * 3600 + mi * 60 + sec);
}

std::optional<Moment> ParseMoment(std::string_view text)
{
    // The fixed-position reader handles the usual database texts, and only other forms go through
    // the cursor readers.
    if (auto m = ParseCanonicalMoment(text))
        return m;
    std::size_t pos = 0;
    auto day = ReadDate(text, pos);
    if (!day)
        return std::nullopt;
    // A date on its own stands for its midnight.
    if (pos == text.size())
        return MomentOf(*day, 0);
    if (text[pos] != ' ' && text[pos] != 'T')
        return std::nullopt;
    // ReadClock must consume everything after the separator, so "2024-03-05T08:15:00.5" gives that
    // day's moment plus 29700.
    auto clock = ReadClock(text, pos + 1);
    if (!clock)
        return std::nullopt;
    return MomentOf(*day, *clock);
}

std::optional<int> ParseTimeOfDay(std::string_view text)
{
    // A blank or 'T' makes the text a full date-time, so "1899-12-30 08:00:00" gives 28800;
    // SecondOfDay handles the negative day number of 1899.
    std::size_t blank = text.find_first_of(" T");
    if (blank != std::string_view::npos) {
        auto m = ParseMoment(text);
        if (!m)
            return std::nullopt;
        return SecondOfDay(*m);
    }
    return ReadClock(text, 0);
}

std::string DateText(DayNumber day)
{
    std::string out(10, ' ');
    PutDate(out.data(), day);
    return out;
}

// Writes kClockTextSize characters with no terminator. Seconds are cut off, not rounded, so
// 08:15:59 gives "08:15".
void WriteClockText(char* out, DayNumber day, int secondOfDay)
{
    PutDate(out, day);
    out[10] = ' ';
    Put2(out + 11, secondOfDay / 3600);
    out[13] = ':';
    Put2(out + 14, secondOfDay / 60 % 60);
}

void WriteMomentText(char* out, Moment m)
{
    // Writes kMomentTextSize characters with no terminator. Date and second of day are both
    // floored, so moments before 1970 print as their real wall-clock time.
    PutDate(out, DayOfMoment(m));
    const int s = SecondOfDay(m);
    out[10] = ' ';
    Put2(out + 11, s / 3600);
    out[13] = ':';
    Put2(out + 14, s / 60 % 60);
    out[16] = ':';
    Put2(out + 17, s % 60);
}

std::string ClockText(DayNumber day, int secondOfDay)
{
    std::string out(kClockTextSize, ' ');
    WriteClockText(out.data(), day, secondOfDay);
    return out;
}

std::string MomentText(Moment m)
{
    std::string out(kMomentTextSize, ' ');
    WriteMomentText(out.data(), m);
    return out;
}

std::string TimeOfDayText(int secondOfDay)
{
    // The string starts as five colons so that position 2 keeps its colon. Hours wrap at 24, so
    // 90000 gives "01:00".
    std::string out(5, ':');
    Put2(out.data(), secondOfDay / 3600 % 24);
    Put2(out.data() + 3, secondOfDay / 60 % 60);
    return out;
}

std::string DurationText(Moment seconds)
{
    if (seconds < 0)
        seconds = -seconds;
    // Whole days are dropped, so 93600 s (26 hours) gives "02:00:00", where LongDurationText gives
    // "26:00:00".
    int s = static_cast<int>(seconds % kSecondsPerDay);
    return HoursText(s / 3600, s / 60 % 60, s % 60);
}

std::string LongDurationText(Moment seconds)
{
    if (seconds < 0)
        seconds = -seconds;
    return HoursText(seconds / 3600, static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
}

std::string FractionalDurationText(double seconds) { return DurationText(WholeSeconds(seconds)); }

std::string FractionalLongDurationText(double seconds) { return LongDurationText(WholeSeconds(seconds)); }

} // namespace kelvork::engine
