#pragma once
// One terminal's part of a collecting round: read its clock, download its records, store them in
// Checkinout (one transaction), and clear the terminal only once what it holds is committed.
//
// The terminal's clear command empties all it stores, also a punch taken after the download was
// read. So before clearing, the records are downloaded again: only when the terminal still holds
// exactly what was committed is it cleared; otherwise the newer punches are stored too and the
// check repeats (a few times; a terminal that keeps changing is left uncleared this round, and the
// next round counts what is already stored as duplicates).

#include "database.h"
#include "terminal_config.h"
#include "terminal_link.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace termdesk {

struct TerminalSummary {
    std::uint32_t sno = 0;
    TerminalKind kind = TerminalKind::Tcp;
    bool reached = false;
    int downloaded = 0;
    int stored = 0;
    int duplicates = 0;
    QStringList unknownPersons;         // person numbers not in Userinfo whose punches were stored
    QSet<int> unmappedValues;           // Values stored as their digit
    int malformed = 0;                  // records reported and not stored
    std::optional<qint64> driftSeconds; // terminal clock minus the PC's
    bool cleared = false;
    QString problem;       // why the terminal was not collected or not cleared; empty when it was
    bool dbFailed = false; // the database refused the download: nothing of it is stored
    bool cancelled = false;
    bool committed = false; // every record of the download is in the database (or set aside)
    bool clearAsked = true; // false: the download was to stay on the terminal

    bool clockFlagged() const { return driftSeconds && (*driftSeconds > 60 || *driftSeconds < -60); }
};

// How a collection runs. The defaults are the unattended round: a blocking download, cleared once
// committed. A window downloads with progress and clears only when the operator confirmed it.
struct CollectMode {
    bool clear = true;
    const DownloadWatch* watch = nullptr; // set: the first download reports progress and may be cancelled
};

// Collects one terminal into `db`. Malformed records are appended to `rejectedPath` (one line each,
// with the reason) before the terminal is cleared, so that nothing the terminal held is lost. A
// cancelled download stores and clears nothing (`cancelled` set).
TerminalSummary collectTerminal(kelvork::Database& db, const TerminalEntry& terminal,
                                const QString& rejectedPath, const CollectMode& mode = {});

// The summary as one log line.
QString summaryLine(const TerminalSummary& summary);

} // namespace termdesk
