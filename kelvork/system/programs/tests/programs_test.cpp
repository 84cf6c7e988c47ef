// External programs in the running main window: the registered programs follow L4 in menu O1, a
// registered file that is gone is named in NoFileHint, and L4 finds the terminal program.
#include "data_module.h"
#include "frm_prog.h"
#include "language_check.h"
#include "list_grid.h"
#include "frmmain.h"
#include "message_box.h"
#include "program_launcher.h"
#include "program_store.h"
#include "programs_wiring.h"
#include "sys_config.h"
#include "test_database.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace kelvork::programs {
namespace {

class ExternalPrograms : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        QFile pendrix(home.filePath("Pendrix.dat"));
        ASSERT_TRUE(pendrix.open(QIODevice::WriteOnly));
        pendrix.write(("[SYSCONTROL]\nDBConnection=" + tdb.connectionString() + "\n").toUtf8());
        pendrix.close();
        config::setProgramFolder(home.path() + "/");
    }

    // The captions of menu O1 after its separator.
    static QStringList itemsAfterSeparator(shell::Frmmain& window)
    {
        QStringList names;
        bool after = false;
        for (QAction* a : window.menuBar()->findChild<QMenu*>("O1")->actions()) {
            // Items with an object name, such as L4, are listed by that name and the others by
            // caption, so registered programs appear as their ProgName.
            if (after)
                names << (a->objectName().isEmpty() ? a->text() : a->objectName());
            // The flag changes after the check, so the separator itself is never listed, only what
            // follows it.
            after = after || a->isSeparator();
        }
        return names;
    }

    testdb::TestDatabase tdb{Engine::SQLite};
    QTemporaryDir home;
    QStringList messages;
    // Every box is recorded and answered with true; the delete step below relies on this to go on
    // past its question.
    ui::ScopedMessageBoxHook hook{[this](ui::MessageKind, const QString&, const QString& text) {
        messages << text;
        return true;
    }};
};

TEST_F(ExternalPrograms, TheRegisteredProgramsFollowTheTerminalProgramAndAMissingOneIsNamed)
{
    TDM dm;
    shell::Frmmain window(dm);
    wire(window, dm);
    ASSERT_TRUE(window.FormCreate());
    EXPECT_EQ(itemsAfterSeparator(window), QStringList{"L4"}); // nothing registered: the menu ends with L4

    OutProgRow gone{0, "Payroll", home.filePath("no such program")};
    ASSERT_TRUE(addProgram(dm.db(), gone).ok());
    rebuildProgramItems(window, dm);
    rebuildProgramItems(window, dm); // built again, not added twice
    ASSERT_EQ(itemsAfterSeparator(window), (QStringList{"L4", "Payroll"}));

    // The last item is Payroll, whose file does not exist, so triggering it should produce exactly
    // one message naming the registered path.
    window.menuBar()->findChild<QMenu*>("O1")->actions().last()->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "找不到指定的文件：" + home.filePath("no such program") + " ！");
}

TEST_F(ExternalPrograms, ThePathIsOneProgramAndStartsWithoutArguments)
{
    const QString marker = home.filePath("started");
    const QString script = home.filePath("my tool.sh");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes its argument count $# into the marker. A 0 shows that the path, which
        // contains a space, was started as one program and not split into arguments.
        f.write(("#!/bin/sh\necho \"$#\" > '" + marker + "'\n").toUtf8());
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(startProgram(script), StartResult::Started);
    // The marker may appear only after startProgram returns, so the test polls up to 100 times at
    // 20 ms, about two seconds.
    for (int i = 0; i < 100 && !QFile::exists(marker); ++i)
        QThread::msleep(20);
    QFile f(marker);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().trimmed(), "0");
}

TEST_F(ExternalPrograms, FrmProgAddsChangesAndDeletesAndKeepsARefusedEntryOpen)
{
    TFrmProg screen(tdb.db());
    screen.show();
    EXPECT_EQ(languages::missingScreenKeys(&screen, "FrmProg"), QStringList());
    // No entry is open yet, so Save starts disabled.
    EXPECT_FALSE(screen.T_Save->isEnabled());

    screen.T_Insert->trigger();
    screen.W_name->setText("Payroll");
    // The path is still empty, so the save must be refused with a message while the entry stays
    // open for correction.
    screen.T_Save->trigger(); // no path
    ASSERT_EQ(messages, QStringList{"请选择可执行程序！"});
    EXPECT_TRUE(screen.T_Save->isEnabled()) << "a refused save keeps the entry open";

    // chooseFile stands in for the file dialog, so SpeedButton1 fills in this path without user
    // input; the space in it must survive into the table.
    screen.chooseFile = [] { return QStringLiteral("/opt/pay roll/run"); };
    screen.SpeedButton1->click();
    screen.T_Save->trigger();
    // Save going disabled shows the entry was closed after the row was stored.
    EXPECT_FALSE(screen.T_Save->isEnabled());
    std::vector<OutProgRow> rows = readPrograms(tdb.db());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ProgPath, "/opt/pay roll/run");

    screen.T_Edit->trigger();
    screen.W_name->setText("Wages");
    screen.T_Save->trigger();
    rows = readPrograms(tdb.db());
    // Still one row after Edit: the save updated the row and did not insert a second one.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ProgName, "Wages");

    messages.clear();
    screen.T_Del->trigger();
    EXPECT_EQ(messages, QStringList{"确定要删除选择的外接程序吗？"});
    // The hook answered the confirmation, so the delete went ahead and the table is empty.
    EXPECT_TRUE(readPrograms(tdb.db()).empty());
}

// With no file anywhere, the program-folder path is chosen. A file beside the installed program
// wins while the folder has none, and once the folder has one too, the folder wins again.
TEST(TerminalProgram, TheProgramFolderWinsThenTheOneBesideTheProgram)
{
    QTemporaryDir folder, installed;
    EXPECT_EQ(terminalProgramPath(folder.path() + "/", installed.path() + "/"), folder.path() + "/termdesk");
    // QFile::open with WriteOnly creates an empty file; the temporary QFile closes it at the end
    // of the statement.
    QFile(installed.filePath("termdesk")).open(QIODevice::WriteOnly);
    EXPECT_EQ(terminalProgramPath(folder.path() + "/", installed.path() + "/"), installed.path() + "/termdesk");
    QFile(folder.filePath("termdesk")).open(QIODevice::WriteOnly);
    EXPECT_EQ(terminalProgramPath(folder.path() + "/", installed.path() + "/"), folder.path() + "/termdesk");
}

} // namespace
} // namespace kelvork::programs
