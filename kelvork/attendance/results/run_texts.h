#pragma once
// The wording a calculation run shows while it works and when it finds nobody: the progress
// window's caption and lines, and the message for an empty choice (language-file keys of section
// "Resource"; defaults are the built-in texts). The result screen and kelvork-calc show them; the
// calculation itself only reports the employee it is at and the outcome.

#include <string>

namespace kelvork::results {

struct RunTexts {
    std::string CheckRecordCaption = "系统进程：考勤数据审核";
    std::string CheckRecordProcess1 = "正在审核员工考勤数据，请稍等……";
    std::string CheckRecordProcess2 = "正在审核员工 %s 的考勤数据……";
    std::string CheckRecordProcess3 = "审核员工考勤数据完成！ ";
    std::string NoUser = "选择的部门没有员工，请重新选择！";

    // CheckRecordProcess2 with its %s replaced by the employee's name + "(" + number + ")".
    std::string ProgressText(const std::string& name, const std::string& userid) const;
};

} // namespace kelvork::results
