/*
 * Checks the punch-file reader, the time parser and the writer against byte strings written out in
 * each test. readAll drives PunchFileReader::next until it returns false, checks that line numbers
 * count up from 1, and copies the four text fields so each case can compare them. The reader cases
 * pin where a file ends (at the end of the bytes or at the first empty line), how missing TABs
 * leave fields empty, and how the encoding is chosen from the part that is actually read. The
 * writer tests format punches, write them to a temporary folder and read them back through the
 * same reader, and check that a refused punch leaves an existing file unchanged.
 */
#include "punch_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvork::records;

namespace {

// The four fields of one read line, held as plain strings so a case can list its expected lines
// directly.
struct ReadLine {
    QString userid, checktime, sensorid, checktype;
};

// Reads every line of `bytes`. When `encoding` is given, it receives the reader's choice after the
// last line, so that choice reflects only the bytes that were read.
std::vector<ReadLine> readAll(const QByteArray& bytes, PunchEncoding* encoding = nullptr)
{
    PunchFileReader reader(bytes);
    std::vector<ReadLine> out;
    PunchLine line;
    while (reader.next(line)) {
        // Each returned line must carry the next number counting from 1, so a line dropped inside
        // the reader would fail here.
        EXPECT_EQ(line.number, static_cast<int>(out.size()) + 1);
        out.push_back({line.userid, line.checktime, line.sensorid, line.checktype});
    }
    if (encoding)
        *encoding = reader.encoding();
    return out;
}

TEST(PunchFileReader, SplitsLinesAndFieldsAsWritten)
{
    // `lines` lists what the reader must return, in order. It is empty when nothing may be
    // returned, as with an empty first line.
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<ReadLine> lines;
    };
    const std::vector<Case> cases = {
        {"CR LF, LF and a last line without its end",
         "12\t2004-01-31 08:01:00\t1\tI\r\n13\t2004-01-31 17:30:05\t2\tO\n14\t2004-02-01 09:00:00\t3\ti",
         {{"12", "2004-01-31 08:01:00", "1", "I"},
          {"13", "2004-01-31 17:30:05", "2", "O"},
          {"14", "2004-02-01 09:00:00", "3", "i"}}},
        {"a last line cut after its CR",
         "12\t2004-01-31 08:01:00\t1\tI\r",
         {{"12", "2004-01-31 08:01:00", "1", "I"}}},
        {"the first empty line ends the file",
         "12\t2004-01-31 08:01:00\t1\tI\r\n\r\n13\t2004-01-31 08:02:00\t1\tI\r\n",
         {{"12", "2004-01-31 08:01:00", "1", "I"}}},
        {"an empty line after LF alone ends it too",
         "12\t2004-01-31 08:01:00\t1\tI\n\n13\t2004-01-31 08:02:00\t1\tI\n",
         {{"12", "2004-01-31 08:01:00", "1", "I"}}},
        {"an empty first line: nothing", "\r\n12\t2004-01-31 08:01:00\t1\tI\r\n", {}},
        {"no TAB: every field empty", "no tab here\r\n", {{"", "", "", ""}}},
        {"a field whose TAB is missing is empty",
         "12\t2004-01-31 08:01:00\t1\r\n12\t2004-01-31 08:01:00\r\n",
         {{"12", "2004-01-31 08:01:00", "", ""}, {"12", "", "", ""}}},
        {"the type is everything after the third TAB",
         "12\t2004-01-31 08:01:00\t1\tI\tx \r\n",
         {{"12", "2004-01-31 08:01:00", "1", "I\tx "}}},
        {"a midnight punch is the date alone",
         "12\t2004-02-01\t1\tO\r\n",
         {{"12", "2004-02-01 00:00:00", "1", "O"}}},
        {"fields are kept as written, blanks included",
         " 12 \t2004-01-31 08:01:00\t 1\t\r\n",
         {{" 12 ", "2004-01-31 08:01:00", " 1", ""}}},
        {"an unreadable time is empty", "12\t31.01.2004 08:01\t1\tI\r\n", {{"12", "", "1", "I"}}},
    };
    // The trace tags any failure with the case name. The count is asserted first so the field
    // checks never index past the shorter vector.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = readAll(c.bytes);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].userid, c.lines[i].userid) << i;
            EXPECT_EQ(lines[i].checktime, c.lines[i].checktime) << i;
            EXPECT_EQ(lines[i].sensorid, c.lines[i].sensorid) << i;
            EXPECT_EQ(lines[i].checktype, c.lines[i].checktype) << i;
        }
    }
}

