// The result screen driven through its named controls: a run from the screen gives, row for row,
// what kelvork-calc gives for the same span and choice; handling marked on punches is saved all
// or nothing; empty runs say why; a logged-in operator's "all" covers his departments only; the
// reports and list printouts print what the grids show; overtime set by hand is stored first.
#include "frm_check.h"

#include "calc_command.h"
#include "calc_options.h"
#include "cell_button_delegate.h"
#include "demo_database.h"
#include "dept_tree_widgets.h"
#include "frm_preview.h"
#include "frm_process.h"
#include "language_check.h"
#include "list_grid.h"
#include "message_box.h"
#include "report_document.h"
#include "rights.h"
#include "set_add_time_form.h"
#include "sys_config.h"
#include "test_database.h"
#include "texts.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace kelvork::check {
namespace {

using Rows = std::vector<std::vector<QString>>;

// RFC 4180 as kelvork-calc writes it: the header line, then one line per row.
Rows parseCsv(const std::string& text)
{
    // Starts with one empty row for the header fields; each newline closes the current row and
    // opens the next.
    Rows rows(1);
    QString field;
    bool quoted = false;
    const QString s = QString::fromStdString(text);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote; `i` skips the second one.
            // Example: `"b""c"` gives b"c.
            if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                // A closing quote only ends quoting; characters after it, up to the next comma or
                // newline, still join the same field.
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(field);
            field.clear();
        } else if (c == '\n') {
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
        } else if (c != '\r') {
            field += c;
        }
    }
    // The newline ending the last line opened an empty row; it is removed here.
    rows.pop_back(); // after the last line's end
    return rows;
}

// Each message box the test hook intercepts, as its kind and text; `answer` is what every question
// box returns.
struct Messages {
    std::vector<std::pair<ui::MessageKind, QString>> shown;
    bool answer = true;
};

class FrmCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("KELVORK_NO_PAUSE", "1");
        ASSERT_TRUE(tdb_.ok()) << tdb_.error().toStdString();
        // An empty temporary folder as the language folder with language 1, so the screen keeps
        // its built-in captions, which the tests compare against.
        texts::configure(textsDir_.path(), 1);
        // The operator and the remembered selection are globals; they are reset so nothing carries
        // over from an earlier test.
        operators::CZY() = {};
        config::selinfo() = {};
        // 14 employees over 10 days from 2026-10-01: the same span the pickers get below and
        // calc() passes to kelvork-calc.
        demo::DemoSettings settings;
        settings.employees = 14;
        settings.days = 10;
        settings.from = *engine::ParseDateText("2026-10-01");
        demo::DemoSummary summary;
        const DbStatus st = demo::WriteDemoDatabase(db(), settings, summary);
        ASSERT_TRUE(st.ok()) << st.message().toStdString();
        // Message boxes are replaced by a recorder that stores each kind and text and answers with
        // messages_.answer; the previous hook is kept for TearDown.
        previousHook_ = ui::setMessageBoxHook([this](ui::MessageKind kind, const QString&, const QString& text) {
            messages_.shown.emplace_back(kind, text);
            return messages_.answer;
        });
        // An operator who may see every department.
        QList<int> all;
        // Every department is permitted, so "all" covers the whole demonstration database.
        Query q = db().query("select Deptid from Dept");
        while (q.next())
            all << q.value("Deptid").toInt();
        logIn(all);
        // Built after the login so that its pickers already follow the operator's departments.
        screen_ = std::make_unique<TFrmCheck>(db());
        screen_->show();
        screen_->S_Date->setDate(QDate(2026, 10, 1));
        screen_->E_Date->setDate(QDate(2026, 10, 10));
    }
    void TearDown() override
    {
        // The screen goes first, while the recording hook and messages_ still exist; then the
        // previous hook and an empty operator are restored.
        screen_.reset();
        ui::setMessageBoxHook(previousHook_);
        operators::CZY() = {};
    }
    Database& db() { return tdb_.db(); }
    // Sets the global operator: logged in, named "Admin" (the name the printouts sign with), every
    // right, and exactly `departments`.
    static void logIn(const QList<int>& departments)
    {
        operators::CZY().loggedIn = true;
        operators::CZY().name = "Admin";
        operators::CZY().rights = operators::kAllRights;
        operators::CZY().setDeptRights(operators::deptRightsOf(departments));
    }

    // kelvork-calc's table for the span of SetUp and `extra` arguments.
    Rows calc(const std::string& table, std::vector<std::string> extra = {})
    {
        // The span matches SetUp's pickers; `table` picks which working table kelvork-calc writes
        // as CSV.
        std::vector<std::string> args = {"--db", tdb_.connectionString().toStdString(), "--from", "2026-10-01",
                                         "--to", "2026-10-10", "--table", table};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        const auto options = calc::ParseCalcOptions(args, error);
        EXPECT_TRUE(options) << error;
        std::ostringstream out, err;
        EXPECT_EQ(calc::RunCalcCommand(*options, out, err), 0) << err.str();
        return parseCsv(out.str());
    }

    // Every row of `model` field for field against kelvork-calc's rows of the same table.
    static void expectSameRows(const ResultTableModel& model, const Rows& expected, const char* table)
    {
        SCOPED_TRACE(table);
        // `expected` holds the header line too, so the model must have one row fewer than it.
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(static_cast<std::size_t>(model.rowCount()), expected.size() - 1);
        const std::vector<QString>& header = expected.front();
        for (int c = 0; c < model.columnCount(); ++c) {
            const QString field = model.columns()[static_cast<std::size_t>(c)].field;
            // Each model column is found in the CSV header by field name, ignoring case; the two
            // column orders need not match.
            const auto at = std::find_if(header.begin(), header.end(),
                                         [&](const QString& h) { return h.compare(field, Qt::CaseInsensitive) == 0; });
            ASSERT_NE(at, header.end()) << field.toStdString();
            const std::size_t column = static_cast<std::size_t>(at - header.begin());
            // Compares kFieldTextRole, the value as kelvork-calc writes it, not the text the grid
            // displays.
            for (int r = 0; r < model.rowCount(); ++r)
                ASSERT_EQ(model.index(r, c).data(kFieldTextRole).toString(), expected[static_cast<std::size_t>(r) + 1][column])
                    << field.toStdString() << " row " << r;
        }
    }

    // The run completes before trigger() returns; the tests read the tables right after it.
    void run() { screen_->S_Count->trigger(); }

    // Replaces the selection with whole rows of the grid's own model, by row index.
    void selectRecordRows(const std::vector<int>& rows)
    {
        ui::ListGrid* grid = screen_->DB_Rec;
        grid->clearSelection();
        for (int r : rows)
            grid->selectionModel()->select(grid->model()->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Menu items are found by object name.
    QAction* action(const char* name) { return screen_->findChild<QAction*>(QLatin1String(name)); }

    // An employee's punches as "Checktime Checktype Checked", in time order, to compare before and
    // after a save.
    QStringList punchesOf(const QString& userid)
    {
        QStringList out;
        Query q = db().query("select Checktime, Checktype, Checked from Checkinout where Userid=:U order by Checktime",
                             {{"U", userid}});
        while (q.next())
            out << q.text("Checktime") + " " + q.text("Checktype") + " " + QString::number(q.flag("Checked"));
        return out;
    }
    // Every CheckLog row in insertion order (Logid).
    QStringList logRows()
    {
        QStringList out;
        Query q = db().query("select Userid, Checktime, Checktype, OPFlag, Whys from CheckLog order by Logid");
        while (q.next())
            out << QStringList {q.text("Userid"), q.text("Checktime"), q.text("Checktype"), q.text("OPFlag"),
                                q.text("Whys")}
                       .join('|');
        return out;
    }

    testdb::TestDatabase tdb_ {Engine::SQLite};
    QTemporaryDir textsDir_;
    Messages messages_;
    ui::MessageBoxHook previousHook_;
    std::unique_ptr<TFrmCheck> screen_;
};

TEST_F(FrmCheckTest, EveryRowOfTheFourGridsIsWhatKelvorkCalcGives)
{
    // Everyone, then one department (with the departments below it), then one employee.
    Query q = db().query("select Deptid, Userid from Userinfo order by Userid");
    // The first employee by Userid supplies both the department choice and the employee choice.
    ASSERT_TRUE(q.next());
    const int deptid = q.value("Deptid").toInt();
    const QString userid = q.text("Userid");

    struct Choice {
        const char* name;
        std::vector<std::string> args;
    };
    const Choice choices[] = {{"everyone", {}},
                              {"department", {"--dept", std::to_string(deptid)}},
                              {"employee", {"--user", userid.toStdString()}}};
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.name);
        const std::string name = choice.name;
        // The department is chosen on the tree; its sub-departments are included in the run.
        if (name == "department") {
            ASSERT_TRUE(screen_->U_Dept->chooseDeptid(deptid));
        }
        // The employee is found in the combo by its item data, the Userid.
        if (name == "employee")
            screen_->U_Code->setCurrentIndex(screen_->U_Code->findData(userid));
        run();
        // No message means none of the runs was empty.
        EXPECT_TRUE(messages_.shown.empty());
        EXPECT_GT(screen_->recordModel()->rowCount(), 0);
        expectSameRows(*screen_->recordModel(), calc("MemRecord2", choice.args), "MemRecord2");
        expectSameRows(*screen_->periodModel(), calc("MemUClass", choice.args), "MemUClass");
        expectSameRows(*screen_->abnorModel(), calc("MemAbnor", choice.args), "MemAbnor");
        expectSameRows(*screen_->statModel(), calc("MemStat", choice.args), "MemStat");
        // Back to the tree's first item, so the employee choice that follows is not narrowed by
        // this department.
        if (name == "department")
            screen_->U_Dept->chooseDeptid(screen_->U_Dept->itemData(0, ui::kDeptidRole).toInt());
    }
    EXPECT_TRUE(screen_->S_Count->isEnabled());
    // Every named control of the screen has a key in the language files.
    EXPECT_TRUE(languages::missingScreenKeys(screen_.get(), "FrmCheck").isEmpty())
        << languages::missingScreenKeys(screen_.get(), "FrmCheck").join('\n').toStdString();
}

