/*
 * Builds test files in memory: zip archives through libzip, and OpenDocument spreadsheets whose
 * content.xml is assembled from row and cell snippets. odsBytes puts the rows made with odsText
 * and odsValue into a first table, adds a second table the readers must ignore, and zips the
 * result with a mimetype member. Two small helpers write and read whole files.
 */
#include "sheet_files.h"

#include <QFile>

#include <zip.h>

namespace kelvork::personnel::testing {

QByteArray zipBytes(const std::map<QString, QByteArray>& members)
{
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_t* z = zip_open_from_source(target, ZIP_TRUNCATE, &err);
    // zip_open_from_source takes over the buffer source; the extra reference from zip_source_keep
    // keeps the buffer alive after zip_close so that it can be read back.
    zip_source_keep(target);
    for (const auto& [name, content] : members) {
        // The source copies nothing: the content lives in `members` until zip_close.
        zip_source_t* s = zip_source_buffer(z, content.constData(), zip_uint64_t(content.size()), 0);
        zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
    }
    zip_close(z);
    QByteArray out;
    zip_stat_t st;
    // If the finished buffer cannot be stat'ed or opened, the result is an empty array.
    if (zip_source_stat(target, &st) == 0 && zip_source_open(target) == 0) {
        out.resize(qsizetype(st.size));
        zip_source_read(target, out.data(), st.size);
        zip_source_close(target);
    }
    zip_source_free(target);
    zip_error_fini(&err);
    return out;
}

QString odsText(const QString& text, int repeat)
{
    QString escaped = text.toHtmlEscaped();
    // For example "a  b" becomes "a <text:s/>b".
    escaped.replace(QStringLiteral("  "), QStringLiteral(" <text:s/>")); // runs of blanks as ODF writes them
    // A repeat above 1 adds number-columns-repeated, so odsText("", 3) stands for three empty text
    // cells.
    const QString rep =
        repeat > 1 ? QStringLiteral(" table:number-columns-repeated=\"%1\"").arg(repeat) : QString();
    return QStringLiteral(
               "<table:table-cell office:value-type=\"string\"%1><text:p>%2</text:p></table:table-cell>")
        .arg(rep, escaped);
}

QString odsValue(const QString& type, const QString& value, const QString& shown)
{
    // Date and boolean cells carry their value in an attribute of their own; every other type puts
    // it in office:value.
    const QString attr = type == QLatin1String("date") ? QStringLiteral("office:date-value")
        : type == QLatin1String("boolean")             ? QStringLiteral("office:boolean-value")
                                                       : QStringLiteral("office:value");
    return QStringLiteral(
               "<table:table-cell office:value-type=\"%1\" %2=\"%3\"><text:p>%4</text:p></table:table-cell>")
        .arg(type, attr, value, shown.toHtmlEscaped());
}

QByteArray odsBytes(const QStringList& rows)
{
    QString body;
    for (const QString& row : rows) {
        // "*N" stands for N empty rows, a text starting with <table:table-row is taken as a whole
        // row, and anything else is wrapped as the cells of one row.
        if (row.startsWith(QLatin1Char('*')))
            body +=
                QStringLiteral(
                    "<table:table-row table:number-rows-repeated=\"%1\"><table:table-cell/></table:table-row>")
                    .arg(row.mid(1));
        else if (row.startsWith(QLatin1String("<table:table-row")))
            body += row; // a whole row, with its own attributes
        else
            body += QStringLiteral("<table:table-row>") + row + QStringLiteral("</table:table-row>");
    }
    const QString content =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
            "<office:body><office:spreadsheet>"
            "<table:table table:name=\"First\"><table:table-column table:number-columns-repeated=\"14\"/>%1"
            "</table:table>"
            "<table:table table:name=\"Second\"><table:table-row>%2</table:table-row></table:table>"
            "</office:spreadsheet></office:body></office:document-content>")
            .arg(body, odsText(QStringLiteral("not read")));
    return zipBytes(
        {{QStringLiteral("mimetype"), QByteArray("application/vnd.oasis.opendocument.spreadsheet")},
         {QStringLiteral("content.xml"), content.toUtf8()}});
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only if the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // An unreadable file gives an empty array, which cannot be told apart from an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace kelvork::personnel::testing