// Covers UTF-8 with a mark, UTF-8 without one, and GB18030, and shows that only the bytes up to
// the ending empty line decide.
TEST(PunchFileReader, ReadsUtf8WithOrWithoutMarkElseGb18030)
{
    PunchEncoding encoding;
    // "州" (the terminal number) and "签" (the type) in each encoding.
    auto lines = readAll("\xEF\xBB\xBF"
                         "12\t2004-01-31 08:01:00\t\xE5\xB7\x9E\t\xE7\xAD\xBE\r\n",
                         &encoding);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(encoding, PunchEncoding::Utf8);
    // The mark is stripped before fields are split, so the first field is exactly "12".
    EXPECT_EQ(lines[0].userid, "12"); // the mark is not part of the first employee number
    EXPECT_EQ(lines[0].sensorid, QString::fromUtf8("州"));
    EXPECT_EQ(lines[0].checktype, QString::fromUtf8("签"));

    lines = readAll("12\t2004-01-31 08:01:00\t\xE5\xB7\x9E\t\xE7\xAD\xBE\r\n", &encoding);
    EXPECT_EQ(encoding, PunchEncoding::Utf8);
    EXPECT_EQ(lines.at(0).sensorid, QString::fromUtf8("州"));

    // With no mark, these bytes are expected to be read as GB18030. That choice applies to the
    // whole file, and the plain ASCII second line still reads unchanged.
    lines = readAll("12\t2004-01-31 08:01:00\t\xD6\xDD\t\xC7\xA9\r\n13\t2004-01-31 08:02:00\t1\tI\r\n",
                    &encoding);
    EXPECT_EQ(encoding, PunchEncoding::Gb18030);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].sensorid, QString::fromUtf8("州"));
    EXPECT_EQ(lines[0].checktype, QString::fromUtf8("签"));
    EXPECT_EQ(lines[1].checktype, "I");

    // Only the part that is read decides: GB18030 bytes after the empty line do not count.
    lines = readAll("12\t2004-01-31 08:01:00\t\xE5\xB7\x9E\tI\r\n\r\n\xD6\xDD\r\n", &encoding);
    EXPECT_EQ(encoding, PunchEncoding::Utf8);
    EXPECT_EQ(lines.at(0).sensorid, QString::fromUtf8("州"));
}

TEST(PunchFileReader, ReportsTheLineAsRead)
{
    // reader.text gives the whole line decoded in the file's encoding, without its line end. The
    // GB18030 bytes come back as the character, and the TAB-less second line comes back intact.
    const QByteArray bytes = "12\t2004-01-31 08:01:00\t\xD6\xDD\tI\r\nnothing\n";
    PunchFileReader reader(bytes);
    PunchLine line;
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(reader.text(line), QString::fromUtf8("12\t2004-01-31 08:01:00\t州\tI"));
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line.number, 2);
    EXPECT_EQ(reader.text(line), "nothing");
    // The final LF ends the file without producing an extra empty line.
    EXPECT_FALSE(reader.next(line));
}

