// Backup and initialisation as the menu runs them: the file name, the question before replacing a
// file, the pristine content with the logged-in state loaded again and the template folder gone.
#include "recording_registry.h"
#include "data_module.h"
#include "database_actions.h"
#include "message_box.h"
#include "schema.h"
#include "sys_config.h"
#include "test_database.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kelvork::maintenance {
namespace {

// Set during static initialisation, so the variable is in place before any test body runs. SetUp
// asserts the result, which also keeps the value in use.
const bool noPause = qputenv("KELVORK_NO_PAUSE", "1");

// Records what initialisation asks of the program.
using kelvork::testsupport::RecordingRegistry;

class DatabaseActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(noPause);
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        // Closes the helper's own connection before dm opens the same database, so every change
        // the actions make goes through dm's connection.
        tdb.db().close();
        ASSERT_TRUE(dm.open(tdb.connectionString()).ok());
        // One department row gives the tests content to check. "Ours" must survive a backup copy
        // and a compaction, and must vanish after initialisation.
        ASSERT_TRUE(dm.db().exec("insert into Dept (Deptid, Deptname, SupDeptid) values (1, 'Ours', 0)").ok());
        // The program folder becomes the test folder, so initialisation looks there for
        // Rud2003.bak and the Template folder.
        config::setProgramFolder(tdb.folder() + "/");
    }

    testdb::TestDatabase tdb{Engine::SQLite};
    TDM dm;
    QStringList messages;
    bool answer = true;
    // Stands in for every message box. Each text is recorded, and the returned answer plays the
    // user's yes or no.
    ui::ScopedMessageBoxHook hook{[this](ui::MessageKind, const QString&, const QString& text) {
        messages << text;
        return answer;
    }};
};

TEST_F(DatabaseActions, ABackupWithoutExtensionIsWrittenAsDotDb)
{
    // The chosen name has no extension, so the copy is expected as Backup.db, with no message
    // shown.
    backUpDatabase(nullptr, dm, [&] { return tdb.folder() + "/Backup"; });
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    Database copy;
    ASSERT_TRUE(copy.open("Provider=SQLite;Data Source=" + tdb.folder() + "/Backup.db").ok());
    EXPECT_EQ(copy.scalar("select Deptname from Dept").toString(), "Ours");
}

TEST_F(DatabaseActions, AnExistingFileIsReplacedOnlyAfterTheQuestion)
{
    const QString target = tdb.folder() + "/Backup.db";
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    // Answering no to the replace question must leave the old file's bytes untouched.
    answer = false;
    backUpDatabase(nullptr, dm, [&] { return target; });
    ASSERT_EQ(messages.size(), 1);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "keep me");
}

TEST_F(DatabaseActions, InitialisationLeavesThePristineContentAndNoTemplateFolder)
{
    // The pristine file and a Template folder holding one file are prepared where the program
    // folder points.
    ASSERT_TRUE(writePristineDatabase(tdb.folder() + "/Rud2003.bak").ok());
    QDir(tdb.folder()).mkpath("Template");
    QFile(tdb.folder() + "/Template/1_0.qvf").open(QIODevice::WriteOnly);
    RecordingRegistry program;

    initialiseSystem(nullptr, dm, program);
    EXPECT_EQ(messages.size(), 1) << messages.join("; ").toStdString(); // the question only
    EXPECT_TRUE(dm.db().isOpen());
    EXPECT_EQ(dm.db().scalar("select count(*) from Dept").toInt(), 0);
    EXPECT_EQ(dm.db().scalar("select OPlog from OPLog").toString(), "初始化系统");
    // One reload request shows that initialisation had the program load its logged-in state again
    // after the exchange.
    EXPECT_EQ(program.reloads, 1);
    EXPECT_FALSE(QDir(tdb.folder()).exists("Template"));
}

TEST_F(DatabaseActions, InitialisationWithoutThePristineFileChangesNothing)
{
    RecordingRegistry program;
    initialiseSystem(nullptr, dm, program);
    // Two messages: the question, then the missing-file notice. The department row stays and no
    // reload is requested.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].startsWith("缺少系统所需文件"));
    EXPECT_EQ(dm.db().scalar("select count(*) from Dept").toInt(), 1);
    EXPECT_EQ(program.reloads, 0);
}

TEST_F(DatabaseActions, CompactionKeepsTheContentAndTheConnection)
{
    // Compaction must keep the row and leave dm connected, with no message at all.
    compactDatabase(nullptr, dm);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    EXPECT_TRUE(dm.db().isOpen());
    EXPECT_EQ(dm.db().scalar("select Deptname from Dept").toString(), "Ours");
}

} // namespace
} // namespace kelvork::maintenance
