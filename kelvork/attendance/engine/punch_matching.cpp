/*
 * Matches one employee's punches, one Match call per punch in time order, against that employee's
 * MemTab periods, appending one MemRecord row per listed punch and filling each period's AOntime,
 * AOfftime and MaxFlag. Prepare turns each period's clock texts and each already listed row's time
 * into moments once, so windows_ follows memTab_ and listedTimes_ follows memRecord_.rows.
 * Confirmed punches go through MatchConfirmed. The others go through MatchOther, which keeps the
 * selected period in current_ across calls until a punch passes its window end, and otherwise
 * falls back to FreeOvertime. A later punch can change the handling of rows listed before it.
 */
#include "punch_matching.h"

#include <algorithm>
#include <memory>

namespace kelvork::engine {

namespace {

// Gap bounds in seconds against the last listed row: a back punch must come more than 1800 after
// its going-out row, and a back or free-overtime pair less than 72000 after its first row.
constexpr Moment kHalfHour = 1800;
constexpr Moment kTwentyHours = 20 * 3600;

// An unparseable clock text becomes moment 0, so the period's window edge sits at 0 rather than
// the period being skipped.
Moment MomentOrZero(std::string_view clock)
{
    auto m = ParseMoment(clock);
    return m ? *m : 0;
}

// A gap of 0.016 hours (57.6 seconds) or less.
bool WithinFreeOvertimeGrain(Moment gap) { return gap * 1000 <= 16 * 3600; }

} // namespace

MatchTexts::MatchTexts(const CalcTexts& texts)
    : DisposeRecord(texts.DisposeRecord)
    , normal(texts.RecordErrorType1)
    , invalid(texts.RecordErrorType3)
    , wrongType(texts.RecordErrorType4)
{
    for (std::size_t i = 0; i < typeTexts.size(); ++i)
        typeTexts[i] = texts.TypeText(static_cast<PunchType>(i));
}

// A code that PunchTypeOf maps to Other keeps the code itself as its text; a known type gets the
// prepared text by array lookup.
Text<20> MatchTexts::TypeText(std::string_view code) const
{
    const PunchType type = PunchTypeOf(code);
    return type == PunchType::Other ? Text<20>(code) : typeTexts[static_cast<std::size_t>(type)];
}

PunchMatcher::PunchMatcher(std::vector<MemTabRow>& memTab, NumberedTable<MemRecordRow>& memRecord,
                           PunchOwner owner, std::span<const Moment> storedPunches, const CalcTexts& texts)
    : PunchMatcher(memTab, memRecord, owner, storedPunches, std::make_unique<const MatchTexts>(texts))
{
}

// Delegates with *texts before the pointer moves into ownTexts_; moving the unique_ptr leaves the
// object in place, so texts_ stays valid.
PunchMatcher::PunchMatcher(std::vector<MemTabRow>& memTab, NumberedTable<MemRecordRow>& memRecord,
                           PunchOwner owner, std::span<const Moment> storedPunches,
                           std::unique_ptr<const MatchTexts> texts)
    : PunchMatcher(memTab, memRecord, owner, storedPunches, *texts)
{
    ownTexts_ = std::move(texts);
}

PunchMatcher::PunchMatcher(std::vector<MemTabRow>& memTab, NumberedTable<MemRecordRow>& memRecord,
                           PunchOwner owner, std::span<const Moment> storedPunches, const MatchTexts& texts)
    : memTab_(memTab)
    , memRecord_(memRecord)
    , ucode_(owner.Ucode)
    , uname_(owner.Uname)
    , udept_(owner.Udept)
    , stored_(storedPunches)
    , texts_(texts)
{
    // Prepare must finish before any Match, since every matching step reads the window moments and
    // listed times it builds.
    Prepare();
}

void PunchMatcher::Prepare()
{
    windows_.reserve(memTab_.size());
    for (const MemTabRow& r : memTab_) {
        // The moments stand in for the text comparisons only when both edges are canonical and of
        // full length; otherwise the looser parse still feeds ChooseAmong.
        const auto sOn = ParseCanonicalMoment(r.SOntime.view());
        const auto eOff = ParseCanonicalMoment(r.EOfftime.view());
        const bool canonical = sOn && eOff && r.SOntime.view().size() == kClockTextSize &&
            r.EOfftime.view().size() == kClockTextSize;
        windows_.push_back({MomentOrZero(r.EOntime), MomentOrZero(r.SOfftime),
                            sOn ? *sOn : MomentOrZero(r.SOntime), eOff ? *eOff : MomentOrZero(r.EOfftime),
                            canonical});
    }
    listedTimes_.reserve(memRecord_.rows.size());
    for (const MemRecordRow& r : memRecord_.rows)
        listedTimes_.push_back(MomentOrZero(r.Checktime));
}

// SOntime <= t and EOfftime >= t as text. For canonical texts that is sOn <= time < eOff: a
// clock text is a prefix of the punch texts of its minute, so it is not later than any of them.
bool PunchMatcher::InsideWholeWindow(std::size_t i, const PunchToMatch& p) const
{
    const Windows& w = windows_[i];
    // Moments decide only when both the punch text and this period's texts are canonical;
    // otherwise the text comparison keeps the minute-prefix rule.
    if (canonical_ && w.canonical)
        return w.sOn <= p.time && p.time < w.eOff;
    return memTab_[i].SOntime <= p.checktime && memTab_[i].EOfftime >= p.checktime;
}

// EOfftime > t as text; for canonical texts time < eOff, as above.
bool PunchMatcher::BeforeWindowEnd(std::size_t i, const PunchToMatch& p) const
{
    const Windows& w = windows_[i];
    if (canonical_ && w.canonical)
        return p.time < w.eOff;
    return memTab_[i].EOfftime > p.checktime;
}

void PunchMatcher::Match(const PunchToMatch& punch)
{
    if (punch.shared != nullptr) {
        checktime_ = *punch.shared;
    } else {
        checktime_ = punch.checktime;
    }
    // Unless the caller vouches for it, a punch text counts as canonical only when it parses to
    // exactly punch.time and has full length.
    if (punch.canonical) {
        canonical_ = true;
    } else {
        const auto parsed = ParseCanonicalMoment(punch.checktime);
        canonical_ = parsed && *parsed == punch.time && punch.checktime.size() == kMomentTextSize;
    }
    // Rows this punch appends start at listedBefore; the trace records that index, or kNotListed
    // when a back punch was left out.
    const std::size_t listedBefore = memRecord_.rows.size();
    if (punch.row->Checked) {
        MatchConfirmed(punch);
    } else {
        MatchOther(punch);
    }
    if (trace_ != nullptr) {
        // A punch outside every window, or a confirmed one matched to no period, names no period
        // even while current_ still holds an earlier one.
        const bool placed = step_ != PunchFate::OutsideWindows && step_ != PunchFate::ConfirmedAlone;
        trace_->matchNotes.push_back(
            {memRecord_.rows.size() > listedBefore ? listedBefore : CalcTrace::kNotListed,
             placed && current_ ? memTab_[*current_].TraceIndex : -1, step_, checktime_.str(),
             punch.row->Checktype.str(), punch.row->Checked});
    }
}

MemRecordRow& PunchMatcher::List(const PunchToMatch& p, std::string_view utype, const Text<20>& timename)
{
    MemRecordRow& row = memRecord_.Append({});
    row.Ucode = ucode_;
    row.Checktime = checktime_;
    row.Uname = uname_;
    row.Udept = udept_;
    row.StoredType = PunchTypeOf(p.row->Checktype);
    row.Utypename = row.StoredType == PunchType::Other
        ? Text<20>(p.row->Checktype.view())
        : texts_.typeTexts[static_cast<std::size_t>(row.StoredType)];
    row.Sensorid = p.row->Sensorid;
    row.WorkCode = p.row->WorkType;
    row.Utype = utype;
    row.Timename = timename;
    // Keeps listedTimes_ as long as memRecord_.rows, since the gap checks read listedTimes_.back()
    // as the time of rows.back().
    listedTimes_.push_back(p.time);
    return row;
}

void PunchMatcher::MakeNormal(MemRecordRow& row) const
{
    // Clears any handling proposed earlier, so an invalid row can turn normal once a later punch
    // pairs with it.
    row.Handling = PunchHandling::None;
    row.RetypeTo = PunchType::Other;
    row.Disposeplan.clear();
    row.Category = RecordCategory::Normal;
    row.Errorshow = texts_.normal;
}

void PunchMatcher::MakeInvalid(MemRecordRow& row) const
{
    row.Handling = PunchHandling::Delete;
    row.RetypeTo = PunchType::Other;
    row.Disposeplan = texts_.DisposeRecord;
    row.Category = RecordCategory::Invalid;
    row.Errorshow = texts_.invalid;
}

void PunchMatcher::MakeWrongType(MemRecordRow& row, PunchType shouldBe) const
{
    row.Handling = PunchHandling::Retype;
    row.RetypeTo = shouldBe;
    row.Disposeplan = texts_.typeTexts[static_cast<std::size_t>(shouldBe)];
    row.Category = RecordCategory::WrongType;
    row.Errorshow = texts_.wrongType;
}

// A confirmed punch keeps its type: a check-in goes to the first period ending after it, a
// check-out to the last period starting before it, anything else stands alone.
void PunchMatcher::MatchConfirmed(const PunchToMatch& p)
{
    const std::string_view c = p.row->Checktype.view();
    std::optional<std::size_t> found;
    if (c == "I") {
        for (std::size_t i = 0; i < memTab_.size(); ++i) {
            if (memTab_[i].OffTime > p.checktime) {
                found = i;
                break;
            }
        }
    } else if (c == "O") {
        for (std::size_t i = memTab_.size(); i-- > 0;) {
            if (memTab_[i].OnTime < p.checktime) {
                found = i;
                break;
            }
        }
    }
    Text<20> timename;
    if (found) {
        MemTabRow& period = memTab_[*found];
        Text<19>& actual = c == "I" ? period.AOntime : period.AOfftime;
        // A period holds one actual check-in and one check-out. The first listed row carrying the
        // earlier text is made invalid, and the confirmed punch takes its place.
        if (!actual.empty()) {
            for (MemRecordRow& listed : memRecord_.rows) {
                if (listed.Checktime == actual) {
                    MakeInvalid(listed);
                    break;
                }
            }
        }
        actual = checktime_;
        timename = period.TimeName;
        // selected_ keeps its value, so if a selection was active, the next unconfirmed punch is
        // tested against this period's window.
        current_ = found;
        step_ = c == "I" ? PunchFate::CheckIn : PunchFate::CheckOut;
    } else {
        step_ = PunchFate::ConfirmedAlone;
    }
    MemRecordRow& row = List(p, c, timename);
    row.Checked = true;
    MakeNormal(row);
}

void PunchMatcher::MatchOther(const PunchToMatch& p)
{
    const std::string_view c = p.row->Checktype.view();

    // Candidates: the selected period while the punch is before its check-out window ends, else
    // every period whose whole window holds the punch (as text).
    const bool keep = selected_ && current_ && BeforeWindowEnd(*current_, p);
    if (!keep) {
        selected_ = false;
        candidates_.clear();
        for (std::size_t i = 0; i < memTab_.size(); ++i) {
            if (InsideWholeWindow(i, p))
                candidates_.push_back(i);
        }
        if (candidates_.empty()) {
            FreeOvertime(p);
        } else {
            current_ = candidates_.size() == 1 ? candidates_.front() : ChooseAmong(candidates_);
            // The mark is set at once; the check at the end clears it if no punch fills the
            // period.
            memTab_[*current_].MaxFlag = MaxChosenByPunches;
            selected_ = true;
            if (trace_ != nullptr)
                NoteChoice(memTab_[*current_]);
        }
    }

    if (selected_) {
        MemTabRow& period = memTab_[*current_];
        if (period.AOntime.empty() && p.time < windows_[*current_].eOn) {
            period.AOntime = checktime_;
            step_ = PunchFate::CheckIn;
            MemRecordRow& row = List(p, "I", period.TimeName);
            MakeNormal(row);
            if (c != "I")
                MakeWrongType(row, PunchType::CheckIn);
        } else if (c == "1") {
            bool back = false;
            if (!memRecord_.rows.empty()) {
                MemRecordRow& last = memRecord_.rows.back();
                const Moment gap = p.time - listedTimes_.back();
                // Example: going out at 12:00 is listed invalid with Utype 0; a back punch at
                // 13:00 (gap 3600) turns both rows normal.
                back = last.Utype == "0" && last.Category == RecordCategory::Invalid && gap > kHalfHour &&
                    gap < kTwentyHours;
                if (back) {
                    // Only a punch stored as going out clears the check-out, not a longer code cut to "0".
                    if (last.StoredType == PunchType::GoingOut)
                        memTab_[*current_].AOfftime.clear();
                    MakeNormal(last);
                }
            }
            if (back) {
                step_ = PunchFate::Back;
                MakeNormal(List(p, "1", {}));
            } else if (!TryCheckOut(p)) {
                step_ = PunchFate::BackLeftOut; // a back punch that is no check-out is not listed
            }
        } else if (!TryCheckOut(p)) {
            // Any other punch that is no later than SOfftime is listed invalid.
            step_ = period.AOntime.empty() ? PunchFate::BetweenWindows : PunchFate::Duplicate;
            MakeInvalid(List(p, c, {}));
        }
    }

    // Removes the MaxFlag mark from a period that no punch has filled, including one this punch
    // just chose.
    if (current_) {
        MemTabRow& period = memTab_[*current_];
        if (period.AOntime.empty() && period.AOfftime.empty())
            period.MaxFlag = MaxNotChosen;
    }
}

bool PunchMatcher::TryCheckOut(const PunchToMatch& p)
{
    MemTabRow& period = memTab_[*current_];
    // A punch equal to SOfftime is still too early.
    if (p.time <= windows_[*current_].sOff)
        return false;
    step_ = PunchFate::CheckOut;
    const std::string_view c = p.row->Checktype.view();
    // If a check-out exists and the last listed row is confirmed, the new punch is listed as an
    // invalid O. Otherwise the last listed row is made invalid and the new punch becomes the
    // check-out.
    if (!period.AOfftime.empty() && !memRecord_.rows.empty()) {
        MemRecordRow& last = memRecord_.rows.back();
        if (last.Checked) {
            MakeInvalid(List(p, "O", period.TimeName));
            return true;
        }
        MakeInvalid(last);
    }
    // The last check-out of a period stands: an earlier one was made invalid above.
    period.AOfftime = checktime_;
    MemRecordRow& row = List(p, "O", period.TimeName);
    MakeNormal(row);
    if (c != "O")
        MakeWrongType(row, PunchType::CheckOut);
    return true;
}

// A punch outside every period: two of them close enough form a free-overtime pair.
void PunchMatcher::FreeOvertime(const PunchToMatch& p)
{
    // Dropping the selection makes the next punch search all windows again.
    selected_ = false;
    step_ = PunchFate::OutsideWindows;
    bool pair = false;
    if (!memRecord_.rows.empty()) {
        const Moment gap = p.time - listedTimes_.back();
        // Example: 18:00 then 21:00 gives 10800 and forms a pair. Two punches 30 seconds apart do
        // not, and the second becomes a new start.
        pair = memRecord_.rows.back().Utype == "i" && !WithinFreeOvertimeGrain(gap) && gap < kTwentyHours;
    }
    if (!pair) {
        MakeInvalid(List(p, "i", {}));
        return;
    }
    MemRecordRow& start = memRecord_.rows.back();
    if (start.StoredType == PunchType::OvertimeIn) {
        MakeNormal(start);
    } else {
        MakeWrongType(start, PunchType::OvertimeIn);
    }
    // After a pair the last row has Utype o, so the next outside punch opens a new pair.
    MemRecordRow& row = List(p, "o", {});
    MakeNormal(row);
    if (p.row->Checktype != "o")
        MakeWrongType(row, PunchType::OvertimeOut);
}

void PunchMatcher::NoteChoice(const MemTabRow& period)
{
    PeriodTrace* t = trace_->Period(period.TraceIndex);
    // Only the first punch to choose a period is noted; a period missing from the trace is
    // skipped.
    if (t != nullptr && t->choosingPunch.empty()) {
        t->choosingPunch = checktime_.str();
        t->candidates = static_cast<int>(candidates_.size());
    }
}

std::size_t PunchMatcher::ChooseAmong(const std::vector<std::size_t>& candidates) const
{
    std::size_t chosen = candidates.front();
    // Starting at -1 lets the first candidate win even at span 0, and the strict comparison keeps
    // the earlier candidate on ties.
    Moment best = -1;
    for (std::size_t i : candidates) {
        const Moment span = SpanOfStoredPunches(windows_[i].sOn, windows_[i].eOff);
        if (span > best) {
            best = span;
            chosen = i;
        }
    }
    return chosen;
}

// The span from the first to the last stored punch inside [from, to]; 0 when there is none.
Moment PunchMatcher::SpanOfStoredPunches(Moment from, Moment to) const
{
    // stored_ must be ascending, and both ends are inclusive. Punches at 08:00, 08:05 and 17:30
    // give the window 07:00-12:00 a span of 300.
    auto lo = std::lower_bound(stored_.begin(), stored_.end(), from);
    auto hi = std::upper_bound(lo, stored_.end(), to);
    if (lo == hi)
        return 0;
    return *(hi - 1) - *lo;
}

} // namespace kelvork::engine
