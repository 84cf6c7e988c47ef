#pragma once
// The columns of the four result grids over the working tables of a run, with their built-in
// captions, widths and cell colours. `tables` and `texts` must outlive the columns.

#include "calc_texts.h"
#include "result_model.h"
#include "working_tables.h"

#include <vector>

namespace kelvork::check {

std::vector<ResultColumn> recordColumns(const engine::WorkingTables& tables); // DB_Rec over MemRecord2
std::vector<ResultColumn> periodColumns(const engine::WorkingTables& tables); // DB_Class over MemUClass
std::vector<ResultColumn> abnorColumns(const engine::WorkingTables& tables,
                                       const engine::CalcTexts& texts); // DB_abnor over MemAbnor
// DB_Count over MemStat: every field of its current definition, Lsh first (the leave classes
// included); captions are the field names.
std::vector<ResultColumn> statColumns(const engine::WorkingTables& tables);

// The keys of the totals captions: "DB_CountColumn" + n for the fixed fields 1 ... 18, 19 for the
// second-to-last and 20 for the last column; 0 for Lsh and the leave-class columns (their field
// names are their captions).
int statCaptionKey(int column, int columnCount);

} // namespace kelvork::check
