// The wording of a run in progress.
#include "run_texts.h"

#include <gtest/gtest.h>

namespace kelvork::results {
namespace {

TEST(RunTexts, ProgressLineNamesTheEmployee)
{
    EXPECT_EQ(RunTexts {}.ProgressText("Ann", "7"), "正在审核员工 Ann(7) 的考勤数据……");
    RunTexts plain;
    plain.CheckRecordProcess2 = "Checking";
    EXPECT_EQ(plain.ProgressText("Ann", "7"), "Checking");
}

} // namespace
} // namespace kelvork::results
