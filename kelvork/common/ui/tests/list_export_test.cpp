// List export: the forced extension, the TAB-separated text, a real .xlsx, and the FileExist
// question that keeps the old file on Cancel.
#include "list_export.h"
#include "message_box.h"
#include "texts.h"

#include <QFile>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

using namespace kelvork::ui;

namespace {

// Returns an empty array when the file cannot be opened, so a missing export compares unequal to
// the expected text instead of stopping the test.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text of one member of a zip file, empty when it is missing.
QByteArray zipMember(const QString& path, const char* member)
{
    int err = 0;
    // Opened read-only through libzip; a file that is not a zip gives a null handle and an empty
    // result.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    QByteArray out;
    // A missing member leaves out empty; the loop reads 4096-byte chunks until zip_fread returns 0
    // or a negative error.
    if (zip_file_t* f = zip_fopen(z, member, 0)) {
        char buf[4096];
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0)
            out.append(buf, qsizetype(n));
        zip_fclose(f);
    }
    zip_close(z);
    return out;
}

// Fixture with three header columns and two rows, column 2 hidden in the view; row one's name
// holds a tab, quotes and a percent sign, row two's number is a double stored under EditRole.
struct Grid {
    QStandardItemModel model {0, 3};
    QTableView view;
    Grid()
    {
        model.setHorizontalHeaderLabels({"工号", "姓名", "Hidden"});
        model.appendRow(
            {new QStandardItem("12"), new QStandardItem("张三\t\"x\" 100%"), new QStandardItem("h")});
        auto* n = new QStandardItem;
        // Stored as a double, not text, so the spreadsheet check can see 7.5 written as a numeric
        // <v> value.
        n->setData(7.5, Qt::EditRole);
        model.appendRow({n, new QStandardItem("李四"), new QStandardItem("h")});
        view.setModel(&model);
        // Hidden in the view but still in the model, so the export has to consult the view to
        // leave out the "Hidden" column and its "h" cells.
        view.setColumnHidden(2, true);
    }
};

} // namespace

TEST(ListExport, ExtensionIsForcedByTheChosenFilter)
{
    struct Case {
        const char* in;
        ExportFormat f;
        const char* out;
    };
    // Any existing suffix is replaced by the filter's one (.dat to .txt, .xls to .xlsx); a name
    // with none gets one; a dot in a folder name is not a suffix; and a leading-dot name like
    // .hidden counts as having no suffix.
    const Case cases[] = {
        {"/tmp/Report.dat", ExportFormat::Text, "/tmp/Report.txt"},
        {"/tmp/Report", ExportFormat::Text, "/tmp/Report.txt"},
        {"/tmp/Report.txt", ExportFormat::Text, "/tmp/Report.txt"},
        {"/tmp/Report.dat", ExportFormat::Spreadsheet, "/tmp/Report.xlsx"},
        {"/tmp/Report.xls", ExportFormat::Spreadsheet, "/tmp/Report.xlsx"},
        {"/tmp/a.b/Report", ExportFormat::Spreadsheet, "/tmp/a.b/Report.xlsx"},
        {"/tmp/.hidden", ExportFormat::Text, "/tmp/.hidden.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(forceExportExtension(c.in, c.f), c.out) << c.in;
}

TEST(ListExport, FilterOffersTextAndXlsx)
{
    QTemporaryDir dir;
    // Language 1 with no language file in the temporary folder gives the built-in Chinese filter
    // text.
    kelvork::texts::configure(dir.path() + u'/', 1);
    EXPECT_EQ(exportFilter(), QStringLiteral("文本文档 (*.txt);;Microsoft Excel 文件 (*.xlsx)"));
    QFile f(dir.path() + "/Kelvork.en"); // an old language file naming *.xls still gets .xlsx
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Resource]\nSaveDialogOutFilter=Text (*.txt)|*.txt|Excel (*.xls)|*.xls\n");
    f.close();
    kelvork::texts::configure(dir.path() + u'/', 2);
    // The file's "|"-separated pairs come out as Qt's ";;"-separated filter, and the *.xls caption
    // and pattern are written as *.xlsx.
    EXPECT_EQ(exportFilter(), "Text (*.txt);;Excel (*.xlsx)");
    // Restores language 1 so later tests in the same process see the built-in texts again.
    kelvork::texts::configure(dir.path() + u'/', 1);
}

TEST(ListExport, TextExportWritesReportTxtAndTellsWhere)
{
    QTemporaryDir dir;
    kelvork::texts::configure(dir.path() + u'/', 1);
    Grid g;
    QStringList notices;
    // The hook replaces the real message box; returning true answers OK, and each shown text is
    // collected.
    ScopedMessageBoxHook hook([&](MessageKind, const QString&, const QString& t) {
        notices << t;
        return true;
    });
    // A null parent is accepted; the .dat name is rewritten to .txt before writing, and the
    // returned path is the file actually written.
    const QString written = exportListTo(nullptr, &g.view, dir.path() + "/Report.dat", ExportFormat::Text);
    EXPECT_EQ(written, dir.path() + "/Report.txt");
    EXPECT_FALSE(QFile::exists(dir.path() + "/Report.dat"));
    // Cells are joined by TAB and lines ended with CRLF; the tab inside a cell becomes a space so
    // it cannot split the column, quotes and % stay as they are, and the hidden column is left
    // out.
    EXPECT_EQ(QString::fromUtf8(readAll(written)),
              QStringLiteral("工号\t姓名\r\n12\t张三 \"x\" 100%\r\n7.5\t李四\r\n"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0], QStringLiteral("记录已成功导出到“ %1 ”").arg(written));
}

TEST(ListExport, ExistingFileIsReplacedOnlyAfterOk)
{
    QTemporaryDir dir;
    kelvork::texts::configure(dir.path() + u'/', 1);
    Grid g;
    const QString path = dir.path() + "/Report.txt";
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QStringList asked;
    bool ok = false;
    // ok starts false, so the first Confirmation is answered Cancel; the hook reads ok at each
    // call, which lets the test flip it to true later.
    ScopedMessageBoxHook hook([&](MessageKind k, const QString&, const QString& t) {
        if (k == MessageKind::Confirmation)
            asked << t;
        return ok;
    });
    // On Cancel the export returns an empty path and leaves the old three bytes untouched.
    EXPECT_TRUE(exportListTo(nullptr, &g.view, path, ExportFormat::Text).isEmpty());
    EXPECT_EQ(readAll(path), "old");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QStringLiteral("此文件夹中已包含一个名为\" Report.txt \"的文件,\n是否替换现有文件?"));
    ok = true;
    EXPECT_EQ(exportListTo(nullptr, &g.view, path, ExportFormat::Text), path);
    EXPECT_TRUE(readAll(path).startsWith("\xe5\xb7\xa5")); // 工
}

