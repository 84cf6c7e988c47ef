// The readers of employee import files: each gives the rows of its file as the cell texts a person
// sees, or an error that changes nothing.
#include "csv_reader.h"
#include "import_file.h"
#include "ods_reader.h"
#include "sheet_files.h"
#include "text_file_reader.h"
#include "xls_reader.h"
#include "xlsx_reader.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

using namespace kelvork::personnel;
using namespace kelvork::personnel::testing;

namespace {

// Compares through cell() rather than the cells list, so a row whose list ends early is still
// checked column by column.
QStringList cellsOf(const ImportRow& row, int count)
{
    QStringList out;
    for (int c = 0; c < count; ++c)
        out << row.cell(c);
    return out;
}

TEST(TextReader, SplitsFieldsDropsCarriageReturnsAndStopsAtTheFirstEmptyLine)
{
    // Covers a full line, a line with one TAB, a line with none, a line with an empty name and
    // department, an empty line that stops the reading, and a line after it that is never reached.
    const ReadResult r = readEmployeeText("1001\t张三\t研发部\r\n"
                                          "1002\t销售部\r\n"
                                          "no tab here\r\n"
                                          "1004\t\t\r\n"
                                          "\r\n"
                                          "1006\tafter the empty line\t\r\n");
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(r.rows[0].cells, QStringList({"1001", "张三", "研发部"}));
    EXPECT_EQ(r.rows[0].text, "1001\t张三\t研发部");
    // One TAB: no name, and the rest is the department name.
    EXPECT_EQ(r.rows[1].cells, QStringList({"1002", "", "销售部"}));
    // No TAB: no number.
    EXPECT_TRUE(r.rows[2].cell(0).isEmpty());
    EXPECT_EQ(r.rows[2].text, "no tab here");
    EXPECT_EQ(r.rows[3].cells, QStringList({"1004", "", ""}));
    // Row numbers count the lines of the file from 1, so 1004, on the fourth line, is row 4.
    EXPECT_EQ(r.rows[3].number, 4);
}

TEST(TextReader, Utf8WithByteOrderMarkAndGb18030ReadAlike)
{
    const QString content = QStringLiteral("1001\t张三丰\t研发部\n1002\t李四\t销售部\n");
    QStringEncoder gb("GB18030");
    ASSERT_TRUE(gb.isValid());
    const QByteArray gbBytes = gb(content);
    const QByteArray bomBytes = QByteArray("\xEF\xBB\xBF") + content.toUtf8();
    // The same content in three encodings must give the same cells, so the reader has to tell
    // GB18030 from UTF-8 by the bytes alone, with or without the byte order mark.
    for (const QByteArray& bytes : {gbBytes, bomBytes, content.toUtf8()}) {
        const ReadResult r = readEmployeeText(bytes);
        ASSERT_EQ(r.rows.size(), 2u);
        EXPECT_EQ(r.rows[0].cells, QStringList({"1001", "张三丰", "研发部"}));
        EXPECT_EQ(r.rows[1].cells, QStringList({"1002", "李四", "销售部"}));
    }
}

TEST(CsvReader, QuotedFieldsAfterRfc4180)
{
    const ReadResult r = readCsv("编号,姓名,部门\r\n"
                                 "1001,\"Zhang, San\",研发部\r\n"
                                 "\"00123\",\"say \"\"hi\"\"\nand go\",\r\n"
                                 "12345678901234567890,100%,\n"
                                 ",,\n"
                                 "1005,not read,\n");
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 3u);
    // Numbers count spreadsheet rows, so the first data row after the heading is row 2.
    EXPECT_EQ(r.rows[0].number, 2);
    EXPECT_EQ(cellsOf(r.rows[0], 3), QStringList({"1001", "Zhang, San", "研发部"}));
    EXPECT_EQ(cellsOf(r.rows[1], 3), QStringList({"00123", "say \"hi\"\nand go", ""}));
    EXPECT_EQ(cellsOf(r.rows[2], 2), QStringList({"12345678901234567890", "100%"}));

