/*
 * Wraps the terminal library's blocking calls for one terminal, addressed by its serial number.
 * Results are converted between the library's structs and Qt types: address bytes to dotted or
 * hex-pair text and back, names to and from UTF-8, and the person list polled in chunks until the
 * library reports its end. Fingerprint templates are read into a scratch file and renamed into
 * place. Library codes are mapped to optionals, bools or small enums; failures carry no text
 * except the field name in setNetworkSettings.
 */
#include "terminal_commands.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <thread>

namespace termdesk {

namespace {

// Converted to the library's signed type; since C++20 the bit pattern is kept, so 4294967295 is
// passed as -1.
std::int32_t snoArg(const TerminalEntry& t) { return static_cast<std::int32_t>(t.sno); }

QString dotted(const std::uint8_t* bytes)
{
    return QStringLiteral("%1.%2.%3.%4").arg(bytes[0]).arg(bytes[1]).arg(bytes[2]).arg(bytes[3]);
}

QString macText(const std::uint8_t* bytes)
{
    QStringList pairs;
    // Each byte becomes two uppercase hex digits, zero-padded: 10 becomes "0A".
    for (int i = 0; i < 6; ++i)
        pairs << QStringLiteral("%1").arg(bytes[i], 2, 16, QLatin1Char('0')).toUpper();
    return pairs.join(u':');
}

// "a.b.c.d" with each part 0..255, or "xx:xx:xx:xx:xx:xx" for a MAC (`parts` 6, base 16).
bool parseBytes(const QString& text, int parts, int base, std::uint8_t* out)
{
    const QStringList pieces = text.trimmed().split(base == 16 ? u':' : u'.');
    if (pieces.size() != parts)
        return false;
    for (int i = 0; i < parts; ++i) {
        bool ok = false;
        const uint v = pieces[i].toUInt(&ok, base);
        if (!ok || v > 255 || pieces[i].isEmpty() || pieces[i].size() > (base == 16 ? 2 : 3))
            return false;
        out[i] = static_cast<std::uint8_t>(v);
    }
    return true;
}

// Both the length check and the write use these UTF-8 bytes, so limits count bytes, not
// characters.
QByteArray nameBytes(const QString& name) { return name.toUtf8(); }

} // namespace

bool setTerminalClock(const TerminalEntry& terminal, const std::function<QDateTime()>& now)
{
    // Each attempt reads the PC's time once and sends both parts from that single reading.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QDateTime at = now();
        // Because of short-circuit evaluation, the date is not sent if setting the time failed.
        if (CKT_SetDeviceTime(snoArg(terminal), at.time().hour(), at.time().minute(), at.time().second()) !=
                CKT_OK ||
            CKT_SetDeviceDate(snoArg(terminal), at.date().year(), at.date().month(), at.date().day()) !=
                CKT_OK)
            return false;
        // If a second reading still shows the same date, no midnight passed while sending;
        // otherwise the loop repeats with a new reading.
        if (now().date() == at.date())
            return true;
    }
    return true;
}

std::optional<TerminalIdentity> terminalIdentity(const TerminalEntry& terminal)
{
    DeviceInfo info {};
    std::int32_t c1 = 0, c2 = 0, c3 = 0;
    // Info and counts must both succeed; either failure returns nothing.
    if (CKT_GetDeviceInfo(snoArg(terminal), &info) != CKT_OK ||
        CKT_GetCounts(snoArg(terminal), &c1, &c2, &c3) != CKT_OK)
        return std::nullopt;
    TerminalIdentity id;
    id.majorVersion = info.MajorVersion;
    id.minorVersion = info.MinorVersion;
    for (int i = 0; i < 6; ++i)
        id.values[i] = info.Values[i];
    id.counts = {c1, c2, c3};
    return id;
}

std::optional<NetworkSettings> networkSettings(const TerminalEntry& terminal)
{
    NetInfo info {};
    if (CKT_GetDeviceNetInfo(snoArg(terminal), &info) != CKT_OK)
        return std::nullopt;
    return NetworkSettings {dotted(info.IPAddr), dotted(info.Mask), dotted(info.Gateway),
                            dotted(info.ServerIPAddr), macText(info.MAC)};
}

bool setNetworkSettings(const TerminalEntry& terminal, const NetworkSettings& before,
                        const NetworkSettings& after, QString* error)
{
    using Setter = std::int32_t (*)(std::int32_t, const std::uint8_t*);
    struct Field {
        const char* name;
        QString NetworkSettings::*member;
        int parts;
        Setter set;
    };
    // One table drives both passes; a six-part field is parsed in base 16, the others in base 10.
    const Field fields[] = {
        {"IP", &NetworkSettings::ip, 4, &CKT_SetDeviceIPAddr},
        {"Mask", &NetworkSettings::mask, 4, &CKT_SetDeviceMask},
        {"Gateway", &NetworkSettings::gateway, 4, &CKT_SetDeviceGateway},
        {"Server", &NetworkSettings::server, 4, &CKT_SetDeviceServerIPAddr},
        {"MAC", &NetworkSettings::mac, 6, &CKT_SetDeviceMAC},
    };
    // Every field is checked before anything is sent: a typing error never leaves the terminal
    // half changed.
    std::uint8_t bytes[5][6] = {};
    for (int i = 0; i < 5; ++i)
        if (!parseBytes(after.*fields[i].member, fields[i].parts, fields[i].parts == 6 ? 16 : 10, bytes[i])) {
            *error = QString::fromLatin1(fields[i].name);
            return false;
        }
    for (int i = 0; i < 5; ++i) {
        // The comparison ignores case, so "0a:…" against "0A:…" counts as unchanged and sends
        // nothing.
        if ((before.*fields[i].member).compare(after.*fields[i].member, Qt::CaseInsensitive) == 0)
            continue;
        // Fields sent before a failing one stay changed on the terminal.
        if (fields[i].set(snoArg(terminal), bytes[i]) != CKT_OK) {
            *error = QString::fromLatin1(fields[i].name);
            return false;
        }
    }
    return true;
}

