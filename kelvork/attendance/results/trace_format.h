#pragma once
// A calculation trace (calc_trace.h) written out: as readable text, one block per date and period
// in the words of TraceTexts, or as JSON with the trace's codes as names (the same content, for
// programs). Numbers are written in their shortest form, freed of floating-point noise.

#include <ostream>
#include <string_view>

#include "calc_trace.h"
#include "trace_texts.h"

namespace kelvork::results {

// The MemStat field a figure is added to ("Latetime").
std::string_view FigureName(engine::TraceFigure figure);

// The trace as text. Blocks in date order; within a date, a holiday's rest first, then its periods
// (plan, selection, windows and rules, punches, figures, leaves), then punches given to no period,
// then figures of no single period.
void WriteTraceText(const engine::CalcTrace& trace, const TraceTexts& texts, std::ostream& out);

// The trace as one JSON object: {"userid", "periods": [...], "unplaced": [...], "otherFigures": [...],
// "restDays": [...]}.
void WriteTraceJson(const engine::CalcTrace& trace, std::ostream& out);

} // namespace kelvork::results
