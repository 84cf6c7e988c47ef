#pragma once
// The terminals Termdesk collects from, kept in Termdesk.dat beside Pendrix.dat:
//
//   [Terminals]
//   Count=2
//   [Terminal1]
//   Kind=serial          ; serial (Port), tcp (connects to our server), dialup (Port of the modem, Phone)
//   Sno=123456           ; the terminal's serial number, unsigned decimal
//   Port=3               ; COM port 1..9
//   Sensorid=23456       ; at most 5 characters; default the last five digits of Sno
//   Checktype0=I         ; a record's Value -> Checktype, one character each; defaults below
//   [Terminal2]
//   Kind=tcp
//   Sno=777001
//
// A file that cannot be read as a whole is refused with a message naming the section and key:
// collecting from half a configuration would silently leave terminals out.

#include <QMap>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace termdesk {

enum class TerminalKind {
    Serial,
    Tcp,
    Dialup
};

QString kindName(TerminalKind kind);

struct TerminalEntry {
    TerminalKind kind = TerminalKind::Tcp;
    std::uint32_t sno = 0;
    int port = 0;                // COM port of a serial terminal or of a dial-up terminal's modem
    QString phone;               // dial-up only
    QString sensorid;            // Checkinout.Sensorid of its punches
    QMap<int, QChar> checktypes; // Value -> Checktype
};

// The mapping a terminal gets when its section names none: 0 I, 1 O, 2 0, 3 1, 4 i, 5 o.
QMap<int, QChar> defaultChecktypes();
// The last five digits of the serial number as written in decimal.
QString defaultSensorid(std::uint32_t sno);

inline constexpr int kSensoridWidth = 5;

struct TermdeskConfig {
    std::vector<TerminalEntry> terminals;
    int connectWaitSeconds = 15; // how long a round waits for its TCP terminals to connect
};

QString configPath(const QString& programFolder); // programFolder + "Termdesk.dat"

// Reads the configuration; a missing file is an empty configuration. nullopt and `error` set when
// the file holds something that cannot be used.
std::optional<TermdeskConfig> readTermdeskConfig(const QString& path, QString* error);

// Writes the whole configuration (the file is replaced atomically; other lines are kept).
bool writeTermdeskConfig(const QString& path, const TermdeskConfig& config, QString* error);

} // namespace termdesk
