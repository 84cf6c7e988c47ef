#pragma once
// The punch text file: one punch per line, four fields separated by TAB characters. The import
// reads it and the record browser's export writes it; nothing else knows the format.
//
//   12<TAB>2004-01-31 08:01:00<TAB>1<TAB>I<CR><LF>
//   12<TAB>2004-02-01<TAB>1<TAB>O<CR><LF>              a punch at exactly midnight: the date alone
//
// - Fields: employee number, punch time, terminal number, punch type. Each of the first three ends
//   at its TAB; a field whose TAB is missing is empty (so a line without any TAB has an empty
//   employee number). The type is everything after the third TAB, TABs included.
// - Lines end with CR LF; a bare LF is read too. The file ends at its end or at its first empty
//   line: what follows an empty line is not read.
// - Encoding: UTF-8 (with or without a byte-order mark) when the part that is read is valid UTF-8,
//   else GB18030, the code page in which the sites' terminal programs wrote these files. Files are
//   written as UTF-8 without a mark; their usual content (digits, times, type letters) is the same
//   bytes in both.
//
//   PunchFileReader reader(bytes);                    // bytes must outlive the reader
//   PunchLine line;
//   while (reader.next(line))
//       if (line.checktime.isEmpty()) report(line.number, reader.text(line));
//
// Qt Core only: no widgets, no SQL.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

#include <vector>

namespace kelvork::records {

enum class PunchEncoding {
    Utf8,
    Gb18030
};

// One line of a punch file as read.
struct PunchLine {
    int number = 0;     // counted from 1
    QString userid;     // as written: not trimmed, employees are looked up exactly
    QString checktime;  // the stored form "yyyy-MM-dd HH:mm:ss"; empty when the time cannot be read
    QString sensorid;   // terminal number
    QString checktype;  // punch type
    QByteArrayView raw; // the line's bytes without its line end; valid as long as the reader's bytes
};

// Reads the lines of a punch file held in memory (a mapped file, a buffer), first to last.
class PunchFileReader {
public:
    // `bytes` is the whole file; it must outlive the reader and every PunchLine it gives.
    explicit PunchFileReader(QByteArrayView bytes);

    PunchEncoding encoding() const { return encoding_; }
    // The next line into `line`; false at the end of the file or at its first empty line.
    bool next(PunchLine& line);
    // The whole line as text, for reports ("the line as read").
    QString text(const PunchLine& line) const;
    // How far the reading has come, in bytes, and the size of the part that is read.
    qsizetype position() const { return pos_; }
    qsizetype size() const { return end_; }

private:
    QString decode(QByteArrayView bytes) const;

    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    qsizetype end_ = 0; // where the first empty line (or the file) ends the part that is read
    int number_ = 0;
    PunchEncoding encoding_ = PunchEncoding::Utf8;
    mutable QStringDecoder gb18030_ {"GB18030"};
};

// The punch time of a file as the stored form "yyyy-MM-dd HH:mm:ss": "yyyy-MM-dd HH:mm:ss", also
// with one-digit month, day, hour, minute or second, without seconds ("HH:mm"), or the date alone
// for midnight; blanks around it are ignored. Empty for anything else, an impossible date or time
// included.
QString readPunchTime(QStringView text);

// One punch to write.
struct PunchRecord {
    QString userid;
    QString checktime; // "yyyy-MM-dd HH:mm:ss", as the database gives it
    QString sensorid;
    QString checktype;
};

// The line of `punch` with its CR LF, UTF-8. A midnight punch is written as the date alone. Returns
// an empty array and says why in `error` when the punch cannot be written so that it reads back as
// it is: a TAB in the first three fields, a line break anywhere, an unreadable time.
QByteArray formatPunchLine(const PunchRecord& punch, QString* error = nullptr);

// Writes `punches` to `path` through a scratch file renamed into place when complete, so a failure
// leaves an existing file as it was. False with the reason in `error` (a punch that cannot be
// written, a folder that cannot be written); nothing is written then.
bool writePunchFile(const QString& path, const std::vector<PunchRecord>& punches, QString* error = nullptr);

} // namespace kelvork::records
