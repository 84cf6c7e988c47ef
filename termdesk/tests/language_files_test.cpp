// Termdesk's language files: the three hold the same keys, every key the program looks up, and
// no menu or page of any language has two items with the same access key.
#include "apply_texts.h"
#include "frm_termdesk.h"
#include "frm_terminal.h"
#include "simulated_site.h"
#include "texts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace termdesk {
namespace {

// The folder comes from a build-time definition, and the lookup test scans the folder above it for
// program sources.
const QString kFolder = QStringLiteral(TERMDESK_LANGUAGES_DIR);
// Each name is a file suffix: entries() reads "Termdesk." followed by it.
const QStringList kLanguages = {QStringLiteral("chs"), QStringLiteral("en"), QStringLiteral("cht")};

// "Section/Key" -> value, sections and keys as the profile rules compare them (letter case aside).
std::map<QString, QString> entries(const QString& language)
{
    QFile file(kFolder + QStringLiteral("/Termdesk.") + language);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << file.fileName().toStdString();
    std::map<QString, QString> out;
    QString section;
    QTextStream in(&file);
    while (!in.atEnd()) {
        // Lines are trimmed before the checks below, so indented comments and section headers are
        // still recognised; blank lines and lines starting with ';' add nothing.
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // Section names are lower-cased and apply to every key until the next header; a key
            // before any header gets an empty section, giving "/key".
            section = line.mid(1, line.size() - 2).toLower();
            continue;
        }
        const int eq = line.indexOf(u'=');
        // A line without '=' or starting with it fails the expectation, but reading goes on.
        EXPECT_GT(eq, 0) << language.toStdString() << ": " << line.toStdString();
        const QString key = section + u'/' + line.left(eq).trimmed().toLower();
        // A repeated key is reported for that language, and the later value replaces the earlier
        // one in the map.
        EXPECT_EQ(out.count(key), 0u) << language.toStdString() << " repeats " << key.toStdString();
        // The value is everything after the first '=', so it may itself contain '='; spaces just
        // after '=' stay, since only the whole line was trimmed.
        out[key] = line.mid(eq + 1);
    }
    return out;
}

// The letter after a single '&', upper-cased; none for a text without one.
QChar accessKey(const QString& text)
{
    // The loop stops one short of the end, so a trailing '&' gives no key; for "Save && close" the
    // pair is stepped over together and the result is null.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        // For "E&xit" this returns 'X', so keys of different letter case count as the same key.
        return text[i + 1].toUpper();
    }
    return {};
}

QStringList duplicateKeys(const QStringList& texts)
{
    // Texts are grouped by key letter in an ordered map, so the result is listed by letter, not by
    // input order.
    std::map<QChar, QStringList> byKey;
    for (const QString& t : texts)
        if (const QChar k = accessKey(t); !k.isNull())
            byKey[k] << t;
    QStringList out;
    for (const auto& [key, items] : byKey)
        if (items.size() > 1)
            out << items.join(QStringLiteral(" / "));
    return out;
}

TEST(LanguageFiles, TheThreeFilesHoldTheSameKeysWithValues)
{
    const auto chs = entries(QStringLiteral("chs"));
    ASSERT_FALSE(chs.empty());
    // The loop also compares chs with itself; for the other two, the two checks below together
    // require the same key set, with every value non-empty.
    for (const QString& language : kLanguages) {
        SCOPED_TRACE(language.toStdString());
        const auto other = entries(language);
        for (const auto& [key, value] : chs)
            EXPECT_TRUE(other.count(key) > 0 && !other.at(key).isEmpty()) << "missing " << key.toStdString();
        for (const auto& [key, value] : other)
            EXPECT_EQ(chs.count(key), 1u) << "only here: " << key.toStdString();
    }
}

