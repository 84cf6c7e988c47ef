/*
 * GoogleTest suite for the record browser screen TFrmRecord, run on the personnel fixture's
 * database. Most tests insert Checkinout punches, set the span pickers, click S_Search, and then
 * check the grid, the total in SB_Panel1, the exports, the printout or the settings remembered
 * between screens. The fixture seeds four employees across departments and clears the remembered
 * selection and grid layout around each test. Helpers read the grid the way it shows rows and read
 * the table the way it stores them, so results can be compared in both forms.
 */
#include "frm_record.h"

#include "browser_wiring.h"
#include "dept_tree_widgets.h"
#include "frm_preview.h"
#include "language_check.h"
#include "list_grid.h"
#include "menu_items.h"
#include "personnel_fixture.h"
#include "punch_import.h"
#include "punch_list_model.h"
#include "recording_registry.h"
#include "report_document.h"
#include "sys_config.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kelvork;
using kelvork::records::browser::PunchListModel;
using kelvork::records::browser::RecordExportFormat;
using kelvork::records::browser::TFrmRecord;

namespace {

// The program as the screen sees it: records which menu items it asks to open.
class OpeningRegistry : public testsupport::RecordingRegistry {
public:
    // The item is recorded instead of opening a screen, so a test can assert which menu item a
    // button asked for.
    void openScreen(const QString& item) override { opened << item; }
    QStringList opened;
};

class FrmRecord : public personnel::test::PersonnelFixture {
protected:
    void SetUp() override
    {
        PersonnelFixture::SetUp();
        // The remembered selection and the "SelRecord" layout are reset here and again in
        // TearDown, because some tests save them on close and others would otherwise start from
        // that saved state.
        config::selinfo() = {};
        ui::gridLayoutSettings().remove("SelRecord");
        // 1 head office; 2 production with 4 workshop below it; 3 finance.
        addEmployee("1", "张三", 2);
        addEmployee("2", "李四", 3);
        addEmployee("3", "王五", 4);
        // "00123" sorts before "1" as text but after it as a number, which the sorting and
        // grouping tests rely on.
        addEmployee("00123", "赵六", 2);
    }
    void TearDown() override
    {
        ui::gridLayoutSettings().remove("SelRecord");
        PersonnelFixture::TearDown();
    }
    void addPunch(const QString& userid, const QString& time, const QString& type = "I",
                  const QString& sensor = "1")
    {
        ASSERT_TRUE(
            db().exec(
                    "insert into Checkinout (Userid, Checktime, Checktype, Sensorid) values (:U, :T, :C, :S)",
                    {{"U", userid}, {"T", time}, {"C", type}, {"S", sensor}})
                .ok());
    }
    static void setSpan(TFrmRecord& s, const QString& from, const QString& to)
    {
        // The texts must be in this exact format; otherwise the QDateTime is invalid and the
        // pickers get invalid dates.
        const QDateTime f = QDateTime::fromString(from, "yyyy-MM-dd HH:mm:ss");
        const QDateTime t = QDateTime::fromString(to, "yyyy-MM-dd HH:mm:ss");
        s.S_Date->setDate(f.date());
        s.S_Time->setTime(f.time());
        s.E_Date->setDate(t.date());
        s.E_Time->setTime(t.time());
    }
    static void chooseCode(TFrmRecord& s, const QString& userid)
    {
        // The match includes the four-space separator, so "1" matches "1    张三" but not "00123
        // 赵六". When nothing matches, the current choice is left as it was.
        for (int i = 0; i < s.U_Code->count(); ++i)
            if (s.U_Code->itemText(i).startsWith(userid + "    "))
                s.U_Code->setCurrentIndex(i);
    }
    static QStringList codes(TFrmRecord& s)
    {
        QStringList out;
        for (int i = 0; i < s.U_Code->count(); ++i)
            out << s.U_Code->itemText(i);
        return out;
    }
    // The list as the grid shows it, "Userid_int|CheckTime|Typename".
    static QStringList shown(TFrmRecord& s)
    {
        QStringList out;
        const QAbstractItemModel* m = s.DB_Record->model();
        // rowCount counts only fetched rows, so a test of a long list must fetch everything before
        // comparing.
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, PunchListModel::UseridIntColumn).data().toString() + '|' +
                    m->index(r, PunchListModel::CheckTimeColumn).data().toString() + '|' +
                    m->index(r, PunchListModel::TypenameColumn).data().toString();
        return out;
    }
    QStringList stored()
    {
        QStringList out;
        // The order matches the list's own key order, so the result can be compared with the table
        // after an export and a re-import.
        Query q = db().query(
            "select Userid, Checktime, Checktype, Sensorid from Checkinout order by Userid, Checktime");
        while (q.next())
            out << q.text("Userid") + '|' + q.text("Checktime") + '|' + q.text("Checktype") + '|' +
                    q.text("Sensorid");
        return out;
    }
};

