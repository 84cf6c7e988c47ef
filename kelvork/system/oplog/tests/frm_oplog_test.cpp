/*
 * Tests the operation-log viewer against an SQLite test database. The fixture adds three operators
 * and inserts log rows directly with SQL. Tests set the span through the date and time editors,
 * click the search button and read back what the model shows. A hook captures message boxes, so a
 * test can check that none was shown.
 */
#include "frm_oplog.h"
#include "language_check.h"
#include "message_box.h"
#include "operation_log.h"
#include "oplog_model.h"
#include "rights.h"
#include "test_database.h"
#include "texts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kelvork;
using kelvork::oplog::TFrmOpLog;

namespace {

class FrmOpLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tdb_.ok()) << tdb_.error().toStdString();
        // An empty temporary folder with language 1 leaves the screen with its built-in texts.
        texts::configure(textsDir_.path(), 1);
        // Clears the operator record CZY(), so no login carries over from an earlier test.
        operators::CZY() = {};
        // Insert order gives Lina the lower Opid, which puts her ahead of Li in the operator list;
        // the prefix test relies on this.
        lina_ = addOperator("Lina"); // listed before Li
        li_ = addOperator("Li");
        zhang_ = addOperator("zhang");
    }

    Database& db() { return tdb_.db(); }
    int addOperator(const QString& name)
    {
        EXPECT_TRUE(
            db().exec("insert into OPinfo (Name, Pwd, Authority) values (:N, '', '')", {{"N", name}}).ok());
        // The new operator's Opid is the key the insert generated.
        return int(db().lastInsertId());
    }
    void addEntry(int opid, const QString& optime, const QString& text)
    {
        ASSERT_TRUE(db().exec("insert into OPLog (OPid, Optime, OPlog) values (:I, :T, :L)",
                              {{"I", opid}, {"T", optime}, {"L", text}})
                        .ok());
    }
    // Collects one column's displayed text for every model row, from top to bottom.
    static QStringList shown(const TFrmOpLog& screen, int column)
    {
        QStringList out;
        const auto* m = screen.model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, column).data().toString();
        return out;
    }
    static void setSpan(TFrmOpLog& screen, const char* from, const char* to)
    {
        // Splits each timestamp into the date and time editors that the screen reads as the start
        // and end of the span.
        const QDateTime f = QDateTime::fromString(from, "yyyy-MM-dd HH:mm:ss");
        const QDateTime t = QDateTime::fromString(to, "yyyy-MM-dd HH:mm:ss");
        screen.S_Date->setDate(f.date());
        screen.S_Time->setTime(f.time());
        screen.E_Date->setDate(t.date());
        screen.E_Time->setTime(t.time());
    }

    testdb::TestDatabase tdb_ {Engine::SQLite};
    QTemporaryDir textsDir_;
    QStringList messages_;
    // Records each message text and answers true, so no box waits for input during a test.
    ui::ScopedMessageBoxHook hook_ {[this](ui::MessageKind, const QString&, const QString& text) {
        messages_ << text;
        return true;
    }};
    int li_ = 0, lina_ = 0, zhang_ = 0;
};

TEST_F(FrmOpLog, OpensWithEverybodyAndTheLastThirtyDaysAndAnEmptyList)
{
    addEntry(li_, QDate::currentDate().toString("yyyy-MM-dd") + " 08:00:00", "x");
    TFrmOpLog screen(db());
    // Four items: 全部 for everybody, then the three operators in Opid order.
    EXPECT_EQ(screen.U_Code->count(), 4);
    EXPECT_EQ(screen.U_Code->currentText(), "全部");
    EXPECT_EQ(screen.U_Code->itemText(1), "Lina");
    EXPECT_EQ(screen.S_Date->date(), QDate::currentDate().addDays(-30));
    EXPECT_EQ(screen.E_Date->date(), QDate::currentDate());
    // The default span runs from one second after midnight 30 days ago to 23:59:59 today.
    EXPECT_EQ(screen.S_Time->time(), QTime(0, 0, 1));
    EXPECT_EQ(screen.E_Time->time(), QTime(23, 59, 59));
    EXPECT_EQ(screen.model()->rowCount(), 0); // nothing until the first search
    EXPECT_TRUE(screen.DB_Oplog->alternatingRowColors());
    EXPECT_EQ(screen.DB_Oplog->palette().color(QPalette::AlternateBase), QColor(0, 255, 255));
}

