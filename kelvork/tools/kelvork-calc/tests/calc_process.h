/*
 * Runs the kelvork-calc program from a test and reads the CSV tables it prints. runCalc starts the
 * program at the path in the KELVORK_CALC_PROGRAM macro and returns its exit code and both output
 * streams. csvRows passes the output through parseCsv, which splits it into records, and then
 * turns every record after the header into a map keyed by the header's names. Problems with the
 * format are reported as gtest failures, and whatever could be read is still returned.
 */
#pragma once
// Running kelvork-calc from a test and reading the tables it writes.

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace kelvork::calc::testing {

// A result of one run. exitCode stays -1 when the program did not exit normally, so a test
// comparing it with 0, 1 or 2 fails.
struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

inline Result runCalc(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(KELVORK_CALC_PROGRAM), args);
    // Waits at most 60000 ms. A timeout is recorded as a failure, but the output read so far is
    // still collected and returned.
    EXPECT_TRUE(p.waitForFinished(60000));
    Result r;
    // After a crash the process's exit code has no meaning, so -1 is stored in its place.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// RFC 4180 records: fields split at commas outside quotes, doubled quotes read as one.
inline std::vector<QStringList> parseCsv(const QString& text)
{
    std::vector<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote stands for one literal quote. For example, "Bob,
            // ""B""" reads as Bob, "B", and the comma stays inside the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            // A quote switches to quoted mode wherever it appears in a field. Characters already
            // collected for that field are kept.
            quoted = true;
        } else if (c == ',') {
            record << field;
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            record << field;
            field.clear();
            records.push_back(record);
            record.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Text that does not end with CR LF leaves a pending field or record. That leftover is not
    // added to the result; the failure is only recorded.
    EXPECT_TRUE(field.isEmpty() && record.isEmpty()) << "the last line must end with CR LF";
    return records;
}

// The rows of a CSV table as field name -> value.
inline std::vector<std::map<QString, QString>> csvRows(const QString& text, QStringList* header = nullptr)
{
    const auto records = parseCsv(text);
    std::vector<std::map<QString, QString>> rows;
    // Empty text gives no rows and leaves *header as it was.
    if (records.empty())
        return rows;
    if (header)
        *header = records[0];
    for (std::size_t r = 1; r < records.size(); ++r) {
        // A record whose length differs from the header's is reported. Only the columns present in
        // both are mapped, and a repeated header name keeps the later column's value.
        EXPECT_EQ(records[r].size(), records[0].size());
        std::map<QString, QString> row;
        for (int i = 0; i < records[0].size() && i < records[r].size(); ++i)
            row[records[0][i]] = records[r][i];
        rows.push_back(row);
    }
    return rows;
}

} // namespace kelvork::calc::testing