TEST_F(FrmCheckTest, MarkedHandlingOfTwoPunchesIsSavedExactlySo)
{
    run();
    ResultTableModel& model = *screen_->recordModel();
    ASSERT_GE(model.rowCount(), 3);
    // Copies, because saving reloads the table and the rows move.
    const engine::MemRecordRow first = screen_->tables().MemRecord2.rows[model.tableRow(0)];
    const engine::MemRecordRow second = screen_->tables().MemRecord2.rows[model.tableRow(1)];
    const QString user1 = QString::fromStdString(first.Ucode.str());
    const QString user2 = QString::fromStdString(second.Ucode.str());
    const QStringList before1 = punchesOf(user1);
    const QStringList before2 = punchesOf(user2);
    const int rowsBefore = model.rowCount();

    // Three marked for deletion, one of them taken back; then one of the others retyped.
    selectRecordRows({0, 1, 2});
    // N23 marks the selected punches for deletion: column 5 shows the mark and column 6 the
    // handling.
    action("N23")->trigger();
    for (int r : {0, 1, 2}) {
        EXPECT_EQ(model.index(r, 5).data().toString(), "删除");
        EXPECT_EQ(model.index(r, 6).data().toString(), "手工处理");
    }
    selectRecordRows({2});
    // N25 takes the mark back; the row reads as a normal record again.
    action("N25")->trigger();
    EXPECT_EQ(model.index(2, 5).data().toString(), "");
    EXPECT_EQ(model.index(2, 6).data().toString(), "正常记录");
    selectRecordRows({1});
    // N20 retypes the punch; column 5 shows the new type.
    action("N20")->trigger();
    EXPECT_EQ(model.index(1, 5).data().toString(), "加班退");

    // Cancel at the question changes nothing.
    selectRecordRows({0, 1});
    // The question is answered no: nothing may reach the log.
    messages_.answer = false;
    action("N29")->trigger();
    EXPECT_TRUE(logRows().isEmpty());
    messages_.answer = true;
    messages_.shown.clear();
    selectRecordRows({0, 1});
    action("N29")->trigger();
    // Answered yes: the question, then the notice that the save is complete.
    ASSERT_EQ(messages_.shown.size(), 2u); // the question, then RecordOK
    EXPECT_EQ(messages_.shown[1].first, ui::MessageKind::Notice);
    EXPECT_TRUE(messages_.shown[1].second.startsWith("考勤数据处理保存完成"));

    QStringList expected1 = before1;
    const QString t1 = QString::fromStdString(first.Checktime.str());
    const QString t2 = QString::fromStdString(second.Checktime.str());
    const QString type1 = QString::fromStdString(std::string(engine::PunchTypeCode(first.StoredType)));
    const QString type2 = QString::fromStdString(std::string(engine::PunchTypeCode(second.StoredType)));
    // The first punch was deleted, so its line leaves the expected list.
    expected1.removeIf([&](const QString& p) { return p.startsWith(t1); });
    // When both punches belong to one employee, both changes are checked in that one list.
    if (user1 == user2) {
        for (QString& p : expected1)
            if (p.startsWith(t2))
                p = t2 + " o 1";
        EXPECT_EQ(punchesOf(user1), expected1);
    } else {
        EXPECT_EQ(punchesOf(user1), expected1);
        QStringList expected2 = before2;
        for (QString& p : expected2)
            if (p.startsWith(t2))
                p = t2 + " o 1";
        EXPECT_EQ(punchesOf(user2), expected2);
    }
    // OPFlag 3 for the deleted punch, 2 for the retyped one, each with its old type.
    EXPECT_EQ(logRows(), (QStringList {user1 + "|" + t1 + "|" + type1 + "|3|考勤数据审核",
                                       user2 + "|" + t2 + "|" + type2 + "|2|考勤数据审核"}));
    // The deleted punch's row left the reloaded model; the retyped one is now row 0.
    EXPECT_EQ(model.rowCount(), rowsBefore - 1); // the deleted punch left the list
    // Row 0 now shows the new type in column 4 and no pending mark in column 5.
    EXPECT_EQ(model.index(0, 4).data().toString(), "加班退");
    EXPECT_EQ(model.index(0, 5).data().toString(), "");
    EXPECT_TRUE(screen_->DB_Rec->selectedSourceRows().isEmpty());
}

TEST_F(FrmCheckTest, PunchChangedSinceTheRunRollsTheWholeSaveBack)
{
    run();
    const ResultTableModel& model = *screen_->recordModel();
    ASSERT_GE(model.rowCount(), 2);
    const engine::MemRecordRow second = screen_->tables().MemRecord2.rows[model.tableRow(1)];
    selectRecordRows({0, 1});
    action("N23")->trigger();
    // Another station changes the second punch's type.
    ASSERT_TRUE(db().exec("update Checkinout set Checktype='1' where Userid=:U and Checktime=:T",
                          {{"U", QString::fromStdString(second.Ucode.str())},
                           {"T", QString::fromStdString(second.Checktime.str())}})
                    .ok());
    const long long punches = db().scalar("select count(*) from Checkinout").toLongLong();
    messages_.shown.clear();
    action("N29")->trigger();
    ASSERT_EQ(messages_.shown.size(), 2u);
    EXPECT_EQ(messages_.shown[1].first, ui::MessageKind::Warning);
    EXPECT_TRUE(messages_.shown[1].second.startsWith("所选考勤记录已被修改或删除，请重新统计！"));
    // The punch count is unchanged: the first punch's deletion was rolled back too, not only the
    // changed one.
    EXPECT_EQ(db().scalar("select count(*) from Checkinout").toLongLong(), punches);
    EXPECT_TRUE(logRows().isEmpty());
    // The marks remain, so the operator can run again and retry.
    EXPECT_EQ(model.index(0, 5).data().toString(), "删除"); // the marks stay for another try
}

