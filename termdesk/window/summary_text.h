#pragma once
// A terminal's collection summary in the interface language, for the window's log and result
// line (the unattended collection logs its own fixed English line).

#include "collector.h"

#include <QString>

namespace termdesk {

// "+hh:mm:ss" / "-hh:mm:ss": the terminal's clock against the PC's.
QString driftText(qint64 seconds);

QString summaryText(const TerminalSummary& summary);

} // namespace termdesk
