/*
 * Reads and writes the terminal list kept in an INI file through kelvork::IniFile.
 * readTermdeskConfig checks the [Terminals] Count and the [Termdesk] ConnectWaitSeconds, then
 * parses sections Terminal1..TerminalCount with readTerminal. It refuses the whole file at the
 * first unusable value or repeated Sno. writeTermdeskConfig sets the same keys back and saves.
 * Both directions build section names with sectionOf, so N terminals written come back as
 * Terminal1..TerminalN. Errors go through fail, which fills the optional message and returns
 * false.
 */
#include "terminal_config.h"

#include "ini_file.h"

namespace termdesk {

namespace {

const QString kTerminals = QStringLiteral("Terminals");
const QString kOptions = QStringLiteral("Termdesk");
// A key for a higher Value, such as Checktype10, is never looked up, and that value keeps no
// mapping from the file.
constexpr int kMaxValue = 9; // Checktype keys Checktype0..Checktype9

// The numbering is 1-based: index 1 gives "Terminal1". Reader and writer both count from 1.
QString sectionOf(int index) { return QStringLiteral("Terminal%1").arg(index); }

// Case and surrounding spaces are ignored, so " TCP " gives Tcp. Any other word gives nullopt,
// which readTerminal reports as a bad Kind.
std::optional<TerminalKind> kindFrom(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("serial"))
        return TerminalKind::Serial;
    if (t == QLatin1String("tcp"))
        return TerminalKind::Tcp;
    if (t == QLatin1String("dialup"))
        return TerminalKind::Dialup;
    return std::nullopt;
}

// A null error pointer is allowed. The message is simply not kept.
bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// Fills t from one section, checking Kind, Sno, Port, Phone, Sensorid and Checktypes in that
// order. It stops at the first bad key, with a message prefixed by "path [section]". On false, t
// may be partly filled.
bool readTerminal(const kelvork::IniFile& ini, const QString& section, TerminalEntry& t, QString* error)
{
    const QString where = QStringLiteral("%1 [%2]").arg(ini.path(), section);
    // A section with no keys counts as missing, so a Count larger than the sections present fails
    // here.
    if (ini.keys(section).isEmpty())
        return fail(error, QStringLiteral("%1: the section is missing").arg(where));
    const auto kind = kindFrom(ini.value(section, QStringLiteral("Kind")));
    if (!kind)
        return fail(error, QStringLiteral("%1: Kind must be serial, tcp or dialup").arg(where));
    t.kind = *kind;

    bool ok = false;
    const QString snoText = ini.value(section, QStringLiteral("Sno")).trimmed();
    const qulonglong sno = snoText.toULongLong(&ok);
    // Sno must parse as an unsigned decimal, be nonzero and fit in 32 bits. For example,
    // 4294967296 is refused, and 4294967295 is accepted.
    if (!ok || sno == 0 || sno > 0xFFFFFFFFull)
        return fail(error, QStringLiteral("%1: Sno '%2' is not a serial number").arg(where, snoText));
    t.sno = static_cast<std::uint32_t>(sno);

    // A TCP terminal's Port is neither read nor checked, so it keeps the default 0.
    if (t.kind != TerminalKind::Tcp) {
        const int port = ini.value(section, QStringLiteral("Port")).trimmed().toInt(&ok);
        if (!ok || port < 1 || port > 9)
            return fail(error, QStringLiteral("%1: Port must be a COM port 1..9").arg(where));
        t.port = port;
    }
    if (t.kind == TerminalKind::Dialup) {
        t.phone = ini.value(section, QStringLiteral("Phone")).trimmed();
        if (t.phone.isEmpty())
            return fail(error, QStringLiteral("%1: a dial-up terminal needs its Phone").arg(where));
    }

    // The default is derived from Sno before the read: Sno 123456 gives "23456". An explicit value
    // longer than five characters is refused rather than cut.
    t.sensorid = ini.value(section, QStringLiteral("Sensorid"), defaultSensorid(t.sno)).trimmed();
    if (t.sensorid.isEmpty() || t.sensorid.size() > kSensoridWidth)
        return fail(
            error,
            QStringLiteral("%1: Sensorid must have 1 to %2 characters").arg(where).arg(kSensoridWidth));

    // Starts from the defaults, so a section naming only Checktype1 keeps 0 and 2..5 as defaults.
    // Keys for 6..9 add entries.
    t.checktypes = defaultChecktypes();
    for (int v = 0; v <= kMaxValue; ++v) {
        const QString key = QStringLiteral("Checktype%1").arg(v);
        if (!ini.contains(section, key))
            continue;
        const QString type = ini.value(section, key);
        if (type.size() != 1)
            return fail(error, QStringLiteral("%1: %2 must be one character").arg(where, key));
        t.checktypes[v] = type.front();
    }
    return true;
}

} // namespace