TEST_F(FrmRecord, MenuItemR2OpensTheScreenMaximizedWithEveryText)
{
    testsupport::RecordingRegistry program;
    records::browser::wire(program, dm_);
    QString opened;
    bool maximized = false;
    // The screen opens modally and blocks the call below, so the checks run from a zero-delay
    // timer inside its event loop and then close it to let the call return.
    QTimer::singleShot(0, [&] {
        if (QWidget* screen = QApplication::activeModalWidget()) {
            opened = screen->objectName();
            maximized = screen->isMaximized();
            EXPECT_TRUE(languages::missingScreenKeys(screen, "FrmRecord").isEmpty())
                << personnel::test::lines(languages::missingScreenKeys(screen, "FrmRecord"));
            screen->close();
        }
    });
    program.screens[menu::kRecords](nullptr);
    EXPECT_EQ(opened, "FrmRecord");
    EXPECT_TRUE(maximized);
}

TEST_F(FrmRecord, S_LogOpensTheEditLogThroughTheMenu)
{
    OpeningRegistry program;
    TFrmRecord screen(db(), &program);
    screen.S_Log->click();
    EXPECT_EQ(program.opened, QStringList {menu::kRecordEditLog});
}

// An operator limited to production (2) and its workshop (4): the root and every department
// list only those employees, and a search at the root finds only their punches.
TEST_F(FrmRecord, ListsAndSearchesStayWithinThePermittedDepartments)
{
    // The rights string stands as given; the checks below depend on it permitting departments 2
    // and 4 only.
    login("A2ZA4Z");
    addPunch("1", "2024-03-01 08:00:00");
    addPunch("2", "2024-03-01 08:01:00"); // finance: not permitted
    addPunch("3", "2024-03-01 08:02:00");
    TFrmRecord screen(db(), nullptr);
    screen.show();
    ASSERT_TRUE(screen.U_Dept->currentIsRoot());
    // "全部" comes first, then the permitted employees in Userid text order; "2" is missing because
    // its department (3) is not permitted.
    EXPECT_EQ(codes(screen), QStringList({"全部", "00123    赵六", "1    张三", "3    王五"}));
    setSpan(screen, "2024-03-01 00:00:01", "2024-03-01 23:59:59");
    screen.S_Search->click();
    EXPECT_EQ(shown(screen),
              QStringList({"1|2024-03-01 08:00:00|上班签到", "3|2024-03-01 08:02:00|上班签到"}));
    EXPECT_EQ(screen.SB_Panel1->text(), "2");

    // The workshop alone: its subtree.
    ASSERT_TRUE(screen.U_Dept->chooseDeptid(4));
    // chooseDeptid only moves the tree's selection; emitting deptChosen triggers the reaction a
    // user's choice would, reloading the codes.
    emit screen.U_Dept->deptChosen(4);
    EXPECT_EQ(codes(screen), QStringList({"全部", "3    王五"}));
    screen.S_Search->click();
    EXPECT_EQ(shown(screen), QStringList({"3|2024-03-01 08:02:00|上班签到"}));
}