    // A quote that is never closed makes the whole file an error, not a partial read.
    EXPECT_FALSE(readCsv("编号\n1001,\"never closed\n").ok());
}

// A workbook as other programs write it: numbers, dates with a date format, texts that look like
// numbers, a formula's cached result.
QByteArray xlsxWithEveryKindOfCell(const QString& path)
{
    // libxlsxwriter counts rows and columns from 0, so (1, 0) is cell A2, the first data row.
    lxw_workbook* book = workbook_new(path.toUtf8().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "人员");
    lxw_worksheet* second = workbook_add_worksheet(book, "second");
    // A text in the second sheet, which the reader must not pick up.
    worksheet_write_string(second, 1, 0, "not read", nullptr);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy/m/d");
    lxw_format* builtinDate = workbook_add_format(book);
    // Sets a built-in date format by its index rather than by a format string, so the reader must
    // recognise it as a date without a pattern.
    format_set_num_format_index(builtinDate, 14);
    lxw_format* fixed = workbook_add_format(book);
    // "0.00" shows 2.5 as 2.50, yet the reader is expected to give 2.5.
    format_set_num_format(fixed, "0.00");
    worksheet_write_string(sheet, 0, 0, "编号", nullptr);
    worksheet_write_number(sheet, 1, 0, 1001, nullptr);
    worksheet_write_string(sheet, 1, 1, "张三", nullptr);
    lxw_datetime d1 = {2004, 1, 31, 0, 0, 0};
    worksheet_write_datetime(sheet, 1, 4, &d1, date);
    worksheet_write_number(sheet, 1, 3, 2.5, fixed);
    worksheet_write_string(sheet, 2, 0, "00123", nullptr);
    lxw_datetime d2 = {1999, 12, 31, 0, 0, 0};
    worksheet_write_datetime(sheet, 2, 4, &d2, builtinDate);
    worksheet_write_boolean(sheet, 2, 5, 1, nullptr);
    worksheet_write_string(sheet, 3, 0, "12345678901234567890", nullptr);
    // The reader must give the formula's cached result, 1001.
    worksheet_write_formula_num(sheet, 3, 1, "=1000+1", nullptr, 1001);
    // 0.1 + 0.2 is not exactly 0.3 in binary floating point, yet the reader is expected to give
    // "0.3".
    worksheet_write_number(sheet, 3, 13, 0.1 + 0.2, nullptr);
    worksheet_write_string(sheet, 3, 14, "column O is not read", nullptr);
    // Index 5 is sheet row 6. Sheet row 5 is empty, so the data end at row 4 and 1005 is not read.
    worksheet_write_number(sheet, 5, 0, 1005, nullptr); // after the empty row 5
    EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
    // workbook_close writes the file, so the file can only be read back after it.
    return readFile(path);
}

TEST(XlsxReader, CellsAsTheSpreadsheetShowsThem)
{
    QTemporaryDir dir;
    const ReadResult r = readXlsx(xlsxWithEveryKindOfCell(dir.filePath("e.xlsx")));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(cellsOf(r.rows[0], 5), QStringList({"1001", "张三", "", "2.5", "2004-01-31"}));
    // The boolean cell comes back as "TRUE", and the date with the built-in format comes back as
    // yyyy-mm-dd, like the one with its own pattern.
    EXPECT_EQ(cellsOf(r.rows[1], 6), QStringList({"00123", "", "", "", "1999-12-31", "TRUE"}));
    EXPECT_EQ(r.rows[2].cell(0), "12345678901234567890");
    EXPECT_EQ(r.rows[2].cell(1), "1001");
    EXPECT_EQ(r.rows[2].cell(13), "0.3");
    EXPECT_EQ(r.rows[2].cells.size(), 14) << "column O is left out";
    // 0 means no row was left unread, because the data ended at the empty row 5, far below the
    // limit.
    EXPECT_EQ(r.firstUnreadRow, 0);
}

