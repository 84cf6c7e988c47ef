// Reading Termdesk.dat: defaults, a written file read back, and files that are refused whole.
#include "terminal_config.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace termdesk {
namespace {

// Writes `text` as Termdesk.dat in `dir`, truncating any earlier content, and returns its path;
// the file is closed when `f` leaves scope.
QString writeFile(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("Termdesk.dat"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    return path;
}

TEST(TerminalConfig, DefaultsAndOverridesAreRead)
{
    QTemporaryDir dir;
    // The three kinds, one each: a serial terminal whose Sno is above the signed 32-bit range, a
    // TCP terminal with its own Sensorid and two Checktype overrides, and a dialup terminal with a
    // phone number.
    const QString path =
        writeFile(dir,
                  "[Terminals]\nCount=3\n"
                  "[Terminal1]\nKind=serial\nSno=4000123456\nPort=3\n"
                  "[Terminal2]\nKind=TCP\nSno=777\nSensorid=Gate\nChecktype2=x\nChecktype7=7\n"
                  "[Terminal3]\nKind=dialup\nSno=5\nPort=2\nPhone=5551234\n");
    QString error;
    const auto c = readTermdeskConfig(path, &error);
    ASSERT_TRUE(c) << error.toStdString();
    ASSERT_EQ(c->terminals.size(), 3u);
    EXPECT_EQ(c->terminals[0].kind, TerminalKind::Serial);
    EXPECT_EQ(c->terminals[0].sno, 4000123456u); // above int32: kept unsigned
    EXPECT_EQ(c->terminals[0].sensorid, QStringLiteral("23456"));
    EXPECT_EQ(c->terminals[0].checktypes, defaultChecktypes());
    EXPECT_EQ(c->terminals[1].sensorid, QStringLiteral("Gate"));
    // Only Checktype2 and Checktype7 are overridden; index 0 keeps the default 'I'.
    EXPECT_EQ(c->terminals[1].checktypes.value(2), u'x');
    EXPECT_EQ(c->terminals[1].checktypes.value(7), u'7');
    EXPECT_EQ(c->terminals[1].checktypes.value(0), u'I');
    EXPECT_EQ(c->terminals[2].sensorid, QStringLiteral("5"));
    EXPECT_EQ(c->terminals[2].phone, QStringLiteral("5551234"));

    // Written and read back the same (the file is rewritten in place of the old one).
    ASSERT_TRUE(writeTermdeskConfig(path, *c, &error)) << error.toStdString();
    // The written file must give back the same Sno, Sensorid and check types for every terminal.
    const auto again = readTermdeskConfig(path, &error);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->terminals.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(again->terminals[i].sno, c->terminals[i].sno);
        EXPECT_EQ(again->terminals[i].sensorid, c->terminals[i].sensorid);
        EXPECT_EQ(again->terminals[i].checktypes, c->terminals[i].checktypes);
    }
}

TEST(TerminalConfig, MissingFileIsEmpty)
{
    QTemporaryDir dir;
    QString error;
    // A Termdesk.dat that does not exist reads as a config with no terminals, not as an error.
    const auto c = readTermdeskConfig(dir.filePath(QStringLiteral("Termdesk.dat")), &error);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->terminals.empty());
}

TEST(TerminalConfig, UnusableFilesAreRefusedNamingThePlace)
{
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Every case must be refused as a whole, with an error naming the key or section at fault: a
    // count that is not a number, a missing section, an unknown kind, a negative Sno and one of
    // 2^32, port 10, dialup without a phone, a six-digit Sensorid, a two-character check type, and
    // the same Sno twice.
    const Case cases[] = {
        {"[Terminals]\nCount=two\n", "Count"},
        {"[Terminals]\nCount=2\n[Terminal1]\nKind=tcp\nSno=1\n", "[Terminal2]"},
        {"[Terminals]\nCount=1\n[Terminal1]\nKind=usb\nSno=1\n", "Kind"},
        {"[Terminals]\nCount=1\n[Terminal1]\nKind=tcp\nSno=-4\n", "Sno"},
        {"[Terminals]\nCount=1\n[Terminal1]\nKind=tcp\nSno=4294967296\n", "Sno"},
        {"[Terminals]\nCount=1\n[Terminal1]\nKind=serial\nSno=1\nPort=10\n", "Port"},
        {"[Terminals]\nCount=1\n[Terminal1]\nKind=dialup\nSno=1\nPort=1\n", "Phone"},
        {"[Terminals]\nCount=1\n[Terminal1]\nKind=tcp\nSno=1\nSensorid=123456\n", "Sensorid"},
        {"[Terminals]\nCount=1\n[Terminal1]\nKind=tcp\nSno=1\nChecktype0=IN\n", "Checktype0"},
        {"[Terminals]\nCount=2\n[Terminal1]\nKind=tcp\nSno=1\n[Terminal2]\nKind=tcp\nSno=1\n", "twice"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        QString error;
        // Each case gets its own temporary directory, so no file from an earlier case is left
        // behind.
        EXPECT_FALSE(readTermdeskConfig(writeFile(dir, c.text), &error)) << c.text;
        EXPECT_TRUE(error.contains(QLatin1String(c.mentions))) << c.text << " -> " << error.toStdString();
    }
}

} // namespace
} // namespace termdesk
