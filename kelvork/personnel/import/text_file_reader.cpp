/*
 * Turns the bytes of a TAB-separated employee list into numbered rows. decodeImportText gives the
 * text, readEmployeeText walks it line by line, and splitFields cuts each line into its three
 * cells. readEmployeeTextFile only adds reading the file and reporting the system's reason when
 * that fails.
 */
#include "text_file_reader.h"

#include "text_decoding.h"

#include <QFile>

namespace kelvork::personnel {

namespace {

QStringList splitFields(const QString& line)
{
    const qsizetype first = line.indexOf(QLatin1Char('\t'));
    if (first < 0)
        return {};
    // Only the first two TABs split; later TABs stay in the last field, so "7\tAnn\tSales\tEast"
    // gives "7", "Ann" and "Sales\tEast".
    const qsizetype second = line.indexOf(QLatin1Char('\t'), first + 1);
    if (second < 0)
        return {line.left(first), QString(), line.mid(first + 1)};
    return {line.left(first), line.mid(first + 1, second - first - 1), line.mid(second + 1)};
}

} // namespace

ReadResult readEmployeeText(const QByteArray& bytes)
{
    ReadResult result;
    const QString text = decodeImportText(bytes);
    qsizetype start = 0;
    int number = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        // A last line without a newline runs to the end of the text; a text ending in '\n' ends
        // the loop because start then equals its size.
        if (end < 0)
            end = text.size();
        QString line = text.mid(start, end - start);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The number is the line's position in the file, counting from 1.
        ++number;
        if (line.isEmpty())
            break; // the first empty line ends the list
        result.rows.push_back({number, splitFields(line), line});
        start = end + 1;
    }
    return result;
}

ReadResult readEmployeeTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::failure(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return ReadResult::failure(file.errorString());
    return readEmployeeText(bytes);
}

} // namespace kelvork::personnel