QString kindName(TerminalKind kind)
{
    switch (kind) {
    case TerminalKind::Serial:
        return QStringLiteral("serial");
    case TerminalKind::Tcp:
        return QStringLiteral("tcp");
    case TerminalKind::Dialup:
        return QStringLiteral("dialup");
    }
    return {};
}

QMap<int, QChar> defaultChecktypes()
{
    return {{0, u'I'}, {1, u'O'}, {2, u'0'}, {3, u'1'}, {4, u'i'}, {5, u'o'}};
}

QString defaultSensorid(std::uint32_t sno) { return QString::number(sno).right(kSensoridWidth); }

QString configPath(const QString& programFolder) { return programFolder + QStringLiteral("Termdesk.dat"); }

// A missing file gives the default configuration: no terminals and a 15-second wait. Absent keys
// fall back to Count 0 and ConnectWaitSeconds 15.
std::optional<TermdeskConfig> readTermdeskConfig(const QString& path, QString* error)
{
    const kelvork::IniFile ini(path);
    TermdeskConfig config;
    if (!ini.exists())
        return config;
    bool ok = false;
    const QString countText = ini.value(kTerminals, QStringLiteral("Count"), QStringLiteral("0")).trimmed();
    const int count = countText.toInt(&ok);
    if (!ok || count < 0) {
        fail(error, QStringLiteral("%1 [Terminals]: Count '%2' is not a number").arg(path, countText));
        return std::nullopt;
    }
    const QString waitText = ini.value(kOptions, QStringLiteral("ConnectWaitSeconds"), QStringLiteral("15"));
    config.connectWaitSeconds = waitText.trimmed().toInt(&ok);
    if (!ok || config.connectWaitSeconds < 0) {
        fail(error,
             QStringLiteral("%1 [Termdesk]: ConnectWaitSeconds '%2' is not a number").arg(path, waitText));
        return std::nullopt;
    }
    // Each new Sno is compared with those already accepted, so the error names the section of the
    // second occurrence.
    for (int i = 1; i <= count; ++i) {
        TerminalEntry t;
        if (!readTerminal(ini, sectionOf(i), t, error))
            return std::nullopt;
        for (const TerminalEntry& other : config.terminals)
            if (other.sno == t.sno) {
                fail(error,
                     QStringLiteral("%1 [%2]: terminal %3 is listed twice")
                         .arg(path, sectionOf(i))
                         .arg(t.sno));
                return std::nullopt;
            }
        config.terminals.push_back(t);
    }
    return config;
}

// Count is written as the number of terminals. Sections above that from an earlier, longer list
// stay in the file, but readers stop at Count and never reach them.
bool writeTermdeskConfig(const QString& path, const TermdeskConfig& config, QString* error)
{
    kelvork::IniFile ini(path);
    ini.setValue(kTerminals, QStringLiteral("Count"), QString::number(config.terminals.size()));
    ini.setValue(kOptions, QStringLiteral("ConnectWaitSeconds"), QString::number(config.connectWaitSeconds));
    int index = 0;
    for (const TerminalEntry& t : config.terminals) {
        const QString section = sectionOf(++index);
        ini.setValue(section, QStringLiteral("Kind"), kindName(t.kind));
        ini.setValue(section, QStringLiteral("Sno"), QString::number(t.sno));
        if (t.kind != TerminalKind::Tcp)
            ini.setValue(section, QStringLiteral("Port"), QString::number(t.port));
        if (t.kind == TerminalKind::Dialup)
            ini.setValue(section, QStringLiteral("Phone"), t.phone);
        ini.setValue(section, QStringLiteral("Sensorid"), t.sensorid);
        // Every map entry is written, defaults included, so a saved section names its whole
        // mapping.
        for (auto it = t.checktypes.cbegin(); it != t.checktypes.cend(); ++it)
            ini.setValue(section, QStringLiteral("Checktype%1").arg(it.key()), QString(it.value()));
    }
    // Nothing reaches the disk before save. Its result and message are this function's.
    return ini.save(error);
}

} // namespace termdesk
