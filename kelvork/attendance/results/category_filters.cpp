/*
 * Turns the result screen's check items into two things that must agree: a filter expression text
 * for the grid and a predicate that keeps the same rows. RecordCategoryFilter joins one
 * "Errorshow=" term per chosen category, but Accepts compares category codes. PeriodCategoryFilter
 * joins the first six items with "or", then requires the overtime and floating flags to equal
 * their items. When every item is set, both filters leave the expression empty and accept every
 * row. Only the period filter keeps a copy of its items; the texts are read only while the record
 * filter is built.
 */
#include "category_filters.h"

#include <algorithm>
#include <utility>

namespace kelvork::results {

using engine::RecordCategory;

RecordCategoryFilter::RecordCategoryFilter(const RecordCategories& c, const engine::CalcTexts& texts)
{
    // Terms follow this check-item order. For example, duplicate, wrong type and by hand give
    // their three texts in that order.
    const std::pair<bool, RecordCategory> items[] = {{c.normal, RecordCategory::Normal},
                                                     {c.duplicate, RecordCategory::Duplicate},
                                                     {c.invalid, RecordCategory::Invalid},
                                                     {c.wrongType, RecordCategory::WrongType},
                                                     {c.byHand, RecordCategory::ByHand}};
    // With all five set, expression_ stays empty and accepted_ stays empty, so Accepts must answer
    // from all_ alone.
    all_ = c.normal && c.duplicate && c.invalid && c.wrongType && c.byHand;
    if (all_)
        return;
    for (const auto& [set, category] : items) {
        if (!set)
            continue;
        expression_ += expression_.empty() ? "Errorshow='" : " or Errorshow='";
        // The term uses the category's text so it matches the grid's Errorshow column. accepted_
        // keeps the code, which is what Accepts tests.
        expression_ += texts.CategoryText(category) + "'";
        accepted_.push_back(category);
    }
    // Nothing chosen: the grid looks for the literal text "Null", which no category has.
    if (accepted_.empty())
        expression_ = "Errorshow='Null'";
}

bool RecordCategoryFilter::Accepts(const engine::MemRecordRow& row) const
{
    if (all_)
        return true;
    // A linear search over at most five codes. With nothing chosen accepted_ is empty, so every
    // row is refused, as the "Null" expression does.
    return std::find(accepted_.begin(), accepted_.end(), row.Category) != accepted_.end();
}

PeriodCategoryFilter::PeriodCategoryFilter(const PeriodCategories& c)
    : categories_(c)
{
    // The items are copied into categories_ because Accepts re-tests each one per row.
    all_ = c.normal && c.late && c.early && c.absent && c.noIn && c.noOut && c.overtimePeriods &&
        c.floatingPeriods;
    if (all_)
        return;
    const std::pair<bool, const char*> six[] = {{c.normal, "AbnorFlag=0"}, {c.late, "TLate > ''"},
                                                {c.early, "TEarly > ''"},  {c.absent, "IsNowork=True"},
                                                {c.noIn, "IsNoin=True"},   {c.noOut, "IsNoout=True"}};
    for (const auto& [set, term] : six) {
        if (!set)
            continue;
        if (!expression_.empty())
            expression_ += " or ";
        expression_ += term;
    }
    // This must be read before expression_ is rewritten with the overtime and floating terms,
    // which make it non-empty in every case.
    anyOfSix_ = !expression_.empty();
    const std::string overtime = c.overtimePeriods ? "IsOverTime=True" : "IsOverTime=False";
    // The last two items never widen the choice: an unchecked item demands the flag be false. With
    // all eight cleared the result is "(IsOverTime=False) and IsFreeTime=False", which keeps every
    // ordinary period.
    expression_ = expression_.empty() ? overtime : "(" + expression_ + ") and " + overtime;
    const std::string floating = c.floatingPeriods ? "IsFreeTime=True" : "IsFreeTime=False";
    expression_ = "(" + expression_ + ") and " + floating;
}

bool PeriodCategoryFilter::Accepts(const engine::PeriodFields& row) const
{
    if (all_)
        return true;
    const PeriodCategories& c = categories_;
    if (anyOfSix_) {
        // Mirrors the expression's terms. A late or early time counts when its text is non-empty,
        // as "> ''" does.
        const bool any = (c.normal && row.AbnorFlag == engine::AbnorNormal) ||
            (c.late && !row.TLate.empty()) || (c.early && !row.TEarly.empty()) ||
            (c.absent && row.IsNowork) || (c.noIn && row.IsNoIn) || (c.noOut && row.IsNoOut);
        if (!any)
            return false;
    }
    // Applied even when none of the six was set, so the two flags alone decide then.
    return row.IsOverTime == c.overtimePeriods && row.IsFreeTime == c.floatingPeriods;
}

} // namespace kelvork::results