TEST_F(FrmRecord, SearchTakesTheSpanWithItsEndsAndOneEmployeeOrNone)
{
    // This punch lies one second before the default start, 00:00:01, checked just below, so the
    // search must leave it out.
    addPunch("1", "2024-03-01 00:00:00"); // before the designed start 00:00:01
    addPunch("1", "2024-03-01 00:00:01");
    addPunch("1", "2024-03-31 23:59:59");
    addPunch("2", "2024-03-10 12:00:00", "O");
    TFrmRecord screen(db(), nullptr);
    screen.show();
    EXPECT_EQ(screen.S_Time->time(), QTime(0, 0, 1));
    EXPECT_EQ(screen.E_Time->time(), QTime(23, 59, 59));
    setSpan(screen, "2024-03-01 00:00:01", "2024-03-31 23:59:59");
    screen.S_Search->click();
    EXPECT_EQ(shown(screen),
              QStringList({"1|2024-03-01 00:00:01|上班签到", "1|2024-03-31 23:59:59|上班签到",
                           "2|2024-03-10 12:00:00|下班签退"}));
    chooseCode(screen, "2");
    screen.S_Search->click();
    EXPECT_EQ(shown(screen), QStringList({"2|2024-03-10 12:00:00|下班签退"}));

    // A start after the end leaves the list as it was.
    setSpan(screen, "2024-04-01 00:00:01", "2024-03-01 23:59:59");
    screen.S_Search->click();
    EXPECT_EQ(shown(screen), QStringList({"2|2024-03-10 12:00:00|下班签退"}));
}

TEST_F(FrmRecord, TypesShowTheirTextsAndColoursByCodeAndNumbersSortNumerically)
{
    // The language file gives two types the same text: each keeps its own colour.
    writeLanguageFile("[Resource]\nCheckType1=签到\nCheckType2=签到\n");
    addPunch("00123", "2024-03-01 08:00:00", "I");
    addPunch("00123", "2024-03-01 17:00:00", "O");
    addPunch("1", "2024-03-01 08:00:00", "M");
    addPunch("1", "2024-03-01 09:00:00", "0");
    TFrmRecord screen(db(), nullptr);
    screen.show();
    setSpan(screen, "2024-03-01 00:00:01", "2024-03-01 23:59:59");
    screen.S_Search->click();
    // Stored order is by number as text ("00123" before "1"); the number column shows 123.
    ASSERT_EQ(shown(screen),
              QStringList({"123|2024-03-01 08:00:00|签到", "123|2024-03-01 17:00:00|签到",
                           "1|2024-03-01 08:00:00|M", "1|2024-03-01 09:00:00|外出"}));
    const QAbstractItemModel* m = screen.DB_Record->model();
    auto colour = [&](int row) { return m->index(row, 0).data(Qt::BackgroundRole); };
    EXPECT_EQ(colour(0).value<QColor>(), QColor(0, 255, 255));
    EXPECT_EQ(colour(1).value<QColor>(), QApplication::palette().color(QPalette::ToolTipBase));
    EXPECT_FALSE(colour(2).isValid()); // an unknown code has no colour
    EXPECT_EQ(colour(3).value<QColor>(), QColor(192, 192, 192));

    // Sorting on the number column orders by integer value, so 1 ends up before 123, the reverse
    // of the stored text order.
    screen.DB_Record->sortByColumn(PunchListModel::UseridIntColumn, Qt::AscendingOrder);
    EXPECT_EQ(shown(screen).first().section('|', 0, 0), "1");
    EXPECT_EQ(shown(screen).last().section('|', 0, 0), "123");
}