TEST_F(FrmCheckTest, EmptyRunsSayWhy)
{
    struct Case {
        const char* name;
        const char* setup;
        const char* says;
    };
    // The cases run in order and build on each other: nobody attends; then everyone attends but
    // plans and punches are deleted; then an empty department is added.
    const Case cases[] = {
        {"nobody takes part", "update Userinfo set Isatt=False", "所选员工都不参加考勤"},
        {"no plan and no punch", "", "所选员工在此期间既没有排班"},
        {"nobody in the department", "", "选择的部门没有员工"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        if (name == "no plan and no punch") {
            ASSERT_TRUE(db().exec("update Userinfo set Isatt=True").ok());
            ASSERT_TRUE(db().exec("delete from Checkinout").ok());
            ASSERT_TRUE(db().exec("delete from Usershift").ok());
            ASSERT_TRUE(db().exec("delete from UserTempshift").ok());
        } else if (name == "nobody takes part") {
            ASSERT_TRUE(db().exec(c.setup).ok());
        }
        if (name == "nobody in the department") {
            // Run over a department with no employee: a new one below the root.
            ASSERT_TRUE(db().exec("insert into Dept (Deptname, SupDeptid) values ('Empty', 1)").ok());
            const int empty = int(db().scalar("select max(Deptid) from Dept").toLongLong());
            // The root and the new department are permitted; hiding and showing the screen makes
            // the pickers follow the new operator.
            logIn({1, empty});
            screen_->hide();
            screen_->show();
            ASSERT_TRUE(screen_->U_Dept->chooseDeptid(empty)) << empty;
            // The dates are set again after the reopening.
            screen_->S_Date->setDate(QDate(2026, 10, 1));
            screen_->E_Date->setDate(QDate(2026, 10, 10));
        }
        messages_.shown.clear();
        run();
        // Exactly one message, the reason, and no grid gets rows.
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_TRUE(messages_.shown[0].second.startsWith(QString::fromUtf8(c.says)))
            << messages_.shown[0].second.toStdString();
        EXPECT_EQ(screen_->recordModel()->rowCount(), 0);
        EXPECT_EQ(screen_->periodModel()->rowCount(), 0);
        EXPECT_TRUE(screen_->S_Count->isEnabled());
    }
}

TEST_F(FrmCheckTest, AllForALoggedInOperatorCoversHisDepartmentsOnly)
{
    // The department with the lowest Deptid and its employee count; below 14, so it is a strict
    // part of everyone.
    Query q = db().query("select Deptid, count(*) as N from Userinfo group by Deptid order by Deptid");
    ASSERT_TRUE(q.next());
    const int permitted = q.value("Deptid").toInt();
    const int employees = q.value("N").toInt();
    ASSERT_LT(employees, 14);

    logIn({permitted});
    screen_->hide();
    screen_->show(); // the pickers follow the operator
    screen_->S_Date->setDate(QDate(2026, 10, 1));
    screen_->E_Date->setDate(QDate(2026, 10, 10));
    // Index 0 is the "all" entry, so the combo holds the permitted employees plus one.
    ASSERT_EQ(screen_->U_Code->currentIndex(), 0); // SelAll
    EXPECT_EQ(screen_->U_Code->count(), employees + 1);
    run();
    const auto& stat = screen_->tables().MemStat.table.rows;
    // One totals row per employee: only the permitted department was computed.
    EXPECT_EQ(static_cast<int>(stat.size()), employees);
}

TEST_F(FrmCheckTest, PrintoutsLabelTheSpanOfTheLastRunAndTheRunResetsThePeriodFilter)
{
    QAction* late = action("N94");
    late->setChecked(false);
    // Before any run the period grid is empty, whatever the filter.
    const int withoutLate = screen_->periodModel()->rowCount();
    EXPECT_EQ(withoutLate, 0);
    run();
    // A run checks the lateness item again, and the grid shows every period.
    EXPECT_TRUE(late->isChecked());
    EXPECT_EQ(screen_->periodModel()->rowCount(), static_cast<int>(screen_->tables().MemUClass.size()));
    // Only the overtime and floating items narrow: unchecking lateness keeps only periods that are
    // both overtime and floating periods.
    late->setChecked(false);
    for (int r = 0; r < screen_->periodModel()->rowCount(); ++r) {
        const auto& row = screen_->tables().MemUClass[screen_->periodModel()->tableRow(r)];
        EXPECT_TRUE(row.IsOverTime && row.IsFreeTime);
    }

    // A header click sorts; the order stays when a filter changes.
    QHeaderView* header = screen_->DB_Rec->horizontalHeader();
    // The indicator is set first, then the click is emitted, so the screen sorts by column 3
    // descending.
    header->setSortIndicator(3, Qt::DescendingOrder);
    Q_EMIT header->sectionClicked(3);
    // With N14 off no row whose column 6 reads "正常记录" stays, and the descending order of column 3
    // survives the refilter.
    action("N14")->setChecked(false);
    const ResultTableModel& punches = *screen_->recordModel();
    ASSERT_GT(punches.rowCount(), 1);
    for (int r = 1; r < punches.rowCount(); ++r) {
        EXPECT_GE(punches.index(r - 1, 3).data().toString(), punches.index(r, 3).data().toString());
        EXPECT_NE(punches.index(r, 6).data().toString(), "正常记录");
    }

    screen_->S_Date->setDate(QDate(2026, 11, 1));
    screen_->E_Date->setDate(QDate(2026, 11, 30));
    // The span of the last run, from 00:00:01 of its first day to 23:59:59 of its last, not the
    // moved pickers.
    EXPECT_EQ(screen_->runSpanFrom(), "2026-10-01 00:00:01");
    EXPECT_EQ(screen_->runSpanTo(), "2026-10-10 23:59:59");

    // The free-overtime totals column is hidden at every opening.
    EXPECT_TRUE(screen_->DB_Count->isColumnHidden(13));
    EXPECT_EQ(screen_->statModel()->columns()[13].field, "Freeovertime");
}

// While the run works the window repaints, S_Count is unavailable, and closing the progress window
// stops the run before the next employee; what was done stays.
TEST_F(FrmCheckTest, TheRunCanBeCancelledBetweenEmployees)
{
    bool sawDisabled = false;
    bool cancelled = false;
    QTimer watch;
    // A zero-interval timer fires whenever the run processes events; it acts once, after the gauge
    // shows the first employee.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ui::TFrmProcess* progress = screen_->progressWindow();
        if (!progress || cancelled || progress->gauge()->value() < 1)
            return;
        sawDisabled = !screen_->S_Count->isEnabled() && screen_->running();
        // Triggered while the run works; the action is disabled, and the test checks that no
        // second run starts.
        screen_->S_Count->trigger(); // a second click runs nothing twice
        // Closing the progress window asks the run to stop before its next employee.
        progress->reject();
        cancelled = true;
    });
    watch.start(0);
    run();
    watch.stop();
    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(sawDisabled);
    EXPECT_TRUE(screen_->S_Count->isEnabled());
    const auto stat = screen_->tables().MemStat.table.rows.size();
    // Fewer than all 14 employees were computed, and the totals grid shows exactly those.
    EXPECT_LT(stat, 14u);
    EXPECT_EQ(screen_->statModel()->rowCount(), static_cast<int>(stat));
}

