/*
 * Maps punch types and record categories to the display texts held in a CalcTexts, and fills those
 * texts from a key lookup through the kKeys table. The accessors return the matching member, or
 * the shared kNoText when no member applies.
 */
#include "calc_texts.h"

#include <array>
#include <utility>

namespace kelvork::engine {

namespace {

// Every text with its key, in one list for FromLookup.
using Member = std::string CalcTexts::*;
// Each key is paired with a pointer to the member it fills, so FromLookup walks this table; a
// member missing here keeps its default.
constexpr std::array<std::pair<const char*, Member>, 15> kKeys = {{
    {"CheckType1", &CalcTexts::CheckType1},
    {"CheckType2", &CalcTexts::CheckType2},
    {"CheckType3", &CalcTexts::CheckType3},
    {"CheckType4", &CalcTexts::CheckType4},
    {"CheckType5", &CalcTexts::CheckType5},
    {"CheckType6", &CalcTexts::CheckType6},
    {"DisposeRecord", &CalcTexts::DisposeRecord},
    {"RecordErrorType1", &CalcTexts::RecordErrorType1},
    {"RecordErrorType2", &CalcTexts::RecordErrorType2},
    {"RecordErrorType3", &CalcTexts::RecordErrorType3},
    {"RecordErrorType4", &CalcTexts::RecordErrorType4},
    {"RecordErrorType5", &CalcTexts::RecordErrorType5},
    {"Beaway", &CalcTexts::Beaway},
    {"RecordAbnor1", &CalcTexts::RecordAbnor1},
    {"RecordAbnor2", &CalcTexts::RecordAbnor2},
}};

// A static object, so the references returned to it stay valid for the whole program.
const std::string kNoText;

} // namespace

const std::string& CalcTexts::TypeText(PunchType type) const
{
    switch (type) {
    case PunchType::CheckIn:
        return CheckType1;
    case PunchType::CheckOut:
        return CheckType2;
    case PunchType::OvertimeIn:
        return CheckType3;
    case PunchType::OvertimeOut:
        return CheckType4;
    case PunchType::GoingOut:
        return CheckType5;
    case PunchType::Back:
        return CheckType6;
    case PunchType::Other:
        // Other has no text member and falls through to kNoText.
        break;
    }
    return kNoText;
}

std::string CalcTexts::TypeText(std::string_view code) const
{
    const PunchType type = PunchTypeOf(code);
    // Returns by value because a code that PunchTypeOf classifies as Other is shown as the code
    // itself.
    return type == PunchType::Other ? std::string(code) : TypeText(type);
}

const std::string& CalcTexts::CategoryText(RecordCategory category) const
{
    switch (category) {
    case RecordCategory::Normal:
        return RecordErrorType1;
    case RecordCategory::Duplicate:
        return RecordErrorType2;
    case RecordCategory::Invalid:
        return RecordErrorType3;
    case RecordCategory::WrongType:
        return RecordErrorType4;
    case RecordCategory::ByHand:
        return RecordErrorType5;
    }
    // Reached for a category value that the switch does not list.
    return kNoText;
}

CalcTexts CalcTexts::FromLookup(const Lookup& lookup)
{
    CalcTexts texts;
    for (const auto& [key, member] : kKeys)
        texts.*member = lookup(key, texts.*member);
    return texts;
}

} // namespace kelvork::engine
