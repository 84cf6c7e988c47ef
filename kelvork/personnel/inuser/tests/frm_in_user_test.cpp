// FrmInUser driven by its named controls: an import with problems, an unreadable spreadsheet,
// S_OK once per opening, the log entry, and the screen's texts.
#include "frm_in_user.h"
#include "language_check.h"
#include "message_box.h"
#include "sheet_files.h"
#include "test_database.h"
#include "texts.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvork;
using namespace kelvork::personnel;

namespace {

// Each test runs once per database engine, and SetUp skips an engine that is not available.
class FrmInUser : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (!tdb_.available())
            GTEST_SKIP() << tdb_.skipReason().toStdString();
        ASSERT_TRUE(tdb_.ok()) << tdb_.error().toStdString();
        texts::configure(dir_.path(), 1);
        // A row whose department name is unknown is expected to land in 公司.
        for (const char* name : {"公司", "研发部"})
            ASSERT_TRUE(
                db().exec("insert into Dept (Deptname, SupDeptid) values (:N, 0)", {{"N", name}}).ok());
    }
    Database& db() { return tdb_.db(); }
    QString file(const char* name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(personnel::testing::writeFile(path, bytes));
        return path;
    }

    testdb::TestDatabase tdb_ {GetParam()};
    QTemporaryDir dir_;
    std::vector<QString> messages_;
    // Records every message box text and accepts it, so no box waits for input.
    ui::ScopedMessageBoxHook hook_ {[this](ui::MessageKind, const QString&, const QString& text) {
        messages_.push_back(text);
        return true;
    }};
};

TEST_P(FrmInUser, AnImportWithProblemsListsThemAndS_OKStaysDisabled)
{
    TFrmInUser screen(db());
    int reloads = 0;
    screen.employeesChanged = [&] { ++reloads; };
    // One valid line, one without tab-separated fields, and one with an unknown department. The
    // second is refused and the third is kept under 公司, giving a total of 3 and 2 imported.
    const QString path = file("list.txt", "1001\t张三\t研发部\r\nno number\r\n1002\t李四\t无此部门\r\n");
    screen.setChosenFile(path, ImportFileType::Text);
    screen.S_OK->click();

    const QStringList lines = screen.Infoview->toPlainText().split('\n');
    ASSERT_GE(lines.size(), 8) << screen.Infoview->toPlainText().toStdString();
    EXPECT_TRUE(lines[0].startsWith('[') && lines[0].endsWith("] 开始导入数据……")) << lines[0].toStdString();
    EXPECT_TRUE(lines.contains("记录有误：no number"));
    EXPECT_TRUE(lines.contains("部门名称不存在，已放入部门“公司”：1002\t李四\t无此部门"));
    EXPECT_TRUE(lines[lines.size() - 2].endsWith("] 导入完成！"));
    EXPECT_EQ(lines.last(), "员工资料总数：3 ；导入成功：2");
    // Index 2 is where setProgressLine wrote the progress.
    EXPECT_TRUE(lines[2].isEmpty()) << "the progress line is emptied";
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(db().scalar("select count(*) from Userinfo").toInt(), 2);
    EXPECT_EQ(db().scalar("select OPlog from OPLog").toString(), "由文件“ " + path + " ”导入员工");

    EXPECT_FALSE(screen.S_OK->isEnabled());
    EXPECT_TRUE(screen.S_Exit->isEnabled());
    // Calls the slot directly, bypassing the disabled button, to show that the guard in S_OKClick
    // blocks a second import, so a single log entry remains.
    screen.S_OKClick(); // a second import needs the screen opened again
    EXPECT_EQ(db().scalar("select count(*) from OPLog").toInt(), 1);
}

TEST_P(FrmInUser, ASpreadsheetThatCannotBeReadShowsErrorExcelAndChangesNothing)
{
    TFrmInUser screen(db());
    // Content that is not a workbook, read as Xlsx, so the worksheet reader fails and ErrorExcel
    // replaces the reader's own message.
    screen.setChosenFile(file("broken.xlsx", "PK\x03\x04 not really a workbook"), ImportFileType::Xlsx);
    screen.S_OK->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].startsWith("不能正确操作Excel文件")) << messages_[0].toStdString();
    EXPECT_EQ(db().scalar("select count(*) from Userinfo").toInt(), 0);
    EXPECT_EQ(db().scalar("select count(*) from OPLog").toInt(), 0);
    // The report is still written after a failed read, with both counts at zero.
    EXPECT_TRUE(screen.Infoview->toPlainText().endsWith("员工资料总数：0 ；导入成功：0"));
}

TEST_P(FrmInUser, NoFileChosenDoesNothingAndEveryTextIsInTheLanguageFiles)
{
    TFrmInUser screen(db());
    // With no file chosen the click returns at once: S_OK stays enabled and Infoview stays empty.
    screen.S_OK->click();
    EXPECT_TRUE(screen.S_OK->isEnabled());
    EXPECT_TRUE(screen.Infoview->toPlainText().isEmpty());
    EXPECT_EQ(languages::missingScreenKeys(&screen, "FrmInUser"), QStringList());
    // The file dialog offers all five types, text first, as the types are read.
    EXPECT_EQ(importFileFilters().size(), 5);
    // importTypeOfFilter's order must match the order of the filter list, since the chosen
    // filter's position selects the reader.
    EXPECT_EQ(importTypeOfFilter(0), ImportFileType::Text);
    EXPECT_EQ(importTypeOfFilter(1), ImportFileType::Xls);
    EXPECT_EQ(importTypeOfFilter(4), ImportFileType::Csv);
}

// Names each instance after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, FrmInUser, ::testing::ValuesIn(testdb::allEngines()), testdb::engineName);

} // namespace
