#pragma once
// The window's commands to one terminal, over the terminal library (termlink.h): clock, identity
// and counts, network settings, persons, fingerprint templates, recalling records. Each blocks
// until the terminal answered; the window runs them on its worker thread. A failure comes back as
// an empty result or false; the caller tells the operator.

#include "terminal_config.h"
#include "termlink.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace termdesk {

// Sets the terminal's clock to `now` (the PC's time). The time goes first: once it is right, the
// terminal's own midnight can no longer fall between the two commands; when the PC's date changed
// meanwhile, both are sent once more.
bool setTerminalClock(const TerminalEntry& terminal, const std::function<QDateTime()>& now);

struct TerminalIdentity {
    int majorVersion = 0;
    int minorVersion = 0;
    std::array<int, 6> values {};
    std::array<int, 3> counts {}; // the terminal's three counters, in reply order
};
std::optional<TerminalIdentity> terminalIdentity(const TerminalEntry& terminal);

struct NetworkSettings {
    QString ip, mask, gateway, server, mac; // dotted addresses; the MAC as six hex pairs with ':'
};
std::optional<NetworkSettings> networkSettings(const TerminalEntry& terminal);
// Sends the settings that differ from `before`. False with `error` naming the first field that
// is not an address (nothing sent) or the first command that failed.
bool setNetworkSettings(const TerminalEntry& terminal, const NetworkSettings& before,
                        const NetworkSettings& after, QString* error);

struct TerminalPerson {
    std::int32_t id = 0;
    QString name;
    std::int32_t values[5] = {}; // the terminal's Value1..Value5, kept as they came
};

// The person list in the background form, reporting (received, total); a cancelled list is read
// to its end and dropped (the library cannot stop it).
std::optional<std::vector<TerminalPerson>> listPersons(const TerminalEntry& terminal,
                                                       const std::function<void(int, int)>& progress,
                                                       const std::function<bool()>& cancelled,
                                                       bool* wasCancelled);

// Why a name cannot go to the terminal (empty when it can): at most 15 bytes, and none of the
// characters the request cannot carry.
QString personNameProblem(const QString& name);

enum class PersonWrite {
    Added,
    Changed,
    TerminalFull,
    Failed
};
PersonWrite writePerson(const TerminalEntry& terminal, const TerminalPerson& person);

enum class PersonDelete {
    Deleted,
    NotFound,
    Failed
};
PersonDelete deletePerson(const TerminalEntry& terminal, std::int32_t id);

// A fingerprint template to a file (written beside it and renamed into place, so a failed read
// never leaves half a file) and from a file. The library's result code is returned as it is.
int templateToFile(const TerminalEntry& terminal, std::int32_t person, int finger, const QString& path);
int templateFromFile(const TerminalEntry& terminal, std::int32_t person, int finger, const QString& path);

bool recallRecords(const TerminalEntry& terminal, int number);

} // namespace termdesk
