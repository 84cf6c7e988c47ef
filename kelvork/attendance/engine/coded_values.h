#pragma once
// The coded values of the calculation. The run decides by these codes only; the texts that show
// them (calc_texts.h) are output and may be anything a language file gives, even two alike.

#include <cstdint>
#include <string_view>

namespace kelvork::engine {

// `AbnorFlag`: result of a period.
enum AbnorFlagValue : int {
    AbnorFreeIncomplete = -1, // floating period without a complete punch pair
    AbnorNormal = 0,
    AbnorLate = 1,
    AbnorEarly = 2,
    AbnorAbsent = 3,
    AbnorNoIn = 4,
    AbnorNoOut = 5,
};

// `MaxFlag`: selection state of a planned period.
enum MaxFlagValue : int {
    MaxNotChosen = 0,
    MaxChosenByPunches = 1,
    MaxEvaluated = 2,
};

// A stored punch type ("I", "O", "i", "o", "0", "1"); Other for any other code.
enum class PunchType : std::uint8_t {
    CheckIn,
    CheckOut,
    OvertimeIn,
    OvertimeOut,
    GoingOut,
    Back,
    Other,
};

// The stored punch types, in the order of PunchType.
inline constexpr std::string_view kPunchTypeCodes = "IOio01";

// The type of a stored code (exactly one of the six characters, case-sensitive), else Other.
constexpr PunchType PunchTypeOf(std::string_view code)
{
    if (code.size() != 1)
        return PunchType::Other;
    const std::size_t at = kPunchTypeCodes.find(code[0]);
    return at == std::string_view::npos ? PunchType::Other : static_cast<PunchType>(at);
}

// The stored code of one of the six types; empty for Other.
constexpr std::string_view PunchTypeCode(PunchType type)
{
    const auto at = static_cast<std::size_t>(type);
    return at < kPunchTypeCodes.size() ? kPunchTypeCodes.substr(at, 1) : std::string_view();
}

// The category of a listed punch (shown as `Errorshow`).
enum class RecordCategory : std::uint8_t {
    Normal,
    Duplicate, // a category of the punch grid's filter; the calculation does not assign it
    Invalid,
    WrongType,
    ByHand, // handling chosen by hand on the punch grid
};

// The proposed handling of a listed punch (shown as `Disposeplan`).
enum class PunchHandling : std::uint8_t {
    None,
    Delete, // delete the punch
    Retype, // store it with another type (the row's RetypeTo)
};

} // namespace kelvork::engine
