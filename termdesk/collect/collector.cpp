/*
 * Collects one terminal per call. reachTerminal opens the link, terminalClock gives the drift, and
 * a blocking or watched download gives the records. storeDownload converts them, commits them
 * through storePunches and appends malformed ones to the rejected file. clearRecords runs only
 * after a second download matches what was committed. Every return path of collectTerminal calls
 * releaseTerminal, so a dial-up line is hung up even when reaching or downloading failed. The
 * TerminalSummary filled along the way is the only state the steps share, and summaryLine turns it
 * into the log line.
 */
#include "collector.h"

#include "punch_store.h"
#include "record_conversion.h"
#include "terminal_link.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace termdesk {

namespace {

// How often the records are stored and checked again before the terminal is left uncleared.
constexpr int kClearAttempts = 3;

// Compares the records byte for byte, so two downloads match only when they hold the same records
// in the same order. The size check comes first because std::equal with three iterators reads as
// many elements of b as a has.
bool sameRecords(const std::vector<ClockingRecord>& a, const std::vector<ClockingRecord>& b)
{
    return a.size() == b.size() &&
        std::equal(a.begin(), a.end(), b.begin(), [](const ClockingRecord& x, const ClockingRecord& y) {
               return std::memcmp(&x, &y, sizeof x) == 0;
           });
}

// Appends the lines to the file and makes sure they reached the disk.
bool appendDurably(const QString& path, const QStringList& lines, QString* error)
{
    // flush moves Qt's buffer to the file and fsync asks the system to put it on disk. Only when
    // both succeed does the caller go on towards clearing, so a failed write leaves the records on
    // the terminal.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        *error = file.errorString();
        return false;
    }
    for (const QString& line : lines)
        file.write((line + u'\n').toUtf8());
    if (!file.flush() || ::fsync(file.handle()) != 0) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// Stores one download. `first` counts duplicates and malformed records; a later download of the
// same terminal adds only its new punches (the rest was counted already).
bool storeDownload(kelvork::Database& db, const TerminalEntry& terminal,
                   const std::vector<ClockingRecord>& records, const QString& rejectedPath, bool first,
                   QSet<QString>& rejectedSeen, TerminalSummary& s)
{
    std::vector<Punch> punches;
    punches.reserve(records.size());
    QStringList rejected;
    for (const ClockingRecord& r : records) {
        const ConvertedRecord c = convertRecord(r, terminal);
        if (!c.punch) {
            const QString line = describeRecord(r);
            // rejectedSeen lives across all attempts of one collectTerminal call, so a malformed
            // record that every re-download still holds is counted and written to the file only
            // once.
            if (!rejectedSeen.contains(line)) {
                rejectedSeen.insert(line);
                ++s.malformed;
                rejected << QStringLiteral("%1 terminal %2: %3: %4")
                                .arg(QDateTime::currentDateTime().toString(
                                    QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                .arg(terminal.sno)
                                .arg(c.problem, line);
            }
            continue;
        }
        if (c.unmappedValue)
            s.unmappedValues.insert(r.Value);
        punches.push_back(*c.punch);
    }
    // storePunches commits all punches in one transaction or none. On failure dbFailed makes
    // summaryLine report NOT STORED, and returning false stops collectTerminal before any clear.
    const StoreResult stored = storePunches(db, punches);
    if (!stored.status.ok()) {
        s.dbFailed = true;
        s.problem = stored.status.message();
        return false;
    }
    // stored is added on every attempt, because the table's key refuses what an earlier attempt
    // committed. Duplicates are added only on the first attempt, since later ones find every
    // earlier record again. Example: a first download of 10 records with 2 already in the table
    // gives stored 8 and duplicates 2; a re-download of 11 then adds stored 1 and none of its 10
    // duplicates.
    s.stored += stored.stored;
    if (first)
        s.duplicates += stored.duplicates;
    // Person numbers are merged without repeats across attempts, in the order they first appeared.
    for (const QString& p : stored.unknownPersons)
        if (!s.unknownPersons.contains(p))
            s.unknownPersons << p;
    QString error;
    // The rejected lines are written only after the commit. If they cannot be kept, false stops
    // collectTerminal from clearing, so the malformed records stay on the terminal.
    if (!rejected.isEmpty() && !appendDurably(rejectedPath, rejected, &error)) {
        s.problem = QStringLiteral("malformed records could not be kept in %1 (%2)").arg(rejectedPath, error);
        return false;
    }
    return true;
}

// Formats signed seconds as a sign followed by hours:minutes:seconds, each padded to two digits;
// hours do not wrap at 24. Example: -3725 gives a = 3725, 3725 / 3600 = 1 hour, 62 % 60 = 2
// minutes and 5 seconds, so '-01:02:05'.
QString driftText(qint64 seconds)
{
    const qint64 a = seconds < 0 ? -seconds : seconds;
    return QStringLiteral("%1%2:%3:%4")
        .arg(seconds < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(a / 3600, 2, 10, QLatin1Char('0'))
        .arg(a / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(a % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

TerminalSummary collectTerminal(kelvork::Database& db, const TerminalEntry& terminal,
                                const QString& rejectedPath, const CollectMode& mode)
{
    TerminalSummary s;
    s.sno = terminal.sno;
    s.kind = terminal.kind;
    s.clearAsked = mode.clear;
    // An unreached terminal is still released, because a dial-up terminal may have registered its
    // port before dialling failed. The summary then has reached false and the problem text.
    if (!reachTerminal(terminal, &s.problem)) {
        releaseTerminal(terminal);
        return s;
    }
    s.reached = true;
    // The drift is the terminal's clock minus the PC's time, in seconds. An unreadable clock
    // leaves driftSeconds empty, which summaryLine reports as 'clock unreadable'.
    if (const auto clock = terminalClock(terminal))
        s.driftSeconds = QDateTime::currentDateTime().secsTo(*clock);

    auto records =
        mode.watch ? downloadRecordsWatched(terminal, *mode.watch, &s.cancelled) : downloadRecords(terminal);
    // A failed or cancelled download returns before anything is stored or cleared. With a watch,
    // the download itself sets cancelled.
    if (!records) {
        s.problem = s.cancelled ? QStringLiteral("cancelled") : QStringLiteral("the download failed");
        releaseTerminal(terminal);
        return s;
    }
    s.downloaded = static_cast<int>(records->size());
    QSet<QString> rejectedSeen;
    // Each attempt stores the newest download, then downloads again and clears only if the
    // terminal still holds exactly that. Example with 3 attempts and new punches before every
    // check: the third store runs and the loop ends uncleared. The punches of the last check are
    // not stored this round but stay on the terminal.
    for (int attempt = 0; attempt < kClearAttempts; ++attempt) {
        if (!storeDownload(db, terminal, *records, rejectedPath, attempt == 0, rejectedSeen, s))
            break; // not committed (or malformed records not kept): the terminal keeps everything
        // Set after the first successful store, committed stays set even if a later attempt fails.
        s.committed = true;
        if (!mode.clear) {
            s.problem = QStringLiteral("kept on the terminal");
            break;
        }
        auto again = downloadRecords(terminal);
        if (!again) {
            s.problem = QStringLiteral("the check before clearing failed; not cleared");
            break;
        }
        if (sameRecords(*records, *again)) {
            // A terminal that was empty and is still empty counts as cleared without sending the
            // clear command.
            if (records->empty())
                s.cleared = true; // nothing to clear
            else if (clearRecords(terminal))
                s.cleared = true;
            else
                s.problem = QStringLiteral("clearing failed; the next round counts these as duplicates");
            break;
        }
        records = std::move(again);
        if (attempt + 1 == kClearAttempts)
            s.problem = QStringLiteral("new punches kept arriving; not cleared this round");
    }
    releaseTerminal(terminal);
    return s;
}

// Builds the line in a fixed order. An unreached terminal or a database failure ends it early,
// since nothing was stored to report. The problem text closes the line only when the terminal was
// not cleared.
QString summaryLine(const TerminalSummary& s)
{
    QString line = QStringLiteral("terminal %1 (%2): ").arg(s.sno).arg(kindName(s.kind));
    if (!s.reached)
        return line + QStringLiteral("not reached: %1").arg(s.problem);
    if (s.dbFailed)
        return line +
            QStringLiteral("%1 downloaded, NOT STORED (database: %2); the terminal keeps them")
                .arg(s.downloaded)
                .arg(s.problem);
    line += QStringLiteral("%1 downloaded, %2 new, %3 duplicates")
                .arg(s.downloaded)
                .arg(s.stored)
                .arg(s.duplicates);
    line += QStringLiteral(", %1 unknown persons").arg(s.unknownPersons.size());
    if (!s.unknownPersons.isEmpty())
        line += QStringLiteral(" (%1)").arg(s.unknownPersons.join(u' '));
    if (s.malformed > 0)
        line += QStringLiteral(", %1 malformed records set aside").arg(s.malformed);
    if (!s.unmappedValues.isEmpty()) {
        // The values are copied out of the set and sorted, so they are listed in ascending order
        // whatever the set's order.
        QList<int> values(s.unmappedValues.cbegin(), s.unmappedValues.cend());
        std::sort(values.begin(), values.end());
        QStringList texts;
        for (int v : values)
            texts << QString::number(v);
        line += QStringLiteral(", unmapped values stored as digits (%1)").arg(texts.join(u' '));
    }
    // clockFlagged marks a drift beyond 60 seconds either way; a drift of exactly 60 seconds is
    // shown but not flagged.
    if (s.driftSeconds)
        line += QStringLiteral(", clock %1%2")
                    .arg(driftText(*s.driftSeconds))
                    .arg(s.clockFlagged() ? QStringLiteral(" CLOCK OFF BY MORE THAN A MINUTE") : QString());
    else
        line += QStringLiteral(", clock unreadable");
    line += s.cleared ? QStringLiteral(", cleared") : QStringLiteral(", not cleared: %1").arg(s.problem);
    return line;
}

} // namespace termdesk