TEST(OdsReader, CellsAsTheSpreadsheetShowsThemAndOnlyTheFirstTable)
{
    // Covers a cell with repeated empty columns, a date with a time, a run of two blanks, a text
    // split by a span and a tab with an annotation, then two empty rows that end the data before
    // 1007.
    const QByteArray ods = odsBytes({
        odsText("编号") + odsText("姓名"),
        odsValue("float", "1001", "1001.00") + odsText("O'Brien  100%") + odsText("研发部") +
            odsValue("float", "2.5", "2.50") + odsValue("date", "2004-01-31", "31.01.04"),
        odsText("00123") + odsText("", 3) + odsValue("date", "2004-02-01T08:30:00", "x"),
        odsText("12345678901234567890") +
            "<table:table-cell><text:p>a<text:span>b</text:span><text:tab/>c</text:p>"
            "<office:annotation><text:p>comment</text:p></office:annotation></table:table-cell>",
        "*2",
        odsText("1007"),
    });
    const ReadResult r = readOds(ods);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 3u);
    // The values take precedence over the shown text: the float shown as 1001.00 gives 1001, and
    // the date shown as 31.01.04 gives 2004-01-31. The double blank survives through <text:s/>.
    EXPECT_EQ(cellsOf(r.rows[0], 5), QStringList({"1001", "O'Brien  100%", "研发部", "2.5", "2004-01-31"}));
    EXPECT_EQ(cellsOf(r.rows[1], 5), QStringList({"00123", "", "", "", "2004-02-01 08:30:00"}));
    // The text of the span is joined in, text:tab becomes a TAB, and the annotation's paragraph is
    // left out.
    EXPECT_EQ(cellsOf(r.rows[2], 2), QStringList({"12345678901234567890", "ab\tc"}));
}

TEST(XlsReader, ReadsTheFirstWorksheetOfAnExcel97Workbook)
{
    const ReadResult r = readXls(QStringLiteral(KELVORK_IMPORT_TEST_DATA "/employees.xls"));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(cellsOf(r.rows[0], 5), QStringList({"1001", "张三", "研发部", "工程师", "2004-01-31"}));
    EXPECT_EQ(cellsOf(r.rows[1], 4), QStringList({"00123", "O'Brien 100%", "销售部", "2.5"}));
    EXPECT_EQ(cellsOf(r.rows[2], 5), QStringList({"12345678901234567890", "李四", "", "", "1999-12-31"}));
}

// A damaged file on which the library itself reads outside its buffers (found by fuzzing). The
// workbook is read in a child process: the program survives and reports an unreadable file.
// Only under the address sanitizer does the fault stop the child for certain.
TEST(XlsReader, AFileTheLibraryFaultsOnLeavesTheProgramRunning)
{
    const ReadResult r = readXls(QStringLiteral(KELVORK_IMPORT_FUZZ_SEEDS "/xls/library_fault.xls"));
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_FALSE(r.ok());
#endif
    // Without the sanitizer the child process may finish normally; the test then only insists that
    // a failure comes with no rows.
    if (!r.ok()) {
        EXPECT_TRUE(r.rows.empty());
    }
}