// The leave and forgotten-punch commands test their rights; the others open without a test.
TEST_F(FrmCheckTest, HandlingCommandsTestTheOperatorsRights)
{
    struct Case {
        const char* item;
        QString rights;
        bool noRight;
    };
    // Rights are one character per right: index 9 is right 10 and index 10 is right 11, each set
    // to 'N'.
    QString without10 = operators::kAllRights;
    without10[9] = 'N';
    QString without11 = operators::kAllRights;
    without11[10] = 'N';
    const Case cases[] = {
        {"N52", without10, true},  {"N52", without11, false}, {"N102", without11, true},
        {"N102", QString(), false}, {"N103", without11, false}, {"N105", QString(), false},
    };
    QStringList opened;
    // Records which command would open its screen, instead of opening it.
    screen_->openHandling = [&opened](const QString& command) { opened << command; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.rights.toStdString());
        operators::CZY().rights = c.rights;
        messages_.shown.clear();
        opened.clear();
        action(c.item)->trigger();
        ASSERT_EQ(messages_.shown.size(), c.noRight ? 1u : 0u);
        if (c.noRight) {
            EXPECT_TRUE(messages_.shown[0].second.startsWith("您没有该功能的使用权限"));
        }
        // Past the check the command's screen is opened (with no rights string at all nothing is).
        const bool opens = !c.noRight && !(c.rights.isEmpty() && QByteArray(c.item) != "N103" &&
                                           QByteArray(c.item) != "N105");
        EXPECT_EQ(opened, opens ? QStringList{c.item} : QStringList{});
    }
    // The menu enables each item by its right when it opens.
    operators::CZY().rights = without11;
    // Emitting aboutToShow makes the menu enable each item by the current rights.
    Q_EMIT screen_->PopupMenu6->aboutToShow();
    EXPECT_FALSE(action("N102")->isEnabled());
    EXPECT_TRUE(action("N52")->isEnabled());
}

// The selection is remembered when the screen closes and restored when it opens again.
TEST_F(FrmCheckTest, TheSelectionIsRememberedAcrossOpenings)
{
    screen_->S_Date->setDate(QDate(2026, 9, 3));
    screen_->E_Date->setDate(QDate(2026, 9, 20));
    screen_->U_Code->setCurrentIndex(2);
    // Closing stores the dates and the employee index in config::selinfo.
    screen_->close();
    EXPECT_EQ(config::selinfo().fromDate, QDate(2026, 9, 3));
    EXPECT_EQ(config::selinfo().endDate, QDate(2026, 9, 20));
    EXPECT_EQ(config::selinfo().userIndex, 2);
    screen_->show();
    EXPECT_EQ(screen_->S_Date->date(), QDate(2026, 9, 3));
    EXPECT_EQ(screen_->E_Date->date(), QDate(2026, 9, 20));
    EXPECT_EQ(screen_->U_Code->currentIndex(), 2);
    // Showing restores the selection but not the results.
    EXPECT_EQ(screen_->recordModel()->rowCount(), 0); // the tables are empty at each opening
}

// Why? on a late period shows that period's trace, in the interface language, with the lateness
// figure; on a punch it shows the period the punch was given to.
TEST_F(FrmCheckTest, HandlingScreensOpenOnTheCurrentPeriodsEmployeeAndDay)
{
    // No run yet: no period, so an empty optional.
    EXPECT_FALSE(screen_->currentPeriodEmployee()); // nothing before a run
    run();
    ResultTableModel& periods = *screen_->periodModel();
    ASSERT_GT(periods.rowCount(), 1);
    const int last = periods.rowCount() - 1;
    screen_->DB_Class->setCurrentSourceRow(last);
    const engine::MemUClassRow& period = screen_->tables().MemUClass[periods.tableRow(last)];
    const auto current = screen_->currentPeriodEmployee();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->first.toStdString(), period.Ucode.str());
    EXPECT_EQ(current->second.toString(Qt::ISODate).toStdString(), period.UDate.str());
}