TEST(PunchTime, ReadsTheProgramsFormsAndRefusesTheRest)
{
    // Each pair is the input and its stored form; an empty stored form means refused. Accepted
    // inputs: the date alone (midnight), single-digit parts padded, missing seconds as :00, outer
    // blanks trimmed. Refused inputs: impossible dates such as 2003-02-29, hour 24, minute 60, a
    // two-digit year, a T separator, an hour alone, trailing text, and empty text.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"2004-01-31 08:01:00", "2004-01-31 08:01:00"},
        {"2004-01-31", "2004-01-31 00:00:00"},
        {"2004-1-5 8:01:09", "2004-01-05 08:01:09"},
        {"2004-01-31 08:01", "2004-01-31 08:01:00"},
        {" 2004-01-31 08:01:00 ", "2004-01-31 08:01:00"},
        {"2004-02-29 23:59:59", "2004-02-29 23:59:59"},
        {"2003-02-29 08:00:00", ""}, // no such day
        {"2004-01-31 24:00:00", ""},
        {"2004-01-31 08:60:00", ""},
        {"2004-13-01", ""},
        {"04-01-31 08:01:00", ""},
        {"2004-01-31T08:01:00", ""},
        {"2004-01-31 08", ""},
        {"2004-01-31 08:01:00x", ""},
        {"", ""},
    };
    for (const auto& [text, stored] : cases)
        EXPECT_EQ(readPunchTime(QString::fromLatin1(text)), QString::fromLatin1(stored)) << text;
}

TEST(PunchFileWriter, WritesLinesThatReadBackTheSame)
{
    const std::vector<PunchRecord> punches = {
        {"12", "2004-01-31 08:01:00", "1", "I"},
        {"12", "2004-02-01 00:00:00", QString::fromUtf8("州"), "O"},
        {"13", "2004-02-01 09:00:00", "", ""},
    };
    EXPECT_EQ(formatPunchLine(punches[0]), QByteArray("12\t2004-01-31 08:01:00\t1\tI\r\n"));
    // A midnight time is written as the date alone, and non-ASCII text as UTF-8 bytes. Both are
    // forms the reader accepts back.
    EXPECT_EQ(formatPunchLine(punches[1]), QByteArray("12\t2004-02-01\t\xE5\xB7\x9E\tO\r\n"));

    QTemporaryDir dir;
    const QString path = dir.filePath("punches.txt");
    QString error;
    // The third punch, with an empty terminal and type, must come back as empty fields rather than
    // being lost.
    ASSERT_TRUE(writePunchFile(path, punches, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto lines = readAll(file.readAll());
    ASSERT_EQ(lines.size(), punches.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].userid, punches[i].userid);
        EXPECT_EQ(lines[i].checktime, punches[i].checktime);
        EXPECT_EQ(lines[i].sensorid, punches[i].sensorid);
        EXPECT_EQ(lines[i].checktype, punches[i].checktype);
    }
}

TEST(PunchFileWriter, RefusesPunchesThatWouldReadBackOtherwiseAndKeepsTheOldFile)
{
    // Each bad punch would split or end the line when written (a TAB or CR LF inside a field), or
    // has a time readPunchTime refuses. So formatPunchLine returns empty bytes and fills the error
    // text.
    const std::vector<PunchRecord> bad = {
        {"1\t2", "2004-01-31 08:01:00", "1", "I"},
        {"12", "2004-01-31 08:01:00", "1\t", "I"},
        {"12", "2004-01-31 08:01:00", "1", "I\r\n"},
        {"12", "yesterday", "1", "I"},
    };
    for (const PunchRecord& punch : bad) {
        QString error;
        EXPECT_TRUE(formatPunchLine(punch, &error).isEmpty()) << punch.userid.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("punches.txt");
    ASSERT_TRUE(writePunchFile(path, {{"12", "2004-01-31 08:01:00", "1", "I"}}));
    QString error;
    // The second punch is bad, so the whole write fails. The file written just before must stay
    // byte for byte as it was, with none of the new first punch in it.
    EXPECT_FALSE(writePunchFile(path, {{"13", "2004-01-31 08:01:00", "1", "I"}, bad[0]}, &error));
    EXPECT_TRUE(error.contains("TAB")) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("12\t2004-01-31 08:01:00\t1\tI\r\n"));
}

} // namespace