TEST(SpreadsheetReaders, AFileThatIsNoReadableSpreadsheetGivesAnErrorAndNoRows)
{
    QTemporaryDir dir;
    const QByteArray xlsx = xlsxWithEveryKindOfCell(dir.filePath("good.xlsx"));
    const QByteArray ods = odsBytes({odsText("编号"), odsText("1001")});
    // The start of a compound file, as an encrypted workbook or an .xls under a wrong type has.
    const QByteArray compound = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0');
    // A valid zip that holds neither a workbook nor a content.xml.
    const QByteArray noWorkbook = zipBytes({{"readme.txt", "a zip, but no workbook"}});
    // A content.xml that breaks off inside an element, in an otherwise valid zip.
    const QByteArray badSheetXml = zipBytes({{"content.xml", "<office:document-content><unclosed>"}});
    const struct {
        const char* what;
        ImportFileType type;
        QByteArray bytes;
    } cases[] = {
        {"text as .xlsx", ImportFileType::Xlsx, "1001\tname\tdept\n"},
        {"cut .xlsx", ImportFileType::Xlsx, xlsx.left(xlsx.size() / 2)},
        {"compound file as .xlsx", ImportFileType::Xlsx, compound},
        {"zip without workbook", ImportFileType::Xlsx, noWorkbook},
        {"cut .ods", ImportFileType::Ods, ods.left(ods.size() - 30)},
        {"damaged content.xml", ImportFileType::Ods, badSheetXml},
        {".xlsx as .ods", ImportFileType::Ods, xlsx},
        {".xlsx as .xls", ImportFileType::Xls, xlsx},
        {"empty compound file as .xls", ImportFileType::Xls, compound},
        {"empty file as .xls", ImportFileType::Xls, QByteArray()},
    };
    // Every case is written to the same file name, overwriting the one before, and is read through
    // readImportFile as the program calls it.
    for (const auto& c : cases) {
        const QString path = dir.filePath("case");
        ASSERT_TRUE(writeFile(path, c.bytes));
        const ReadResult r = readImportFile(path, c.type);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_TRUE(r.rows.empty()) << c.what;
    }
    // A missing file gives an error both for a zip-based type and for plain text.
    EXPECT_FALSE(readImportFile(dir.filePath("missing.xlsx"), ImportFileType::Xlsx).ok());
    EXPECT_FALSE(readImportFile(dir.filePath("missing.txt"), ImportFileType::Text).ok());
}

TEST(SpreadsheetReaders, RowsPastRow20001AreReportedAsNotRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.xlsx");
    lxw_workbook_options options {};
    // In constant_memory mode libxlsxwriter writes each row out as it comes, which keeps memory
    // low for 20004 rows.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(path.toUtf8().constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    worksheet_write_string(sheet, 0, 0, "编号", nullptr);
    // Index r is sheet row r+1 and holds 100000+r, so the last row read, 20001, is index 20000 and
    // holds 120000.
    for (int row = 1; row <= 20004; ++row)
        worksheet_write_number(sheet, lxw_row_t(row), 0, 100000 + row, nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    const ReadResult r = readImportFile(path, ImportFileType::Xlsx);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // 20000 data rows run from row 2 to row 20001; row 20002 still holds a number, so it is
    // reported as unread.
    ASSERT_EQ(r.rows.size(), 20000u);
    EXPECT_EQ(r.rows.back().number, 20001);
    EXPECT_EQ(r.rows.back().cell(0), "120000");
    EXPECT_EQ(r.firstUnreadRow, 20002);

    // A million repeated rows, as a spreadsheet saves a filled column: read up to the limit only.
    const ReadResult repeated = readOds(odsBytes({odsText("编号"),
                                                  "<table:table-row table:number-rows-repeated=\"1000000\">" +
                                                      odsText("1001") + "</table:table-row>"}));
    ASSERT_TRUE(repeated.ok());
    EXPECT_EQ(repeated.rows.size(), 20000u);
    EXPECT_EQ(repeated.firstUnreadRow, 20002);

    // Exactly 20000 employees: nothing unread.
    QStringList rows = {odsText("编号")};
    // Rows 2 to 20001 are filled, and the five empty rows after them mean that row 20002 has no
    // number.
    rows << "<table:table-row table:number-rows-repeated=\"20000\">" + odsText("1001") + "</table:table-row>"
         << "*5";
    EXPECT_EQ(readOds(odsBytes(rows)).firstUnreadRow, 0);
}

} // namespace
