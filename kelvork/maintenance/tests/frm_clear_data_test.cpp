// FrmClearData driven by its named controls: the 30-day rule, the question, the clear and its log entry.
#include "frm_clear_data.h"
#include "language_check.h"
#include "message_box.h"
#include "test_database.h"

#include <QDateEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kelvork::maintenance {
namespace {

const bool noPause = qputenv("KELVORK_NO_PAUSE", "1");

// Collects message-box texts only while it is alive. Each test creates it after SetUp, so only
// that test's own messages are counted.
struct Messages {
    QStringList texts;
    bool answer = true;
    ui::ScopedMessageBoxHook hook{[this](ui::MessageKind, const QString&, const QString& text) {
        texts << text;
        return answer;
    }};
};

class FrmClearDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(noPause);
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        // A single punch one second before 2024-03-01, the default cut-off that setToday below
        // leads to.
        ASSERT_TRUE(tdb.db()
                        .exec("insert into Checkinout (Userid, Checktime, Checktype) values ('1', '2024-02-29 "
                              "23:59:59', 'I')")
                        .ok());
        // 31 March minus 30 days gives 1 March, which is both the date edit's default and the
        // latest cut-off allowed.
        screen.setToday(QDate(2024, 3, 31));
    }
    int punches() { return tdb.db().scalar("select count(*) from Checkinout").toInt(); }

    testdb::TestDatabase tdb{Engine::SQLite};
    // Declared after tdb, so tdb's database already exists when the dialog is built against its
    // connection.
    TFrmClearData screen{tdb.db()};
};

TEST_F(FrmClearDataTest, OpensThirtyDaysBackAndRefusesAYoungerCutOff)
{
    EXPECT_EQ(screen.Edate->date(), QDate(2024, 3, 1));
    Messages messages;
    // 2 March is only 29 days before 31 March. The click is refused with one message and the punch
    // stays.
    screen.Edate->setDate(QDate(2024, 3, 2)); // 29 days
    screen.S_Clear->click();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith("只能清除一个月以前的数据"));
    EXPECT_EQ(punches(), 1);
}

TEST_F(FrmClearDataTest, ACancelledQuestionClearsNothing)
{
    Messages messages;
    messages.answer = false;
    screen.S_Clear->click();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith("清除过期数据将删除"));
    EXPECT_EQ(punches(), 1);
}

TEST_F(FrmClearDataTest, ClearsWritesItsLogEntryAndCloses)
{
    Messages messages;
    // The clear must end by accepting the dialog, which result() checks below.
    screen.show();
    screen.S_Clear->click();
    EXPECT_EQ(messages.texts.size(), 1) << messages.texts.join("; ").toStdString(); // the question only
    EXPECT_EQ(punches(), 0);
    // The log entry names the cut-off date in yyyy-MM-dd form.
    EXPECT_EQ(tdb.db().scalar("select OPlog from OPLog").toString(), "清除 “ 2024-03-01 ” 之前的数据");
    EXPECT_EQ(screen.result(), QDialog::Accepted);
}

TEST_F(FrmClearDataTest, EveryTextIsInTheLanguageFiles)
{
    // Lists every text key of the screen's widgets that the language files lack under
    // FrmClearData. An empty list passes.
    EXPECT_EQ(languages::missingScreenKeys(&screen, "FrmClearData"), QStringList());
}

} // namespace
} // namespace kelvork::maintenance