std::optional<std::vector<TerminalPerson>> listPersons(const TerminalEntry& terminal,
                                                       const std::function<void(int, int)>& progress,
                                                       const std::function<bool()>& cancelled,
                                                       bool* wasCancelled)
{
    *wasCancelled = false;
    CKT_DownloadHandle handle = nullptr;
    if (CKT_ListPersonInfoEx(snoArg(terminal), &handle) != CKT_OK)
        return std::nullopt;
    std::vector<TerminalPerson> out;
    for (;;) {
        std::int32_t total = 0, count = 0;
        PersonInfo* persons = nullptr;
        // Each call hands back one chunk: CKT_OK marks the last, CKT_FAILED aborts, and any other
        // code means more follows.
        const std::int32_t r = CKT_ListPersonProgress(handle, &total, &count, &persons);
        // After a cancel, chunks are no longer copied, but polling continues until the library
        // reports the end.
        for (std::int32_t i = 0; persons != nullptr && i < count && !*wasCancelled; ++i) {
            const PersonInfo& p = persons[i];
            TerminalPerson t;
            t.id = p.PersonID;
            // `strnlen` bounds the read, so a name filling the whole array is read to its end.
            t.name = QString::fromUtf8(p.Name, static_cast<int>(strnlen(p.Name, sizeof p.Name)));
            const std::int32_t values[5] = {p.Value1, p.Value2, p.Value3, p.Value4, p.Value5};
            std::copy(values, values + 5, t.values);
            out.push_back(t);
        }
        // Freed before the failure check, so an aborted list releases its last chunk too.
        CKT_FreeMemory(persons);
        if (r == CKT_FAILED)
            return std::nullopt;
        if (!*wasCancelled && progress)
            progress(static_cast<int>(out.size()), total);
        if (r == CKT_OK)
            break;
        if (!*wasCancelled && cancelled && cancelled())
            *wasCancelled = true;
        // A 20 ms pause between polls keeps the loop from spinning while the terminal sends.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The list was read to its end, but a cancelled result is dropped.
    if (*wasCancelled)
        return std::nullopt;
    return out;
}

QString personNameProblem(const QString& name)
{
    // A name of five three-byte CJK characters is exactly 15 bytes and passes; a sixth character
    // makes 18 and gives "long".
    if (nameBytes(name).size() > 15)
        return QStringLiteral("long");
    for (const QChar c : {u',', u'(', u')', u'\r', u'\n'})
        if (name.contains(c))
            return QStringLiteral("character");
    return {};
}

PersonWrite writePerson(const TerminalEntry& terminal, const TerminalPerson& person)
{
    PersonInfo p {};
    p.PersonID = person.id;
    const QByteArray name = nameBytes(person.name);
    // At most one byte less than the array is copied, so the zero-initialised struct keeps a
    // terminating zero.
    std::memcpy(p.Name, name.constData(), std::min<std::size_t>(name.size(), sizeof p.Name - 1));
    p.Value1 = person.values[0];
    p.Value2 = person.values[1];
    p.Value3 = person.values[2];
    // CKT_OK means a new person and CKT_CHANGED an existing one updated; any other code is Failed.
    switch (CKT_ModifyPersonInfo(snoArg(terminal), &p)) {
    case CKT_OK:
        return PersonWrite::Added;
    case CKT_CHANGED:
        return PersonWrite::Changed;
    case CKT_TERMINAL_FULL:
        return PersonWrite::TerminalFull;
    default:
        return PersonWrite::Failed;
    }
}

PersonDelete deletePerson(const TerminalEntry& terminal, std::int32_t id)
{
    switch (CKT_DeletePersonInfo(snoArg(terminal), id)) {
    case CKT_OK:
        return PersonDelete::Deleted;
    case CKT_NOT_FOUND:
        return PersonDelete::NotFound;
    default:
        return PersonDelete::Failed;
    }
}

int templateToFile(const TerminalEntry& terminal, std::int32_t person, int finger, const QString& path)
{
    // An empty path is refused with the library's own code, before the terminal is contacted.
    if (path.isEmpty())
        return CKT_NO_FILE_NAME;
    const QString scratch = path + QStringLiteral(".part");
    const int r =
        CKT_GetFPTemplateSaveFile(snoArg(terminal), person, finger, QFile::encodeName(scratch).constData());
    // A failed read removes the partial scratch file and leaves any file at `path` untouched.
    if (r != CKT_OK) {
        QFile::remove(scratch);
        return r;
    }
    // rename(2) replaces an older file in one step; QFile::rename would refuse it.
    if (std::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(path).constData()) != 0) {
        // A failed rename leaves the older file at `path` in place and reports the file as not
        // written.
        QFile::remove(scratch);
        return CKT_FILE_NOT_WRITTEN;
    }
    return CKT_OK;
}

int templateFromFile(const TerminalEntry& terminal, std::int32_t person, int finger, const QString& path)
{
    if (path.isEmpty())
        return CKT_NO_FILE_NAME;
    // The library reads `path` directly; no scratch copy is needed for sending.
    return CKT_PutFPTemplateLoadFile(snoArg(terminal), person, finger, QFile::encodeName(path).constData());
}

bool recallRecords(const TerminalEntry& terminal, int number)
{
    // Only CKT_OK counts as success; `number` goes to the library unchanged.
    return CKT_RecallClockingRecord(snoArg(terminal), number) == CKT_OK;
}

} // namespace termdesk
