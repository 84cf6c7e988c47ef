/*
 * Parses time text and works out window defaults, credited minutes, cycle length and the placing
 * of periods, all on plain integers with no shared state. Only placePeriod changes an argument:
 * the cycle it is given by reference.
 */
#include "shift_rules.h"

#include <algorithm>
#include <cctype>

namespace kelvork::shifts {

namespace {

// Only the space character is trimmed; a tab stays in and makes the number unreadable.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// A number of one or two digits, nothing else.
std::optional<int> smallNumber(std::string_view s)
{
    s = trimmed(s);
    // More than two characters, such as '008', is refused before any digit is read.
    if (s.empty() || s.size() > 2)
        return std::nullopt;
    int n = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

std::optional<int> minutesOfDay(std::string_view text)
{
    const auto colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto hours = smallNumber(text.substr(0, colon));
    const std::string_view minutePart = trimmed(text.substr(colon + 1));
    // The minute part must be exactly two characters after trimming, so '12:5' is refused even
    // though a one-digit hour is accepted.
    const auto minutes = minutePart.size() == 2 ? smallNumber(minutePart) : std::nullopt;
    if (!hours || !minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    return *hours * 60 + *minutes;
}

int shiftedTimeOfDay(int minutes, int offset)
{
    // The second modulo handles a negative sum, because % keeps the sign of the dividend: 10 - 30
    // = -20, -20 % 1440 = -20, and -20 + 1440 = 1420, which is 23:40.
    return ((minutes + offset) % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay;
}

int creditedMinutes(int in, int out)
{
    // 22:00 to 06:00 gives 360 - 1320 + 1440 = 480 minutes.
    return out > in ? out - in : out - in + kMinutesPerDay;
}

int cycleDayCount(int cycles, CycleUnit unit)
{
    switch (unit) {
    case CycleUnit::Day:
        return cycles;
    case CycleUnit::Week:
        return cycles * 7;
    case CycleUnit::Month:
        return cycles * 31;
    }
    return cycles;
}

std::vector<int> placePeriod(std::vector<CycleDay>& cycle, int timeid, const std::vector<int>& days)
{
    std::vector<int> alreadyThere;
    for (int day : days) {
        if (day < 0 || day >= int(cycle.size()))
            continue;
        CycleDay& places = cycle[std::size_t(day)];
        // The whole day is looked at, not only the places before the first gap: a gap left by a
        // removed period must not let the same period onto the day twice.
        if (std::find(places.begin(), places.end(), timeid) != places.end()) {
            alreadyThere.push_back(day);
            continue;
        }
        // A day with no 0 place is left unchanged and, since it is not added to alreadyThere, it
        // is not reported.
        if (const auto empty = std::find(places.begin(), places.end(), 0); empty != places.end())
            *empty = timeid;
    }
    return alreadyThere;
}

} // namespace kelvork::shifts
