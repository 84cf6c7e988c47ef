#pragma once
// The category filters of the result screen's grids: the check items of the punch grid and of the
// period grid, each as the filter expression the grid shows and the predicate it stands for. The
// punch grid's expression names the category texts; the predicate goes by the category codes, so
// two categories a language file gives the same text are still told apart.

#include <string>
#include <vector>

#include "calc_texts.h"
#include "working_tables.h"

namespace kelvork::results {

// The five check items of the punch grid: normal, duplicate, invalid, wrong type, by hand.
struct RecordCategories {
    bool normal = true;
    bool duplicate = true;
    bool invalid = true;
    bool wrongType = true;
    bool byHand = true;
};

class RecordCategoryFilter {
public:
    RecordCategoryFilter(const RecordCategories& categories, const engine::CalcTexts& texts);
    // "Errorshow='...' or Errorshow='...'"; "Errorshow='Null'" when none is set; empty when all are.
    const std::string& Expression() const { return expression_; }
    bool Accepts(const engine::MemRecordRow& row) const;

private:
    std::string expression_;
    bool all_ = false;
    std::vector<engine::RecordCategory> accepted_;
};

// The eight check items of the period grid.
struct PeriodCategories {
    bool normal = true;
    bool late = true;
    bool early = true;
    bool absent = true;
    bool noIn = true;
    bool noOut = true;
    bool overtimePeriods = true;
    bool floatingPeriods = true;
};

class PeriodCategoryFilter {
public:
    explicit PeriodCategoryFilter(const PeriodCategories& categories);
    // Built from the first six items joined by " or ", then narrowed by the overtime and the
    // floating items ("(E) and IsOverTime=True" ...); empty when all eight are set.
    const std::string& Expression() const { return expression_; }
    bool Accepts(const engine::PeriodFields& row) const;

private:
    PeriodCategories categories_;
    std::string expression_;
    bool all_ = false;
    bool anyOfSix_ = false;
};

} // namespace kelvork::results