TEST_F(FrmCheckTest, WhyShowsTheTraceOfTheChosenRowsPeriod)
{
    run();
    ResultTableModel& periods = *screen_->periodModel();
    int late = -1;
    // The first shown period with a lateness figure.
    for (int r = 0; r < periods.rowCount() && late < 0; ++r)
        if (!screen_->tables().MemUClass[periods.tableRow(r)].TLate.view().empty())
            late = r;
    ASSERT_GE(late, 0);
    const engine::MemUClassRow period = screen_->tables().MemUClass[periods.tableRow(late)];
    screen_->DB_Class->setCurrentSourceRow(late);
    // The pickers moved since the run: the trace is of the run's span.
    screen_->S_Date->setDate(QDate(2026, 12, 1));
    screen_->E_Date->setDate(QDate(2026, 12, 2));
    action("N_WhyClass")->trigger();
    // The Why dialog is a child of the screen, named "FrmWhy".
    auto* why = screen_->findChild<QDialog*>("FrmWhy");
    ASSERT_NE(why, nullptr);
    const QString text = why->findChild<QPlainTextEdit*>("M_Why")->toPlainText();
    EXPECT_TRUE(text.contains(QString::fromStdString(period.UDate.str()))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(period.TimeName.str())));
    EXPECT_TRUE(text.contains(QString::fromStdString(period.AOntime.str())));
    EXPECT_TRUE(text.contains("Latetime")) << text.toStdString();
    why->close();

    // A punch given to a period: that period's trace with the punch.
    const auto& punches = screen_->tables().MemRecord2.rows;
    int placed = -1;
    for (int r = 0; r < screen_->recordModel()->rowCount() && placed < 0; ++r)
        if (!punches[screen_->recordModel()->tableRow(r)].Timename.view().empty())
            placed = r;
    ASSERT_GE(placed, 0);
    const engine::MemRecordRow punch = punches[screen_->recordModel()->tableRow(placed)];
    screen_->DB_Rec->setCurrentSourceRow(placed);
    action("N_WhyRec")->trigger();
    QDialog* second = nullptr;
    // The first FrmWhy may still exist after closing, so the visible one is taken.
    for (QDialog* d : screen_->findChildren<QDialog*>("FrmWhy"))
        if (d->isVisible())
            second = d;
    ASSERT_NE(second, nullptr);
    const QString punchText = second->findChild<QPlainTextEdit*>("M_Why")->toPlainText();
    EXPECT_TRUE(punchText.contains(QString::fromStdString(punch.Timename.str())));
    // The punch's time of day: from position 11 of "yyyy-mm-dd hh:mm:ss".
    EXPECT_TRUE(punchText.contains(QString::fromStdString(punch.Checktime.str()).mid(11)))
        << punchText.toStdString();
}

} // namespace
} // namespace kelvork::check

