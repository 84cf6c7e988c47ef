/*
 * Puts the employee into the first %s of the progress line; a text without %s comes back
 * unchanged.
 */
#include "run_texts.h"

namespace kelvork::results {

std::string RunTexts::ProgressText(const std::string& name, const std::string& userid) const
{
    std::string text = CheckRecordProcess2;
    const auto at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name + "(" + userid + ")");
    return text;
}

} // namespace kelvork::results
