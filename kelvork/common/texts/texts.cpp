/*
 * Holds the process-wide lookup state and answers every text request from it. configure() stores
 * the program folder, language and base name, then reads the font record through the same lookup
 * path. Each lookup records itself for any live KeyRecorder, asks currentFile() for the parsed
 * file at the current path (re-parsing only when the file's path, existence, time or size
 * changed), applies the line-break rule and falls back to the converted default.
 * resolveFontFamily() and screenFont() turn the stored font record into an installed family.
 */
#include "texts.h"

#include "ini_file.h"
#include "language_files.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <optional>

namespace kelvork::texts {

namespace {

// Until configure() runs, lookups use language 1, base name "Kelvork" and an empty program folder.
struct State {
    QString programFolder;
    int language = 1;
    QString baseName = QStringLiteral("Kelvork");
};

State& state()
{
    // Created on first use and shared by every function below.
    static State s;
    return s;
}

// The parsed language file with the file identity it was read from; read again when the file
// is replaced, changed or deleted, so a lookup always sees the file's current content.
struct CachedFile {
    QString path;
    bool exists = false;
    QDateTime modified;
    qint64 size = -1;
    std::optional<IniFile> ini;
};

// Checks the file on each call and re-parses when path, existence, modification time or size
// differ from the cached values; configure() with another language changes the path and so forces
// a re-parse. The returned reference is replaced by the next call that re-parses.
const IniFile& currentFile()
{
    static CachedFile cache;
    const QString path = languageFilePath();
    const QFileInfo info(path);
    const bool exists = info.exists();
    // A missing file is stored as an invalid time and size -1, so repeated lookups on a
    // still-missing file match the cache instead of re-parsing every time.
    const QDateTime modified = exists ? info.lastModified() : QDateTime();
    const qint64 size = exists ? info.size() : -1;
    if (!cache.ini || cache.path != path || cache.exists != exists || cache.modified != modified ||
        cache.size != size) {
        cache.ini.emplace(path);
        cache.path = path;
        cache.exists = exists;
        cache.modified = modified;
        cache.size = size;
    }
    return *cache.ini;
}

// Points at the one KeyRecorder alive, or is null when none records.
KeyRecorder* activeRecorder = nullptr;

int toInt(const QString& text, int fallback)
{
    bool ok = false;
    // Trimming lets " 10 " parse as 10; text that is not a whole number gives the fallback.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

// Runs before the file is read, so every call is recorded, repeats included, whether or not the
// file holds the key.
void recordLookup(const QString& section, const QString& key, const QString& defaultText)
{
    if (activeRecorder)
        activeRecorder->entries_.append({section, key, defaultText});
}

KeyRecorder::KeyRecorder()
{
    // Only checked in debug builds; a second recorder otherwise silently takes over.
    Q_ASSERT(!activeRecorder);
    activeRecorder = this;
}

KeyRecorder::~KeyRecorder() { activeRecorder = nullptr; }

QString languageExtension(int language)
{
    switch (language) {
    case 2:
        return QStringLiteral(".en");
    case 3:
        return QStringLiteral(".cht");
    default:
        return QStringLiteral(".chs");
    }
}

// The state must be set before readFontSet(), because that reads through lookup() and so through
// the path built from this state.
void configure(const QString& programFolder, int language, const QString& baseName)
{
    State& s = state();
    s.baseName = baseName;
    s.programFolder = programFolder;
    // An empty folder stays empty rather than becoming "/".
    if (!s.programFolder.isEmpty() && !s.programFolder.endsWith(QLatin1Char('/')))
        s.programFolder += QLatin1Char('/');
    s.language = language;
    fontSet() = readFontSet();
}

TFontSet readFontSet()
{
    TFontSet font;
    font.name = lookup(QStringLiteral("LanguageOptions"), QStringLiteral("FontName"), QStringLiteral("宋体"));
    font.size =
        toInt(lookup(QStringLiteral("LanguageOptions"), QStringLiteral("FontSize"), QStringLiteral("9")), 9);
    font.charSet = toInt(
        lookup(QStringLiteral("LanguageOptions"), QStringLiteral("FontCharSet"), QStringLiteral("1")), 1);
    return font;
}

QString languageFilePath()
{
    // The program folder's own file first, then the installed one (language_files.h).
    return findLanguageFile(state().baseName, state().language, state().programFolder);
}

int language() { return state().language; }

// Example: "\r\nfirst" splits into "" and "first", the leading empty piece is dropped and "first"
// remains; a value without the sequence is a single piece and is left alone.
QString convertLineBreaks(const QString& value)
{
    QStringList pieces = value.split(QStringLiteral("\\r\\n"));
    if (pieces.size() > 1 && pieces.first().isEmpty())
        pieces.removeFirst();
    QString joined = pieces.join(QLatin1Char('\n'));
    // Built-in defaults may carry a real CR LF; the screens show '\n' as the line break.
    joined.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return joined;
}

QString lookup(const QString& section, const QString& key, const QString& defaultText)
{
    recordLookup(section, key, defaultText);
    const QString value = convertLineBreaks(currentFile().value(section, key, defaultText));
    // A value that is empty after conversion, whether empty in the file or only a leading break,
    // gives the converted default.
    return value.isEmpty() ? convertLineBreaks(defaultText) : value;
}

QString resource(const QString& key, const QString& defaultText)
{
    return lookup(QStringLiteral("Resource"), key, defaultText);
}

// Four steps in order: an installed family equal to `name` ignoring case, the preferred Noto CJK
// families for the language, the first family that supports the language's Chinese script, then
// the system's general font.
QString resolveFontFamily(const QString& name, int language)
{
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families)
        if (family.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return family;
    // The Windows names (宋体, SimSun, 細明體 ...) do not exist here: take a family that shows the
    // interface's script, the one the set-up installs first.
    const bool traditional = language == 3;
    // Only language 3 counts as Traditional Chinese; every other value prefers the Simplified
    // family first.
    const QStringList preferred = traditional
        ? QStringList {QStringLiteral("Noto Sans CJK TC"), QStringLiteral("Noto Sans CJK HK"),
                       QStringLiteral("Noto Sans CJK SC")}
        : QStringList {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK TC")};
    for (const QString& wanted : preferred)
        if (families.contains(wanted, Qt::CaseInsensitive))
            return wanted;
    const auto script = traditional ? QFontDatabase::TraditionalChinese : QFontDatabase::SimplifiedChinese;
    for (const QString& family : families)
        if (QFontDatabase::writingSystems(family).contains(script))
            return family;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QFont screenFont()
{
    const TFontSet& choice = fontSet();
    QFont font(resolveFontFamily(choice.name, language()));
    // A size of zero or below keeps the font's default point size.
    if (choice.size > 0)
        font.setPointSize(choice.size);
    return font;
}

} // namespace kelvork::texts