// More punches than the first page: the list reads the rest page by page, in order, none twice,
// also where one employee's punches cross a page's end.
TEST_F(FrmRecord, ALongListIsReadPageByPageWithEveryPunchOnce)
{
    // With 1000 and 5000 this is 3500 punches per employee, 7000 in all. The first page holds rows
    // 1–1000 (employee "1"); the second holds 1001–6000 and ends at employee "3"'s 2500th punch,
    // mid-employee; the third holds the last 1000.
    const int perEmployee = PunchListModel::kFirstPage + PunchListModel::kPage / 2;
    QStringList expected;
    {
        Transaction tx(db());
        for (const QString userid : {"1", "3"})
            for (int i = 0; i < perEmployee; ++i) {
                // Punches fall one minute apart from 00:01, so the first one is after the 00:00:01
                // start and all 3500 stay within March.
                const QString time = QDateTime(QDate(2024, 3, 1), QTime(0, 0))
                                         .addSecs(60 * (i + 1))
                                         .toString("yyyy-MM-dd HH:mm:ss");
                addPunch(userid, time);
                expected << userid + '|' + time + "|上班签到";
            }
        ASSERT_TRUE(tx.commit().ok());
    }
    TFrmRecord screen(db(), nullptr);
    screen.show();
    setSpan(screen, "2024-03-01 00:00:01", "2024-03-31 23:59:59");
    screen.S_Search->click();
    // Before any fetchMore the grid holds only the first page, while the status bar already shows
    // the full count.
    EXPECT_EQ(screen.model()->rowCount(), PunchListModel::kFirstPage);
    EXPECT_EQ(screen.SB_Panel1->text(), QString::number(2 * perEmployee));
    EXPECT_TRUE(screen.model()->canFetchMore());
    ASSERT_TRUE(screen.model()->fetchAll().ok());
    EXPECT_FALSE(screen.model()->canFetchMore());
    EXPECT_EQ(shown(screen), expected);
}

TEST_F(FrmRecord, RawExportThenImportRestoresThePunches)
{
    addPunch("1", "2024-03-01 08:00:00", "I", "1");
    addPunch("1", "2024-03-02 00:00:00", "O", "12"); // midnight: written as the date alone
    addPunch("00123", "2024-03-01 07:59:00", "i", "3");
    addPunch("3", "2024-03-01 12:00:00", "M", "2");
    const QStringList before = stored();
    TFrmRecord screen(db(), nullptr);
    screen.show();
    setSpan(screen, "2024-03-01 00:00:01", "2024-03-02 23:59:59");
    screen.S_Search->click();

    QTemporaryDir dir;
    // The punch file format replaces the given extension with .txt, returns the path it wrote, and
    // names that path in a message.
    const QString written = screen.exportTo(dir.filePath("Punches.dat"), RecordExportFormat::PunchFile);
    EXPECT_EQ(written, dir.filePath("Punches.txt"));
    ASSERT_TRUE(QFileInfo::exists(dir.filePath("Punches.txt")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Punches.dat")));
    ASSERT_FALSE(messages_.isEmpty());
    EXPECT_TRUE(messages_.last().contains("Punches.txt")) << messages_.last().toStdString();

    // The table is emptied so the import alone must restore all four rows, including types and
    // sensor numbers, exactly as stored before.
    ASSERT_TRUE(db().exec("delete from Checkinout").ok());
    const records::PunchImportResult r = records::PunchImport(db()).run(dir.filePath("Punches.txt"));
    ASSERT_TRUE(r.status.ok()) << r.status.message().toStdString();
    EXPECT_EQ(r.imported, 4);
    EXPECT_EQ(stored(), before);
}

TEST_F(FrmRecord, AnExportThatCannotBeWrittenSaysSoAndAnExistingFileStaysOnCancel)
{
    addPunch("1", "2024-03-01 08:00:00");
    TFrmRecord screen(db(), nullptr);
    screen.show();
    setSpan(screen, "2024-03-01 00:00:01", "2024-03-01 23:59:59");
    screen.S_Search->click();

    QTemporaryDir dir;
    messages_.clear();
    // A missing folder makes exportTo return an empty path and show one message starting with the
    // failure text.
    EXPECT_TRUE(
        screen.exportTo(dir.filePath("no/such/folder/p.txt"), RecordExportFormat::PunchFile).isEmpty());
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith("文件导出失败")) << messages_[0].toStdString();

    const QString path = dir.filePath("old.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    // Answering no to the overwrite question cancels the export. That question is the only
    // message, and the file keeps "kept".
    confirmAnswer_ = false;
    messages_.clear();
    EXPECT_TRUE(screen.exportTo(path, RecordExportFormat::PunchFile).isEmpty());
    ASSERT_EQ(messages_.size(), 1); // the FileExist question only
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "kept");
}

// The rows not read yet cannot be read any more: the export writes nothing and says why.
TEST_F(FrmRecord, AnExportWhosePunchesCannotBeReadWritesNothing)
{
    {
        Transaction tx(db());
        // The loop runs kFirstPage + 1 times, one punch more than the first page, so the search
        // leaves a page still to fetch.
        for (int i = 0; i <= PunchListModel::kFirstPage; ++i)
            addPunch("1",
                     QDateTime(QDate(2024, 3, 1), QTime(0, 0))
                         .addSecs(60 * (i + 1))
                         .toString("yyyy-MM-dd HH:mm:ss"));
        ASSERT_TRUE(tx.commit().ok());
    }
    TFrmRecord screen(db(), nullptr);
    screen.show();
    setSpan(screen, "2024-03-01 00:00:01", "2024-03-31 23:59:59");
    screen.S_Search->click();
    ASSERT_TRUE(screen.model()->canFetchMore());
    // Dropping the table makes the unread rows unreadable; the export must fail as a whole rather
    // than write the rows it has already fetched.
    ASSERT_TRUE(db().exec("drop table Checkinout").ok());
    QTemporaryDir dir;
    messages_.clear();
    EXPECT_TRUE(screen.exportTo(dir.filePath("p.txt"), RecordExportFormat::PunchFile).isEmpty());
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith("文件导出失败")) << messages_[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("p.txt")));
}