namespace kelvork::check {
namespace {

// The rows a report prints: its detail bands over all pages.
int printedRows(const report::ReportDocument& document)
{
    // Counts detail bands over all pages; each printed data row is one detail band.
    int rows = 0;
    for (int page = 0; page < document.pageCount(); ++page)
        for (const report::Band& band : document.layout().bands(page))
            rows += band.kind == report::Band::Detail ? 1 : 0;
    return rows;
}

// What a preview showed; rows stays -1 when the preview hook never ran.
struct Printed {
    QString title;
    QStringList subtitles;
    QStringList captions;
    int rows = -1;
    QString firstPage;
};

// Triggers `item` and returns what its preview shows.
Printed printedBy(QAction* item)
{
    Printed printed;
    // Runs with the preview the report would show and captures its title, subtitles, captions,
    // printed rows and first page text.
    report::ScopedPreviewHook hook([&](report::TFrmPreview& preview) {
        const report::ReportDocument& doc = preview.document();
        printed = {doc.layout().title(), doc.layout().subtitles(), doc.layout().captions(), printedRows(doc),
                   doc.pageText(0)};
    });
    // The report is built and previewed before trigger() returns, so `printed` is filled here.
    item->trigger();
    return printed;
}

TEST_F(FrmCheckTest, EachReportPrintsTheLastRunsTablesAsTheGridsFilterThem)
{
    run();
    // Normal punches hidden; the pickers moved on after the run.
    action("N14")->setChecked(false);
    const int shownPunches = screen_->recordModel()->rowCount();
    ASSERT_GT(shownPunches, 0);
    // The filter really narrowed the punches, so the punch report can be told apart from the whole
    // table.
    ASSERT_LT(static_cast<std::size_t>(shownPunches), screen_->tables().MemRecord2.rows.size());
    screen_->S_Date->setDate(QDate(2026, 11, 1));
    screen_->E_Date->setDate(QDate(2026, 11, 30));
    const QString company = db().scalar("select Company from BasePara").toString();
    ASSERT_FALSE(company.isEmpty());
    // Hidden totals columns stay in the totals report: only list printouts follow the grid.
    for (int column : {4, 6, 9})
        screen_->DB_Count->setColumnHidden(column, true);

    struct Case {
        const char* item;
        const char* title;
        std::size_t rows;
    };
    const engine::WorkingTables& t = screen_->tables();
    // Only the punch report (N37) follows its grid's filter; the others print whole tables.
    const Case cases[] = {
        {"N38", "员工考勤统计总表", t.MemStat.table.rows.size()},
        {"N39", "员工考勤异常表", t.MemAbnor.rows.size()},
        {"N37", "员工考勤记录表", static_cast<std::size_t>(shownPunches)},
        {"N107", "员工每日考勤统计表", t.MemDay.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const Printed printed = printedBy(action(c.item));
        EXPECT_EQ(printed.title, company + " " + QString::fromUtf8(c.title));
        ASSERT_FALSE(printed.subtitles.isEmpty());
        // The subtitle is the last run's span, not the moved pickers.
        EXPECT_EQ(printed.subtitles[0], "2026-10-01 至 2026-10-10");
        EXPECT_GT(c.rows, 0u);
        EXPECT_EQ(printed.rows, static_cast<int>(c.rows));
        EXPECT_TRUE(printed.firstPage.contains("制表：Admin")) << printed.firstPage.toStdString();
    }
    // 16 captions, hidden totals columns included.
    EXPECT_EQ(printedBy(action("N38")).captions.size(), 16);
    // The daily report's day columns are labelled from the run's first day.
    const Printed daily = printedBy(action("N107"));
    // Day columns are labelled 01 to 10 from the run's first day; no day 11.
    EXPECT_TRUE(daily.captions.contains("01") && daily.captions.contains("10"));
    EXPECT_FALSE(daily.captions.contains("11"));
}

TEST_F(FrmCheckTest, ListPrintoutsPrintTheGridsVisibleColumnsUnderTheListsTitle)
{
    run();
    // N43 off hides the employee number column of the period grid.
    action("N43")->setChecked(false); // the period grid's employee number
    const QString company = db().scalar("select Company from BasePara").toString();

    struct Case {
        const char* item;
        // N40 prints the grid of the active tab.
        int tab; // the active tab, for N40
        const char* title;
        ui::ListGrid* grid;
        QStringList hidden; // captions the grid has but hides
    };
    const Case cases[] = {
        {"N30", 0, "考勤记录异常情况", screen_->DB_Rec, {}},
        {"N32", 0, "班次异常情况", screen_->DB_Class, {"员工编号"}},
        {"N46", 0, "其他异常情况", screen_->DB_abnor, {}},
        {"N51", 0, "考勤统计", screen_->DB_Count, {"Lsh", "自由加班"}},
        {"N40", 1, "班次异常情况", screen_->DB_Class, {"员工编号"}},
        {"N40", 3, "考勤统计", screen_->DB_Count, {"Lsh", "自由加班"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " tab " + std::to_string(c.tab));
        screen_->PageControl1->setCurrentIndex(c.tab);
        const Printed printed = printedBy(action(c.item));
        EXPECT_EQ(printed.title, company + " " + QString::fromUtf8(c.title));
        int visible = 0;
        for (int column = 0; column < c.grid->model()->columnCount(); ++column)
            visible += c.grid->isColumnHidden(column) ? 0 : 1;
        // One caption per visible grid column; hidden ones are left out.
        EXPECT_EQ(printed.captions.size(), visible);
        for (const QString& hidden : c.hidden)
            EXPECT_FALSE(printed.captions.contains(hidden)) << hidden.toStdString();
        EXPECT_EQ(printed.rows, c.grid->model()->rowCount());
    }
}

// Answers the next SetAddTimeForm: records the time it offers, then sets `time` and presses OK,
// or presses cancel when `time` is invalid.
struct AddTimeAnswer {
    // The context object of the pending timer: once the struct is gone Qt drops the call, so no
    // stale answer reaches a later dialog.
    QObject alive; // the answer is not given once this is gone
    QString offered;
    QStringList missingKeys;
    bool asked = false;
};

void answerAddTime(AddTimeAnswer& answer, const QTime& time)
{
    // Fires once the dialog's modal loop processes events; `answer` is captured by reference and
    // outlives the call through `alive`.
    QTimer::singleShot(0, &answer.alive, [&answer, time] {
        auto* form = qobject_cast<TSetAddTimeForm*>(QApplication::activeModalWidget());
        if (!form)
            return;
        answer.asked = true;
        // Recorded before any change: the time the dialog opened with.
        answer.offered = form->S_Time->time().toString("HH:mm:ss");
        answer.missingKeys = languages::missingScreenKeys(form, "SetAddTimeForm");
        if (time.isValid()) {
            form->S_Time->setTime(time);
            form->Button1->click();
        } else {
            form->Button2->click();
        }
    });
}

class FrmCheckAddTime : public FrmCheckTest {
protected:
    // Makes the first period row of `userid` current; its row of MemUClass.
    const engine::MemUClassRow* choosePeriodOf(const QString& userid)
    {
        const ResultTableModel& model = *screen_->periodModel();
        for (int r = 0; r < model.rowCount(); ++r) {
            const engine::MemUClassRow& row = screen_->tables().MemUClass[model.tableRow(r)];
            // Rows with TimeID 0 are passed over.
            if (QString::fromStdString(row.Ucode.str()) == userid && row.TimeID != 0) {
                screen_->DB_Class->setCurrentSourceRow(r);
                // Points into the screen's table: it sees changes made in place and is no longer
                // valid after the next run.
                return &row;
            }
        }
        return nullptr;
    }
    QStringList addTimeRows()
    {
        QStringList out;
        Query q = db().query("select Userid, [date], TimeID, AddTime from AddTimeSet order by [date]");
        while (q.next())
            out << QStringList {q.text("Userid"), q.text("date"), q.text("TimeID"), q.text("AddTime")}.join(
                '|');
        return out;
    }
    // The smallest Userid as text.
    QString firstUserid() { return db().scalar("select min(Userid) from Userinfo").toString(); }
};

TEST_F(FrmCheckAddTime, TheButtonStoresTheTimeThenShowsItAndASecondEntryReplacesIt)
{
    const QString userid = firstUserid();
    run();
    const engine::MemUClassRow* period = choosePeriodOf(userid);
    ASSERT_TRUE(period);
    const engine::MemUClassRow computed = *period;
    // Userid as a number, so leading zeros are dropped, as the AddTimeSet row stores it.
    const QString row = QString::number(userid.toInt()) + "|" + QString::fromStdString(period->UDate.str()) +
        "|" + QString::number(period->TimeID) + "|";

    // The column's button, clicked with the mouse.
    AddTimeAnswer first;
    answerAddTime(first, QTime(2, 30));
    ui::ListGrid* grid = screen_->DB_Class;
    // Column 11 of the current period row holds the overtime button.
    const QRect cell = grid->visualRect(grid->currentIndex().siblingAtColumn(11));
    ASSERT_FALSE(cell.isEmpty());
    // Clicks the centre of the button the delegate draws inside the cell.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellButtonDelegate::buttonRect(cell).center());
    ASSERT_TRUE(first.asked);
    // The picker opens at the computed overtime, or at midnight when there is none.
    EXPECT_EQ(first.offered,
              computed.TAdd.str().empty() ? "00:00:00" : QString::fromStdString(computed.TAdd.str()));
    EXPECT_TRUE(first.missingKeys.isEmpty()) << first.missingKeys.join('\n').toStdString();
    // The working table's row is changed in place and the grid shows the new time.
    EXPECT_EQ(period->TAdd.str(), "02:30:00");
    EXPECT_EQ(grid->currentIndex().siblingAtColumn(11).data().toString(), "02:30:00");
    EXPECT_EQ(addTimeRows(), QStringList {row + "02:30:00"});

    AddTimeAnswer second;
    answerAddTime(second, QTime(3, 0));
    screen_->DB_ClassColumn12ButtonClick();
    EXPECT_EQ(second.offered, "02:30:00");
    EXPECT_EQ(period->TAdd.str(), "03:00:00");
    EXPECT_EQ(addTimeRows(), QStringList {row + "03:00:00"});

    AddTimeAnswer cancelled;
    answerAddTime(cancelled, QTime());
    screen_->DB_ClassColumn12ButtonClick();
    EXPECT_TRUE(cancelled.asked);
    EXPECT_EQ(period->TAdd.str(), "03:00:00");
    EXPECT_EQ(addTimeRows(), QStringList {row + "03:00:00"});
    EXPECT_TRUE(messages_.shown.empty());

    // The calculation does not read the entries: a run shows the computed overtime again.
    run();
    period = choosePeriodOf(userid);
    ASSERT_TRUE(period);
    // A run computes the overtime again: the stored entry does not change it.
    EXPECT_EQ(period->TAdd, computed.TAdd);
}

TEST_F(FrmCheckAddTime, AnEntryThatCannotBeStoredLeavesTheOvertimeAsItWas)
{
    const QString userid = firstUserid();
    struct Case {
        const char* name;
        std::function<void(QString& shownUserid)> prepare;
        QString message;
    };
    // The cases run in order; each undoes its own change at the end of its turn, except the
    // dropped table.
    const Case cases[] = {
        {"not a number",
         [&](QString& shown) {
             // The employee, his schedule and punches under a number with a letter.
             for (const char* table : {"Userinfo", "Usershift", "UserTempshift", "UserLeave", "Checkinout"})
                 ASSERT_TRUE(db().exec(QString("update %1 set Userid='A12' where Userid=:U").arg(table),
                                       {{"U", userid}})
                                 .ok());
             shown = "A12";
         },
         "员工编号 A12 不是数字，不能保存加班时间。"},
        {"same number as another",
         [&](QString& shown) {
             ASSERT_TRUE(db().exec("insert into Userinfo (Userid, Name, Deptid) values (:U, 'Z', 1)",
                                   {{"U", "0" + userid}})
                             .ok());
             shown = userid;
         },
         QString("员工编号 %1 与员工编号 0%1 是同一个数字，不能保存加班时间。").arg(userid)},
        {"database refuses",
         [&](QString& shown) {
             // Without the table the database refuses the write; the table is created again after
             // the loop.
             ASSERT_TRUE(db().exec("drop table AddTimeSet").ok());
             shown = userid;
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString shown;
        c.prepare(shown);
        run();
        const engine::MemUClassRow* period = choosePeriodOf(shown);
        ASSERT_TRUE(period);
        const std::string before = period->TAdd.str();
        messages_.shown.clear();
        AddTimeAnswer answer;
        answerAddTime(answer, QTime(5, 0));
        screen_->DB_ClassColumn12ButtonClick();
        EXPECT_TRUE(answer.asked);
        EXPECT_EQ(period->TAdd.str(), before);
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(messages_.shown[0].first, ui::MessageKind::Warning);
        if (!c.message.isEmpty())
            EXPECT_EQ(messages_.shown[0].second, c.message);
        else
            EXPECT_FALSE(messages_.shown[0].second.isEmpty());
        const std::string name = c.name;
        // With the table dropped there are no rows to read.
        if (name != "database refuses") {
            EXPECT_TRUE(addTimeRows().isEmpty());
        }
        // Undo for the next case.
        if (name == "not a number") {
            for (const char* table : {"Userinfo", "Usershift", "UserTempshift", "UserLeave", "Checkinout"})
                ASSERT_TRUE(db().exec(QString("update %1 set Userid=:U where Userid='A12'").arg(table),
                                      {{"U", userid}})
                                .ok());
        }
        if (name == "same number as another") {
            ASSERT_TRUE(db().exec("delete from Userinfo where Userid=:U", {{"U", "0" + userid}}).ok());
        }
    }

    // An overtime of a day or more (an overtime period that long) has no time of day for the
    // picker: the operator is told so and nothing opens or changes.
    ASSERT_TRUE(db().exec("create table AddTimeSet (Userid integer, [date] varchar(10), TimeID integer, "
                          "AddTime varchar(20))")
                    .ok());
    run();
    auto* period = const_cast<engine::MemUClassRow*>(choosePeriodOf(userid));
    ASSERT_TRUE(period);
    // An overtime beyond a day, forced into the working table, which the picker cannot hold.
    period->TAdd = "25:30:00";
    messages_.shown.clear();
    AddTimeAnswer answer;
    answerAddTime(answer, QTime(5, 0));
    screen_->DB_ClassColumn12ButtonClick();
    // The dialog never opens; only the message is shown.
    EXPECT_FALSE(answer.asked);
    EXPECT_EQ(period->TAdd.str(), "25:30:00");
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].second, "加班时间 25:30:00 不是一天之内的时间，不能在此修改。");
    EXPECT_TRUE(addTimeRows().isEmpty());
}

} // namespace
} // namespace kelvork::check
