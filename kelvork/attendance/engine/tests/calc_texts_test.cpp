// The texts of the coded values, as the built-in defaults and as a language file gives them.
#include "calc_texts.h"

#include <gtest/gtest.h>

#include <map>

namespace kelvork::engine {
namespace {

// An unknown code such as "X" comes back unchanged, and an empty code gives an empty text.
TEST(CalcTexts, TypeTextOfStoredTypes)
{
    const CalcTexts t;
    EXPECT_EQ(t.TypeText("I"), "上班签到");
    EXPECT_EQ(t.TypeText("1"), "外出回");
    EXPECT_EQ(t.TypeText("X"), "X");
    EXPECT_EQ(t.TypeText(""), "");
}

TEST(CalcTexts, FromALanguageFileWithBuiltInTextsForWhatItLacks)
{
    // The lookup returns the file's text where the key exists and the built-in text otherwise.
    // CheckType2 and Beaway take the file's texts, while check-in and the by-hand category keep
    // their defaults.
    const std::map<std::string, std::string, std::less<>> file = {{"CheckType2", "Check-out"},
                                                                  {"Beaway", "Trip"}};
    const CalcTexts t = CalcTexts::FromLookup([&](std::string_view key, std::string_view builtIn) {
        const auto it = file.find(key);
        return it == file.end() ? std::string(builtIn) : it->second;
    });
    EXPECT_EQ(t.TypeText(PunchType::CheckOut), "Check-out");
    EXPECT_EQ(t.Beaway, "Trip");
    EXPECT_EQ(t.TypeText(PunchType::CheckIn), "上班签到");
    EXPECT_EQ(t.CategoryText(RecordCategory::ByHand), "手工处理");
}

} // namespace
} // namespace kelvork::engine
