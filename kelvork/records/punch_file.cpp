/*
 * Reads and writes the TAB-separated punch file. The reader's constructor skips a UTF-8 byte-order
 * mark, finds where the readable part ends (the first empty line), and picks UTF-8 or GB18030 by
 * strictly validating only that part. next() then slices each line in place, splits off three
 * fields at their TABs, decodes each one, and normalises the time through readPunchTime. On the
 * writing side, formatPunchLine refuses any punch that would not read back unchanged, and
 * writePunchFile streams the accepted lines through a QSaveFile in 64 KiB chunks.
 */
#include "punch_file.h"

#include <QDate>
#include <QSaveFile>
#include <QStringDecoder>

namespace kelvork::records {

namespace {

constexpr char kTab = '\t';

bool startsWithBom(QByteArrayView bytes) { return bytes.startsWith("\xEF\xBB\xBF"); }

// Where the part that is read ends: the end of the file, or the start of its first empty line.
qsizetype endOfContent(QByteArrayView bytes, qsizetype from)
{
    // Example: for "a\r\n\r\nb" the first line "a\r" has length 2, so lineStart moves to 3. The
    // lone "\r" there counts as empty, so 3 is returned and "b" is never read.
    qsizetype lineStart = from;
    while (lineStart < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', lineStart);
        const qsizetype lineEnd = lf < 0 ? bytes.size() : lf;
        const qsizetype length = lineEnd - lineStart;
        if (length == 0 || (length == 1 && bytes[lineStart] == '\r'))
            return lineStart;
        if (lf < 0)
            return bytes.size();
        lineStart = lf + 1;
    }
    // Reached when the last line ends with LF exactly at the end, as in "a\n", which returns 2: a
    // trailing LF is not an empty line.
    return bytes.size();
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        // E0 and F0 raise the lower bound to refuse overlong forms, ED caps the second byte to
        // exclude surrogates, and F4 caps it to stay at or below U+10FFFF.
        unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            // C0, C1 and F5 to FF can never start a valid sequence.
            return false;
        }
        // The lead needs `extra` bytes after it. For example, E2 with only two bytes left gives
        // end - p == 2 == extra, which is refused.
        if (end - p <= extra)
            return false;
        if (p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i <= extra; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        p += extra + 1;
    }
    return true;
}

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Reads 1 to `maxDigits` digits at `i`; false when there are none.
bool readNumber(QStringView text, qsizetype& i, int maxDigits, int& value)
{
    value = 0;
    int digits = 0;
    while (i < text.size() && digits < maxDigits && text[i] >= u'0' && text[i] <= u'9') {
        value = value * 10 + (text[i].unicode() - u'0');
        ++i;
        ++digits;
    }
    return digits > 0;
}

bool expect(QStringView text, qsizetype& i, QChar c)
{
    if (i >= text.size() || text[i] != c)
        return false;
    ++i;
    return true;
}

void appendTwoDigits(QString& out, int value)
{
    out += QChar(u'0' + value / 10);
    out += QChar(u'0' + value % 10);
}

// Normalises before writing, so "2004-02-01 00:00:00" is written as "2004-02-01".
QString writtenTime(const QString& checktime, QString* error)
{
    const QString stored = readPunchTime(checktime);
    if (stored.isEmpty()) {
        if (error)
            *error = QStringLiteral("The punch time \"%1\" cannot be read.").arg(checktime);
        return {};
    }
    // The reader takes the date alone as midnight, and so did every program that read these files.
    return stored.endsWith(QLatin1String(" 00:00:00")) ? stored.left(10) : stored;
}

} // namespace

PunchFileReader::PunchFileReader(QByteArrayView bytes)
    : bytes_(bytes)
{
    if (startsWithBom(bytes_)) {
        // Skipping the mark keeps it out of the first employee number.
        pos_ = 3;
        end_ = endOfContent(bytes_, pos_);
        encoding_ = PunchEncoding::Utf8;
        return;
    }
    end_ = endOfContent(bytes_, 0);
    // Only the readable part is validated, so bytes after the first empty line cannot change the
    // encoding.
    encoding_ = isValidUtf8(bytes_.sliced(0, end_)) ? PunchEncoding::Utf8 : PunchEncoding::Gb18030;
}

QString PunchFileReader::decode(QByteArrayView bytes) const
{
    if (encoding_ == PunchEncoding::Utf8)
        return QString::fromUtf8(bytes);
    // ASCII bytes decode the same under Latin-1, which avoids the stateful decoder for the usual
    // digits and letters.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    // Neither LF nor TAB can be part of a GB18030 character, so fields decode on their own.
    gb18030_.resetState();
    return gb18030_.decode(bytes);
}