// The keys the window and the dialog ask for, and the messages named in the sources.
TEST(LanguageFiles, HoldEveryKeyTheProgramLooksUp)
{
    testing::SimulatedSite site;
    kelvork::texts::configure(site.folder(), 1, QStringLiteral("Termdesk"));
    QList<kelvork::texts::KeyRecorder::Entry> asked;
    {
        // The window and the dialog are built while the recorder exists, and their entries are
        // copied before the block ends and destroys all three.
        kelvork::texts::KeyRecorder recorder;
        TFrmTermdesk window(site.folder());
        TFrmTerminal dialog(TerminalEntry {}, {});
        asked = recorder.entries();
    }
    // Every .cpp below the parent of the languages folder is scanned, subfolders included.
    QDirIterator sources(kFolder + QStringLiteral("/.."), {QStringLiteral("*.cpp")}, QDir::Files,
                         QDirIterator::Subdirectories);
    // Only names written literally as resource(QStringLiteral("Name")) with word characters are
    // found; names built at run time are not.
    static const QRegularExpression literal(QStringLiteral(R"re(resource\(QStringLiteral\("(\w+)"\))re"));
    while (sources.hasNext()) {
        const QString path = sources.next();
        // Test sources are left out, so names in their own strings are not required.
        if (path.contains(QStringLiteral("/tests/")))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const auto& m : literal.globalMatch(QString::fromUtf8(f.readAll())))
            asked.append({QStringLiteral("Resource"), m.captured(1), QStringLiteral("x")});
    }
    // A total of 100 or fewer shows that recording or scanning found almost nothing, and it stops
    // the test.
    ASSERT_GT(asked.size(), 100);
    for (const QString& language : kLanguages) {
        const auto file = entries(language);
        for (const auto& e : asked) {
            if (!e.defaultText.contains(QRegularExpression(QStringLiteral("\\w"))))
                continue; // hints and other texts without a default of their own
            // Section and key are lower-cased, as entries() stores them, so letter case never
            // causes a miss.
            EXPECT_EQ(file.count(e.section.toLower() + u'/' + e.key.toLower()), 1u)
                << "Termdesk." << language.toStdString() << " [" << e.section.toStdString() << "] "
                << e.key.toStdString();
        }
    }
}

// Each menu, the menu bar and each page of buttons, in every language.
TEST(LanguageFiles, AccessKeysAreUniqueWithinEachMenuAndPage)
{
    testing::SimulatedSite site;
    for (int language = 1; language <= 3; ++language) {
        SCOPED_TRACE(language);
        // Unlike the lookup test, the texts come from the real language folder, numbered 1 to 3.
        kelvork::texts::configure(kFolder, language, QStringLiteral("Termdesk"));
        TFrmTermdesk window(site.folder());
        if (language == 2) {
            // Ties configuration number 2 to the English file.
            EXPECT_EQ(window.B_Download->text(), QStringLiteral("&Download records"));
        }
        QStringList titles;
        for (QMenu* menu : {window.N_System, window.N_Terminal}) {
            titles << menu->title();
            QStringList items;
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    items << a->text();
            EXPECT_EQ(items.size(), 3);
            EXPECT_EQ(duplicateKeys(items), QStringList()) << menu->objectName().toStdString();
        }
        // The two menu titles share the menu bar, so their keys must differ as well.
        EXPECT_EQ(duplicateKeys(titles), QStringList());
        for (int page = 0; page < window.PC_Terminal->count(); ++page) {
            QStringList buttons;
            // findChildren searches recursively by default, so buttons inside nested widgets of a
            // page are included.
            for (QPushButton* b : window.PC_Terminal->widget(page)->findChildren<QPushButton*>())
                buttons << b->text();
            EXPECT_EQ(duplicateKeys(buttons), QStringList()) << page;
        }
    }
}

TEST(LanguageFiles, AccessKeyOfAText)
{
    EXPECT_EQ(accessKey(QStringLiteral("E&xit")), QChar(u'X'));
    EXPECT_EQ(accessKey(QStringLiteral("退出(&x)")), QChar(u'X'));
    EXPECT_TRUE(accessKey(QStringLiteral("Save && close")).isNull());
    EXPECT_EQ(duplicateKeys({QStringLiteral("&Print"), QStringLiteral("&Preview"), QStringLiteral("&Open")}),
              QStringList {QStringLiteral("&Print / &Preview")});
}

} // namespace
} // namespace termdesk
