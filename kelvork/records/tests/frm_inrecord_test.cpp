/*
 * Tests the punch-import screen against an SQLite test database holding employees 1 and 2. The
 * cases cover the report and summary lines, an unreadable file, stopping a long import from the
 * window, and language-file coverage. Message boxes are captured rather than shown, and the
 * operator is set to Opid 3 so the log entry can be checked.
 */
#include "frm_inrecord.h"

#include "language_check.h"
#include "message_box.h"
#include "rights.h"
#include "test_database.h"
#include "texts.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kelvork;
using kelvork::records::TFrmInRecord;

namespace {

class FrmInRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tdb_.ok()) << tdb_.error().toStdString();
        texts::configure(textsDir_.path(), 1);
        operators::CZY() = {};
        operators::CZY().loggedIn = true;
        operators::CZY().Opid = 3;
        for (const char* userid : {"1", "2"})
            ASSERT_TRUE(
                db().exec("insert into Userinfo (Userid, Name, Deptid) values (:U, 'x', 1)", {{"U", userid}})
                    .ok());
    }
    void TearDown() override { operators::CZY() = {}; }
    Database& db() { return tdb_.db(); }
    // Uses EXPECT, not ASSERT, so a failed write still returns the path and the test continues.
    QString write(const QByteArray& bytes)
    {
        const QString path = textsDir_.filePath("punches.txt");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Infoview without its two time-stamped lines' times.
    static QStringList info(const TFrmInRecord& screen)
    {
        // Lines starting with '[' have their first ten characters replaced by "[time]", so the
        // time-stamped start and end lines compare equal on any run.
        QStringList lines = screen.Infoview->toPlainText().split('\n');
        for (QString& line : lines)
            if (line.startsWith('['))
                line = "[time]" + line.mid(10);
        return lines;
    }

    testdb::TestDatabase tdb_ {Engine::SQLite};
    QTemporaryDir textsDir_;
    QStringList messages_;
    // Collects every message box text and returns true for each box.
    ui::ScopedMessageBoxHook hook_ {[this](ui::MessageKind, const QString&, const QString& text) {
        messages_ << text;
        return true;
    }};
};

TEST_F(FrmInRecord, ImportListsTheProblemsAndCountsThenLogsAndStaysDisabled)
{
    // This existing punch makes the file's third line a duplicate.
    ASSERT_TRUE(
        db().exec(
                "insert into Checkinout (Userid, Checktime, Checktype, Sensorid) values ('2', :T, 'I', '1')",
                {{"T", "2004-01-31 08:00:00"}})
            .ok());
    TFrmInRecord screen(db());
    // Each line meets one outcome: employee 1 is stored, employee 9 is unknown, the 08:00 punch is
    // a duplicate, "never" is an unreadable time, and "IO" exceeds the one-character type column.
    // That gives 5 lines read, 1 imported, and 2 rows in total.
    screen.Flname->setText(write("1\t2004-01-31 08:01:00\t1\tI\r\n"
                                 "9\t2004-01-31 08:01:00\t1\tI\r\n"
                                 "2\t2004-01-31 08:00:00\t1\tI\r\n"
                                 "2\tnever\t1\tI\r\n"
                                 "2\t2004-01-31 09:00:00\t1\tIO\r\n"));
    screen.S_OK->click();

    EXPECT_FALSE(screen.S_OK->isEnabled());
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
    EXPECT_EQ(
        info(screen),
        QStringList({"[time] 开始导入数据……", "", "该记录中员工编号不存在：9\t2004-01-31 08:01:00\t1\tI",
                     "重复记录：2\t2004-01-31 08:00:00\t1\tI", "重复记录：2\tnever\t1\tI",
                     "类型或机号超长：2\t2004-01-31 09:00:00\t1\tIO", "", "[time] 导入完成！",
                     "考勤记录总数：5 ；导入成功：1"}));
    EXPECT_EQ(db().scalar("select count(*) from Checkinout").toInt(), 2);
    Query q = db().query("select OPid, OPlog from OPLog");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer("OPid"), 3);
    // The log entry must name the imported file.
    EXPECT_EQ(q.text("OPlog"), QString("由文件“ %1 ”导入考勤记录").arg(screen.Flname->text()));
    EXPECT_FALSE(q.next());

    // A second click does nothing.
    screen.S_OK->setEnabled(true);
    screen.Flname->setText(QString());
    screen.S_OK->click();
    EXPECT_EQ(db().scalar("select count(*) from OPLog").toInt(), 1);
}

TEST_F(FrmInRecord, AFileThatCannotBeReadIsReportedWithoutSummaryOrLogEntry)
{
    TFrmInRecord screen(db());
    screen.Flname->setText(textsDir_.filePath("gone.txt"));
    screen.S_OK->click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains("gone.txt"));
    EXPECT_FALSE(screen.Infoview->toPlainText().contains("考勤记录总数"));
    EXPECT_EQ(db().scalar("select count(*) from OPLog").toInt(), 0);
}

TEST_F(FrmInRecord, ShowsTheLinesReadAndStopsOnExitWhileTheWindowAnswers)
{
    // Lines sit one minute apart for employee 1, so every key is distinct and no line is refused.
    QByteArray file;
    for (int i = 0; i < 9000; ++i)
        file += "1\t" +
            QDateTime(QDate(2004, 1, 1), QTime(0, 0))
                .addSecs(60LL * i)
                .toString("yyyy-MM-dd HH:mm:ss")
                .toLatin1() +
            "\t1\tI\r\n";
    TFrmInRecord screen(db());
    screen.show();
    screen.Flname->setText(write(file));
    QString progressShown;
    bool closedWhileImporting = false;
    // Runs inside the import, from the window's event handling between lines.
    QTimer::singleShot(0, &screen, [&] {
        progressShown = screen.L_Progress->text();
        // reject() during the import must leave the window visible; closedWhileImporting records
        // whether it did.
        screen.reject();
        closedWhileImporting = !screen.isVisible();
        screen.S_Exit->click();
    });
    screen.S_OK->click();

    EXPECT_EQ(progressShown, "已读取 2000 行");
    EXPECT_FALSE(closedWhileImporting);
    EXPECT_TRUE(screen.isVisible());
    const QStringList lines = info(screen);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[lines.size() - 2], "[time] 导入已中止。");
    // Every line read before the stop is stored: 2000 read, 2000 imported.
    EXPECT_EQ(lines.last(), "考勤记录总数：2000 ；导入成功：2000");
    EXPECT_EQ(db().scalar("select count(*) from Checkinout").toInt(), 2000);
    // After the import S_Exit closes the screen again.
    screen.S_Exit->click();
    EXPECT_FALSE(screen.isVisible());
}

TEST_F(FrmInRecord, LanguageFilesHoldEveryTextOfTheScreen)
{
    TFrmInRecord screen(db());
    EXPECT_EQ(languages::missingScreenKeys(&screen, "FrmInRecord"), QStringList());
}

} // namespace