bool PunchFileReader::next(PunchLine& line)
{
    if (pos_ >= end_)
        return false;
    qsizetype lineEnd = bytes_.indexOf('\n', pos_);
    if (lineEnd < 0 || lineEnd > end_)
        lineEnd = end_;
    // At the end without an LF, next equals end_, so the following call returns false.
    const qsizetype next = lineEnd < bytes_.size() && bytes_[lineEnd] == '\n' ? lineEnd + 1 : lineEnd;
    // The CR of CR LF; also at the very end, where a file cut after its CR lost the LF.
    if (lineEnd > pos_ && bytes_[lineEnd - 1] == '\r')
        --lineEnd;
    line.raw = bytes_.sliced(pos_, lineEnd - pos_);
    pos_ = next;
    // Counts returned lines, so the first is 1.
    line.number = ++number_;

    // The first three fields each end at their TAB; the type is the rest after the third.
    QByteArrayView rest = line.raw;
    QByteArrayView fields[3];
    bool complete = true;
    // Once a TAB is missing, the remaining fields stay empty. For "12\t2004-01-31", the id is
    // "12", while the time, the terminal and the type are all empty.
    for (auto& field : fields) {
        const qsizetype tab = complete ? rest.indexOf(kTab) : -1;
        if (tab < 0) {
            complete = false;
            field = {};
            continue;
        }
        field = rest.first(tab);
        rest = rest.sliced(tab + 1);
    }
    line.userid = decode(fields[0]);
    // An empty result marks an unreadable time; a missing field gives the same.
    line.checktime = readPunchTime(decode(fields[1]));
    line.sensorid = decode(fields[2]);
    line.checktype = complete ? decode(rest) : QString();
    return true;
}

QString PunchFileReader::text(const PunchLine& line) const { return decode(line.raw); }

QString readPunchTime(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    int year, month, day, hour = 0, minute = 0, second = 0;
    // The year must be exactly four digits at the start. Example: " 2004-1-5 8:01 " becomes
    // "2004-01-05 08:01:00".
    if (!readNumber(text, i, 4, year) || i != 4 || !expect(text, i, u'-') || !readNumber(text, i, 2, month) ||
        !expect(text, i, u'-') || !readNumber(text, i, 2, day))
        return {};
    if (i < text.size()) {
        // At least one blank must separate date and time; extra blanks are skipped.
        if (text[i] != u' ')
            return {};
        while (i < text.size() && text[i] == u' ')
            ++i;
        if (!readNumber(text, i, 2, hour) || !expect(text, i, u':') || !readNumber(text, i, 2, minute))
            return {};
        // Seconds are optional, but a colon after the minutes must be followed by digits.
        if (i < text.size() && (!expect(text, i, u':') || !readNumber(text, i, 2, second)))
            return {};
        if (i != text.size())
            return {};
    }
    // Rejects impossible dates such as 2004-02-30, year 0000, and out-of-range clock fields.
    if (!QDate::isValid(year, month, day) || year < 1 || hour > 23 || minute > 59 || second > 59)
        return {};
    QString out;
    out.reserve(19);
    // Pads small years back to four digits: 99 becomes "0099".
    out += QString::number(year).rightJustified(4, u'0');
    out += u'-';
    appendTwoDigits(out, month);
    out += u'-';
    appendTwoDigits(out, day);
    out += u' ';
    appendTwoDigits(out, hour);
    out += u':';
    appendTwoDigits(out, minute);
    out += u':';
    appendTwoDigits(out, second);
    return out;
}

QByteArray formatPunchLine(const PunchRecord& punch, QString* error)
{
    const auto refuse = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("The punch of %1 at %2 cannot be written: %3")
                         .arg(punch.userid, punch.checktime, why);
        return QByteArray();
    };
    // The type may hold TABs because reading takes it as the whole rest; the normalised time never
    // holds one.
    for (const QString* field : {&punch.userid, &punch.sensorid})
        if (field->contains(u'\t'))
            return refuse(QStringLiteral("a field holds a TAB."));
    // A line break in any field would split the punch into two lines on reading.
    for (const QString* field : {&punch.userid, &punch.sensorid, &punch.checktype})
        if (field->contains(u'\n') || field->contains(u'\r'))
            return refuse(QStringLiteral("a field holds a line break."));
    QString why;
    const QString time = writtenTime(punch.checktime, &why);
    if (time.isEmpty())
        return refuse(why);
    QString line;
    // The extra 5 covers three TABs plus CR LF.
    line.reserve(punch.userid.size() + time.size() + punch.sensorid.size() + punch.checktype.size() + 5);
    line += punch.userid;
    line += u'\t';
    line += time;
    line += u'\t';
    line += punch.sensorid;
    line += u'\t';
    line += punch.checktype;
    line += QLatin1String("\r\n");
    return line.toUtf8();
}

bool writePunchFile(const QString& path, const std::vector<PunchRecord>& punches, QString* error)
{
    // QSaveFile writes to a temporary file that replaces `path` only on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    QByteArray buffer;
    constexpr qsizetype kChunk = 1 << 16;
    for (const PunchRecord& punch : punches) {
        const QByteArray line = formatPunchLine(punch, error);
        if (line.isEmpty()) {
            // formatPunchLine has already set `error`; cancelling discards the temporary file.
            file.cancelWriting();
            return false;
        }
        buffer += line;
        // Flushes every 65536 bytes so a large export is not held whole in memory.
        if (buffer.size() >= kChunk) {
            file.write(buffer);
            buffer.clear();
        }
    }
    file.write(buffer);
    // Write errors from earlier chunks surface here, because QSaveFile's commit fails after any
    // failed write. An empty list commits an empty file.
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace kelvork::records
