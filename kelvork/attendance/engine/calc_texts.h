#pragma once
// The texts the calculation writes into its output fields (`Utypename`, `Disposeplan`,
// `Errorshow`, `Abnorshow`, `Memo`): language-file keys of section "Resource", with the built-in
// texts as defaults. They are output only: the run decides by the codes of coded_values.h, so a
// language file that gives two of them the same text changes no figure and no mark.

#include <functional>
#include <string>
#include <string_view>

#include "coded_values.h"

namespace kelvork::engine {

struct CalcTexts {
    std::string CheckType1 = "上班签到"; // I
    std::string CheckType2 = "下班签退"; // O
    std::string CheckType3 = "加班到";   // i
    std::string CheckType4 = "加班退";   // o
    std::string CheckType5 = "外出";     // 0
    std::string CheckType6 = "外出回";   // 1
    std::string DisposeRecord = "删除";
    std::string RecordErrorType1 = "正常记录"; // normal
    std::string RecordErrorType2 = "重复记录"; // duplicate (a filter category only)
    std::string RecordErrorType3 = "无效记录"; // invalid
    std::string RecordErrorType4 = "状态错误"; // wrong type
    std::string RecordErrorType5 = "手工处理"; // handling chosen by hand
    std::string Beaway = "公出";               // business trip
    std::string RecordAbnor1 = "自由加班";     // free overtime
    std::string RecordAbnor2 = "外出";         // going out

    // The text of one of the six punch types; empty for Other.
    const std::string& TypeText(PunchType type) const;
    // The text of a stored punch type; any other code is its own text.
    std::string TypeText(std::string_view code) const;
    // RecordErrorType1 ... RecordErrorType5.
    const std::string& CategoryText(RecordCategory category) const;

    // The texts through `lookup(key, builtInText)`, as a language file's section "Resource" gives
    // them (the caller decides what a missing or empty key gives).
    using Lookup = std::function<std::string(std::string_view key, std::string_view builtInText)>;
    static CalcTexts FromLookup(const Lookup& lookup);
};

} // namespace kelvork::engine
