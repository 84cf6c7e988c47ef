// The result grids' category filters: the expression each grid shows and the rows it keeps.
#include "category_filters.h"

#include <gtest/gtest.h>

namespace kelvork::results {
namespace {

using namespace kelvork::engine;

// Each sample row carries both a category code and that code's default text, so the expression and
// Accepts are tested against consistent rows.
TEST(CategoryFilters, PunchGrid)
{
    const CalcTexts texts;
    auto rowWith = [&](RecordCategory category) {
        MemRecordRow r;
        r.Category = category;
        r.Errorshow = texts.CategoryText(category);
        return r;
    };
    const RecordCategory every[] = {RecordCategory::Normal, RecordCategory::Duplicate,
                                    RecordCategory::Invalid, RecordCategory::WrongType,
                                    RecordCategory::ByHand};
    // {} leaves all five items at their default of true, so the expression is empty and every
    // category passes.
    RecordCategoryFilter all({}, texts);
    EXPECT_EQ(all.Expression(), "");
    for (RecordCategory c : every)
        EXPECT_TRUE(all.Accepts(rowWith(c)));

    // With every item cleared, the expression names "Null" and Accepts refuses all five
    // categories.
    RecordCategoryFilter none({false, false, false, false, false}, texts);
    EXPECT_EQ(none.Expression(), "Errorshow='Null'");
    for (RecordCategory c : every)
        EXPECT_FALSE(none.Accepts(rowWith(c)));

    // Duplicate, wrong type and by hand are set. Their terms appear in check-item order, using the
    // default CalcTexts wording.
    RecordCategoryFilter some({false, true, false, true, true}, texts);
    EXPECT_EQ(some.Expression(), "Errorshow='重复记录' or Errorshow='状态错误' or Errorshow='手工处理'");
    EXPECT_TRUE(some.Accepts(rowWith(RecordCategory::WrongType)));
    EXPECT_FALSE(some.Accepts(rowWith(RecordCategory::Normal)));
}

// Invalid is given normal's text, so the two rows below have equal Errorshow and differ only in
// Category. Accepts must still refuse the invalid one.
TEST(CategoryFilters, PunchGridKeepsCategoriesApartThatShareAText)
{
    CalcTexts texts;
    texts.RecordErrorType3 = texts.RecordErrorType1; // a language file calls invalid punches normal
    RecordCategoryFilter normalOnly({true, false, false, false, false}, texts);
    MemRecordRow invalid;
    invalid.Category = RecordCategory::Invalid;
    invalid.Errorshow = texts.RecordErrorType3;
    MemRecordRow normal;
    normal.Errorshow = texts.RecordErrorType1;
    EXPECT_TRUE(normalOnly.Accepts(normal));
    EXPECT_FALSE(normalOnly.Accepts(invalid));
}

// Five sample periods: plain, late (TLate text and AbnorLate), absent, overtime, and floating
// overtime (AbnorFreeIncomplete). Every case is checked against all five.
TEST(CategoryFilters, PeriodGrid)
{
    PeriodFields normal;
    PeriodFields late;
    late.TLate = "00:05:30";
    late.AbnorFlag = AbnorLate;
    PeriodFields absent;
    absent.IsNowork = true;
    absent.AbnorFlag = AbnorAbsent;
    PeriodFields overtime;
    overtime.IsOverTime = true;
    PeriodFields floatingOvertime;
    floatingOvertime.IsOverTime = true;
    floatingOvertime.IsFreeTime = true;
    floatingOvertime.AbnorFlag = AbnorFreeIncomplete;

    // Each case gives the eight items, the expected expression, and the expected Accepts result
    // for each sample in the order declared above. Take the case with late and absent set,
    // overtime set and floating clear. The late sample is refused because it is not overtime. The
    // overtime sample is refused because it has no TLate and is not absent.
    struct Case {
        PeriodCategories categories;
        const char* expression;
        bool normal, late, absent, overtime, floatingOvertime;
    } cases[] = {
        {{}, "", true, true, true, true, true},
        // Only "late" unchecked: the overtime and floating items, both checked, narrow the rest to
        // periods that are overtime and floating periods at once.
        {{true, false, true, true, true, true, true, true},
         "((AbnorFlag=0 or TEarly > '' or IsNowork=True or IsNoin=True or IsNoout=True) and IsOverTime=True) "
         "and "
         "IsFreeTime=True",
         false,
         false,
         false,
         false,
         false},
        {{true, true, true, true, true, true, false, false},
         "((AbnorFlag=0 or TLate > '' or TEarly > '' or IsNowork=True or IsNoin=True or IsNoout=True) and "
         "IsOverTime=False) and IsFreeTime=False",
         true,
         true,
         true,
         false,
         false},
        // The first six cleared, both last set: floating overtime periods only.
        {{false, false, false, false, false, false, true, true},
         "(IsOverTime=True) and IsFreeTime=True",
         false,
         false,
         false,
         false,
         true},
        {{false, true, false, true, false, false, true, false},
         "((TLate > '' or IsNowork=True) and IsOverTime=True) and IsFreeTime=False",
         false,
         false,
         false,
         false,
         false},
        {{false, false, false, false, false, false, false, false},
         "(IsOverTime=False) and IsFreeTime=False",
         true,
         true,
         true,
         false,
         false},
    };
    // A fresh filter per case. The expression is streamed on failure so the failing case can be
    // identified.
    for (const Case& c : cases) {
        PeriodCategoryFilter f(c.categories);
        EXPECT_EQ(f.Expression(), c.expression);
        EXPECT_EQ(f.Accepts(normal), c.normal) << c.expression;
        EXPECT_EQ(f.Accepts(late), c.late) << c.expression;
        EXPECT_EQ(f.Accepts(absent), c.absent) << c.expression;
        EXPECT_EQ(f.Accepts(overtime), c.overtime) << c.expression;
        EXPECT_EQ(f.Accepts(floatingOvertime), c.floatingOvertime) << c.expression;
    }
}

} // namespace
} // namespace kelvork::results