TEST_F(FrmOpLog, SearchListsTheSpanNewestFirstWithNames)
{
    // Opid 0 has no OPinfo row, so its name column stays empty.
    addEntry(0, "2004-01-10 09:00:00", "before login");
    addEntry(li_, "2004-01-10 10:00:00", "li 1");
    addEntry(zhang_, "2004-01-11 00:00:00", "zhang");
    addEntry(li_, "2004-01-12 00:00:00", "after the span");
    addEntry(lina_, "2004-01-09 23:59:59", "before the span");
    TFrmOpLog screen(db());
    // Both ends count. The entry at 00:00:00 on the 11th is listed, while the one at 23:59:59 on
    // the 9th and the one on the 12th are not.
    setSpan(screen, "2004-01-10 00:00:01", "2004-01-11 00:00:00");
    screen.S_Search->click();
    EXPECT_EQ(shown(screen, oplog::OpLogModel::ColOPlog), QStringList({"zhang", "li 1", "before login"}));
    EXPECT_EQ(shown(screen, oplog::OpLogModel::ColOPname), QStringList({"zhang", "Li", ""}));
    // Logids 1 to 3 are the first three inserts, and the list shows them by descending Logid.
    EXPECT_EQ(shown(screen, oplog::OpLogModel::ColLogid), QStringList({"3", "2", "1"}));
}

TEST_F(FrmOpLog, ChoosingLiShowsTheEntriesOfLinaTheFirstNameBeginningWithLi)
{
    addEntry(li_, "2004-01-10 10:00:00", "by Li");
    addEntry(lina_, "2004-01-10 11:00:00", "by Lina");
    TFrmOpLog screen(db());
    setSpan(screen, "2004-01-01 00:00:01", "2004-01-31 23:59:59");
    // Selects the Li item, at index 2 after 全部 and Lina. The search still resolves the text by
    // prefix, which gives Lina's Opid.
    screen.U_Code->setCurrentText("Li");
    ASSERT_EQ(screen.U_Code->currentIndex(), 2);
    screen.S_Search->click();
    EXPECT_EQ(shown(screen, oplog::OpLogModel::ColOPlog), QStringList({"by Lina"}));
}

TEST_F(FrmOpLog, AStartLaterThanTheEndDoesNothing)
{
    addEntry(zhang_, "2004-01-10 10:00:00", "kept");
    TFrmOpLog screen(db());
    setSpan(screen, "2004-01-01 00:00:01", "2004-01-31 23:59:59");
    screen.S_Search->click();
    ASSERT_EQ(shown(screen, oplog::OpLogModel::ColOPlog), QStringList({"kept"}));

    addEntry(zhang_, "2004-01-20 10:00:00", "new");
    // The end lies one second before the start. The search is skipped without a message, so the
    // list keeps its earlier result and the row added since stays hidden.
    setSpan(screen, "2004-01-31 23:59:59", "2004-01-31 23:59:58");
    screen.S_Search->click();
    EXPECT_EQ(shown(screen, oplog::OpLogModel::ColOPlog), QStringList({"kept"}));
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(FrmOpLog, LanguageFilesHoldTheScreensTexts)
{
    TFrmOpLog screen(db());
    // Passes when no key of the screen is missing under section FrmOpLog.
    EXPECT_EQ(languages::missingScreenKeys(&screen, "FrmOpLog"), QStringList());
}

} // namespace
