#pragma once
// Turns a terminal's clocking record into a punch through the terminal's configuration.

#include "punch.h"
#include "terminal_config.h"
#include "termlink.h"

#include <QString>

#include <optional>

namespace termdesk {

struct ConvertedRecord {
    std::optional<Punch> punch; // empty: the record is malformed and `problem` says why
    QString problem;
    // The record's Value has no mapping: it is stored as its digit, and reported.
    bool unmappedValue = false;
};

// A record is malformed when its person number is not positive, its time is not a date-time
// 'yyyy-mm-dd HH:mm:ss', or its Value is unmapped and not a single digit (Checktype holds one
// character).
ConvertedRecord convertRecord(const ClockingRecord& record, const TerminalEntry& terminal);

// The record as one text line, for reports of records that were not stored.
QString describeRecord(const ClockingRecord& record);

} // namespace termdesk
