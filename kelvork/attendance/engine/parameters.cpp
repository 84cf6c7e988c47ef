/*
 * Supplies the fixed item keys, builds a default item set from them, and answers two lookups over
 * the parameters: the unit caption of an item and a leave class by its id.
 */
#include "parameters.h"

namespace kelvork::engine {

const std::array<const char*, StatItemCount> kStatItemNames = {
    "Normal", "Late", "Early", "BLeave", "Leave", "Absent", "Out", "Overtime", "FreeOT"};

TStatItems DefaultStatItems()
{
    TStatItems items;
    for (std::size_t i = 0; i < StatItemCount; ++i)
        items[i].Itemname = kStatItemNames[i];
    return items;
}

const std::string& UnitCaption(const TStatItem& item, const TSyshint& hint)
{
    // The caption is returned by reference, so the empty text for a Units value outside 0..2 must
    // outlive the call.
    static const std::string none;
    if (item.Istimes)
        return hint.Times;
    switch (item.Units) {
    case UnitMinutes:
        return hint.Minute;
    case UnitHours:
        return hint.Hour;
    case UnitWorkdays:
        return hint.Day;
    default:
        return none;
    }
}

const TLeaveClass* FindLeaveClass(const AttendanceParameters& params, int classid)
{
    // The first class in table order wins when two share an id.
    for (const TLeaveClass& c : params.leaveClasses)
        if (c.Classid == classid)
            return &c;
    return nullptr;
}

} // namespace kelvork::engine