TEST_F(FrmRecord, TextAndSpreadsheetExportsWriteTheListedRows)
{
    addPunch("1", "2024-03-01 08:00:00");
    addPunch("2", "2024-03-01 09:00:00", "O");
    TFrmRecord screen(db(), nullptr);
    screen.show();
    setSpan(screen, "2024-03-01 00:00:01", "2024-03-01 23:59:59");
    screen.S_Search->click();
    QTemporaryDir dir;
    // The text export replaces .xls with .txt. Its UTF-8 lines are split on CRLF: a header line
    // followed by the two punches.
    const QString text = screen.exportTo(dir.filePath("list.xls"), RecordExportFormat::Text);
    ASSERT_EQ(text, dir.filePath("list.txt"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].contains("张三") && lines[1].contains("2024-03-01 08:00:00"))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains("下班签退")) << lines[2].toStdString();
    // A name without an extension gets .xlsx added.
    const QString sheet = screen.exportTo(dir.filePath("list"), RecordExportFormat::Spreadsheet);
    EXPECT_EQ(sheet, dir.filePath("list.xlsx"));
    EXPECT_GT(QFileInfo(sheet).size(), 0);
}

TEST_F(FrmRecord, PrintoutLabelsTheSpanOfTheLastSearchNotThePickers)
{
    // The fixture may have no BasePara row, so one is inserted before the update, leaving exactly
    // the company this test expects.
    if (count("select count(*) from BasePara") == 0) {
        ASSERT_TRUE(db().exec("insert into BasePara (Company) values ('测试公司')").ok());
    }
    ASSERT_TRUE(db().exec("update BasePara set Company='测试公司'").ok());
    addPunch("1", "2024-03-01 08:00:00");
    addPunch("1", "2024-03-01 17:00:00", "O");
    addPunch("2", "2024-03-02 08:00:00");
    TFrmRecord screen(db(), nullptr);
    screen.show();
    setSpan(screen, "2024-03-01 00:00:01", "2024-03-02 23:59:59");
    screen.S_Search->click();
    // The pickers are moved after the search; the printout must still label the span of the search
    // that filled the list.
    setSpan(screen, "2025-01-01 00:00:01", "2025-12-31 23:59:59"); // changed after the search

    QString text;
    // The hook's callback keeps the text of the preview document's first page for the checks
    // below.
    report::ScopedPreviewHook preview([&](report::TFrmPreview& p) { text = p.document().pageText(0); });
    screen.S_Report->click();
    // Employee "1" has two punches and "2" has one, which gives the two group counts.
    for (const char* expected : {"测试公司 员工考勤记录表", "2024-03-01 至 2024-03-02", "制表：Admin", "张三",
                                 "李四", "2024-03-01 17:00:00", "下班签退", "考勤次数: 2", "考勤次数: 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("2025-01-01"));
}

// Numbers that are not integers each keep their own group (as integers they would all be empty).
TEST_F(FrmRecord, PrintoutGroupsByTheEmployeeNumberAsStored)
{
    // "A7" and "B8" are not integers; separate counts of 1 and 2 show they are grouped by the
    // stored text.
    addEmployee("A7", "钱七", 2);
    addEmployee("B8", "孙八", 2);
    addPunch("A7", "2024-03-01 08:00:00");
    addPunch("B8", "2024-03-01 08:00:00");
    addPunch("B8", "2024-03-01 17:00:00", "O");
    TFrmRecord screen(db(), nullptr);
    screen.show();
    setSpan(screen, "2024-03-01 00:00:01", "2024-03-01 23:59:59");
    screen.S_Search->click();
    QString text;
    report::ScopedPreviewHook preview([&](report::TFrmPreview& p) { text = p.document().pageText(0); });
    screen.S_Report->click();
    EXPECT_TRUE(text.contains("钱七")) << text.toStdString();
    EXPECT_TRUE(text.contains("孙八")) << text.toStdString();
    EXPECT_TRUE(text.contains("考勤次数: 1")) << text.toStdString();
    EXPECT_TRUE(text.contains("考勤次数: 2")) << text.toStdString();
}

TEST_F(FrmRecord, ClosingRemembersTheChoiceAndOpeningRestoresIt)
{
    {
        TFrmRecord screen(db(), nullptr);
        screen.show();
        ASSERT_TRUE(screen.U_Dept->chooseDeptid(2));
        emit screen.U_Dept->deptChosen(2);
        chooseCode(screen, "1");
        setSpan(screen, "2024-03-01 00:00:01", "2024-03-05 23:59:59");
        // Closing saves the choice; leaving the scope then destroys this screen before the second
        // one reads what was saved.
        screen.close();
    }
    TFrmRecord screen(db(), nullptr);
    screen.show();
    EXPECT_EQ(screen.U_Dept->currentDeptid(), 2);
    EXPECT_TRUE(screen.U_Code->currentText().startsWith("1    "));
    EXPECT_EQ(screen.S_Date->date(), QDate(2024, 3, 1));
    EXPECT_EQ(screen.E_Date->date(), QDate(2024, 3, 5));
}

TEST_F(FrmRecord, ColumnItemsHideAndShowColumnsAndKeepThat)
{
    TFrmRecord screen(db(), nullptr);
    screen.show();
    ASSERT_TRUE(screen.N4->isChecked());
    // The checks expect the Username column hidden after N4, hidden again in a fresh screen, and
    // shown after N7, with N4 checked once more.
    screen.N4->trigger();
    EXPECT_TRUE(screen.DB_Record->isColumnHidden(PunchListModel::UsernameColumn));
    {
        TFrmRecord again(db(), nullptr);
        again.show();
        EXPECT_FALSE(again.N4->isChecked());
        EXPECT_TRUE(again.DB_Record->isColumnHidden(PunchListModel::UsernameColumn));
        again.N7->trigger();
        EXPECT_TRUE(again.N4->isChecked());
        EXPECT_FALSE(again.DB_Record->isColumnHidden(PunchListModel::UsernameColumn));
    }
}

} // namespace
