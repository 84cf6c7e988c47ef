/*
 * Fills one employee's CalcTrace from the working tables as the calculation proceeds. It records
 * which periods the punches chose, which periods were evaluated and why, each period's punch times
 * and judgement, and each punch's final fate. Rows reach their periods through TraceIndex, and
 * punches reach them through the match notes. NotePunchFates consumes and clears matchNotes, so
 * PeriodOfListed finds nothing after it.
 */
#include "calc_trace.h"

#include "working_tables.h"

namespace kelvork::engine {

PeriodTrace* CalcTrace::PeriodOfListed(std::size_t row)
{
    // The first note naming the row decides; a note with period -1 yields null through Period.
    for (const MatchNote& note : matchNotes)
        if (note.listedRow == row)
            return Period(note.period);
    return nullptr;
}

void NoteChoiceByPunches(const std::vector<MemTabRow>& memTab, CalcTrace& trace)
{
    for (const MemTabRow& row : memTab) {
        // Must run while MaxFlag still shows the punches' choice, before the selection rewrites
        // it.
        if (PeriodTrace* t = trace.Period(row.TraceIndex); t != nullptr && row.MaxFlag == MaxChosenByPunches)
            t->selection = SelectionReason::ChosenByPunches;
    }
}

void NoteSelection(const std::vector<MemTabRow>& memTab, CalcTrace& trace)
{
    for (const MemTabRow& row : memTab) {
        PeriodTrace* t = trace.Period(row.TraceIndex);
        if (t == nullptr)
            continue;
        t->evaluated = row.MaxFlag == MaxEvaluated;
        // A non-automatic cycle overrides any reason. Otherwise ChosenByPunches is kept, and any
        // other period becomes LastOfDate when evaluated or NotChosen when not.
        if (!row.AutoClass)
            t->selection = SelectionReason::NotAutomatic;
        else if (t->selection != SelectionReason::ChosenByPunches)
            t->selection = t->evaluated ? SelectionReason::LastOfDate : SelectionReason::NotChosen;
    }
}

void NoteResults(const std::vector<MemTabRow>& memTab, CalcTrace& trace)
{
    for (const MemTabRow& row : memTab) {
        PeriodTrace* t = trace.Period(row.TraceIndex);
        if (t == nullptr)
            continue;
        // Each call overwrites the texts, so repeating it after a later step is harmless.
        t->actualIn = row.AOntime.str();
        t->actualOut = row.AOfftime.str();
        t->tLate = row.TLate.str();
        t->tEarly = row.TEarly.str();
        t->tAdd = row.TAdd.str();
        t->memo = row.Memo.str();
        t->abnorFlag = row.AbnorFlag;
    }
}

namespace {

// The fate of a listed punch as the whole matching and the going-out pairs left it.
PunchFate FinalFate(PunchFate step, const MemRecordRow& row)
{
    const bool kept = row.Handling != PunchHandling::Delete;
    const std::string_view role = row.Utype.view();
    // The stored type outranks the matching step. Going out ("0") and free overtime from ("i")
    // need the punch kept; a deleted "0" keeps its step.
    if (role == "0" && kept)
        return PunchFate::GoingOut;
    if (role == "1")
        return PunchFate::Back;
    if (role == "i" && kept)
        return PunchFate::FreeOvertimeFrom;
    if (role == "o")
        return PunchFate::FreeOvertimeTo;
    // A check-in or check-out later marked Invalid was replaced by another punch.
    if ((step == PunchFate::CheckIn || step == PunchFate::CheckOut) &&
        row.Category == RecordCategory::Invalid)
        return PunchFate::Superseded;
    return step;
}

} // namespace

void NotePunchFates(const std::vector<MemRecordRow>& memRecord, CalcTrace& trace)
{
    for (const CalcTrace::MatchNote& note : trace.matchNotes) {
        PunchTrace p;
        p.time = note.time;
        p.type = note.type;
        p.confirmed = note.confirmed;
        p.fate = note.step;
        // Unlisted notes keep the matching step and the default category and handling.
        if (note.listedRow != CalcTrace::kNotListed && note.listedRow < memRecord.size()) {
            const MemRecordRow& row = memRecord[note.listedRow];
            p.fate = FinalFate(note.step, row);
            p.category = row.Category;
            p.handling = row.Handling;
            p.retypeTo = row.RetypeTo;
        }
        PeriodTrace* period = trace.Period(note.period);
        (period != nullptr ? period->punches : trace.unplaced).push_back(std::move(p));
    }
    trace.matchNotes.clear();
}

} // namespace kelvork::engine
