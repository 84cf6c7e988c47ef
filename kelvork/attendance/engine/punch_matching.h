#pragma once
// Matching the punches of one employee, in time order, to the employee's planned periods: each
// punch becomes the check-in or check-out of a period, going out or back, free overtime, or an
// invalid punch with a proposed handling. Confirmed punches are taken as they are.
//
// Clock texts and punch times are compared as text where the rules say so (a punch within the
// minute that SOntime names is inside the window, one within the minute that EOfftime names is
// outside), and as date-times elsewhere (a clock text then stands for its minute's first second).

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc_input.h"
#include "calc_texts.h"
#include "calc_trace.h"
#include "date_time.h"
#include "working_tables.h"

namespace kelvork::engine {

// The employee a punch belongs to, as the punch list shows it.
struct PunchOwner {
    std::string_view Ucode;
    std::string_view Uname;
    std::string_view Udept;
};

// One punch to match: its moment, its time as a punch text "yyyy-mm-dd HH:mm:ss" and its row.
// `shared`, when set, holds the same text as `checktime`; the rows then share it. `canonical`
// tells that `checktime` is MomentText(time), which the matching then need not find out.
struct PunchToMatch {
    Moment time = 0;
    std::string_view checktime;
    const PunchRow* row = nullptr;
    const CompactText* shared = nullptr;
    bool canonical = false;
};

// The texts the matching writes into the rows beside their codes, cut to their fields once.
struct MatchTexts {
    explicit MatchTexts(const CalcTexts& texts);
    // Utypename of a stored punch type (CalcTexts::TypeText), or its own code for another type.
    Text<20> TypeText(std::string_view code) const;

    std::array<Text<20>, 6> typeTexts; // in the order of PunchType
    Text<20> DisposeRecord;
    Text<20> normal, invalid, wrongType; // Errorshow
};

// The matching state of one employee. It writes the punch fields (AOntime, AOfftime, MaxFlag) of
// `memTab` and appends to `memRecord`; both must outlive it, and `memTab` must not gain or lose
// rows meanwhile. `storedPunches` are the moments of all of the employee's stored punches that
// were loaded (ascending), used to choose between periods whose windows overlap; it may reach
// beyond the run's span.
class PunchMatcher {
public:
    PunchMatcher(std::vector<MemTabRow>& memTab, NumberedTable<MemRecordRow>& memRecord, PunchOwner owner,
                 std::span<const Moment> storedPunches, const CalcTexts& texts);
    // The same with texts made once for many employees; `texts` must outlive the matcher.
    PunchMatcher(std::vector<MemTabRow>& memTab, NumberedTable<MemRecordRow>& memRecord, PunchOwner owner,
                 std::span<const Moment> storedPunches, const MatchTexts& texts);

    PunchMatcher(const PunchMatcher&) = delete;
    PunchMatcher& operator=(const PunchMatcher&) = delete;

    // Matches one punch; punches must come in time order.
    void Match(const PunchToMatch& punch);

    // Notes, from now on, what becomes of each punch into `trace` (its matchNotes, and for a
    // period a punch chooses, that punch); the rows of `memTab` must carry their TraceIndex.
    // Null records nothing. `trace` must outlive the matcher.
    void TraceInto(CalcTrace* trace) { trace_ = trace; }

private:
    struct Windows { // the moments of a period's clock texts
        Moment eOn = 0, sOff = 0, sOn = 0, eOff = 0;
        bool canonical = false; // SOntime and EOfftime are canonical clock texts
    };
    // Whether the punch lies in the whole window of period `i`, and whether it is before the end
    // of that window (clock texts compared as text).
    bool InsideWholeWindow(std::size_t i, const PunchToMatch& p) const;
    bool BeforeWindowEnd(std::size_t i, const PunchToMatch& p) const;

    PunchMatcher(std::vector<MemTabRow>& memTab, NumberedTable<MemRecordRow>& memRecord, PunchOwner owner,
                 std::span<const Moment> storedPunches, std::unique_ptr<const MatchTexts> texts);
    void Prepare();
    void MatchConfirmed(const PunchToMatch& p);
    void MatchOther(const PunchToMatch& p);
    // The check-out rule; false when the punch is not later than the period's SOfftime.
    bool TryCheckOut(const PunchToMatch& p);
    void FreeOvertime(const PunchToMatch& p);
    std::size_t ChooseAmong(const std::vector<std::size_t>& candidates) const;
    // Notes in the trace the punch that chose `period` and among how many periods.
    void NoteChoice(const MemTabRow& period);
    Moment SpanOfStoredPunches(Moment from, Moment to) const;

    MemRecordRow& List(const PunchToMatch& p, std::string_view utype, const Text<20>& timename);
    void MakeNormal(MemRecordRow& row) const;
    void MakeInvalid(MemRecordRow& row) const;
    void MakeWrongType(MemRecordRow& row, PunchType shouldBe) const;

    std::vector<MemTabRow>& memTab_;
    NumberedTable<MemRecordRow>& memRecord_;
    Text<20> ucode_;
    Text<30> uname_;
    Text<20> udept_;
    std::span<const Moment> stored_;
    std::unique_ptr<const MatchTexts> ownTexts_; // when made for this matcher alone
    const MatchTexts& texts_;
    Text<19> checktime_;     // the text of the punch being matched
    bool canonical_ = false; // it is a canonical punch text
    std::vector<std::size_t> candidates_;
    std::vector<Windows> windows_;       // parallel to memTab_
    std::vector<Moment> listedTimes_;    // parallel to memRecord_.rows
    std::optional<std::size_t> current_; // the current period
    bool selected_ = false;              // a period is selected
    CalcTrace* trace_ = nullptr;
    PunchFate step_ = PunchFate::OutsideWindows; // what Match made of the punch, for the trace
};

} // namespace kelvork::engine