TEST(ListExport, SpreadsheetIsARealXlsx)
{
    QTemporaryDir dir;
    kelvork::texts::configure(dir.path() + u'/', 1);
    Grid g;
    ScopedMessageBoxHook hook([](MessageKind, const QString&, const QString&) { return true; });
    const QString written =
        exportListTo(nullptr, &g.view, dir.path() + "/Report.dat", ExportFormat::Spreadsheet);
    ASSERT_EQ(written, dir.path() + "/Report.xlsx");
    // Every .xlsx is a zip, and "PK\x03\x04" is the zip local-file-header signature it starts
    // with.
    EXPECT_TRUE(readAll(written).startsWith("PK\x03\x04"));
    // No leftover file under the written name plus ".part" may remain after a successful export.
    EXPECT_FALSE(QFile::exists(written + ".part"));
    const QByteArray strings = zipMember(written, "xl/sharedStrings.xml");
    EXPECT_TRUE(strings.contains("工号"));
    EXPECT_TRUE(strings.contains("李四"));
    // ">h<" would be the hidden column's cell text inside an XML element.
    EXPECT_FALSE(strings.contains(">h<")) << "hidden columns are not exported";
    const QByteArray sheet = zipMember(written, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheet.contains("<v>7.5</v>")) << "numbers stay numbers";
}

TEST(ListExport, UnwritableTargetIsReportedNotClaimed)
{
    QTemporaryDir dir;
    kelvork::texts::configure(dir.path() + u'/', 1);
    Grid g;
    QList<MessageKind> kinds;
    ScopedMessageBoxHook hook([&](MessageKind k, const QString&, const QString&) {
        kinds << k;
        return true;
    });
    // Folders that do not exist are not created, for either format; each attempt must return empty
    // and raise exactly one Warning, with no success notice.
    for (ExportFormat f : {ExportFormat::Text, ExportFormat::Spreadsheet})
        EXPECT_TRUE(exportListTo(nullptr, &g.view, dir.path() + "/no/such/folder/R.txt", f).isEmpty());
    EXPECT_EQ(kinds, (QList<MessageKind> {MessageKind::Warning, MessageKind::Warning}));
}
