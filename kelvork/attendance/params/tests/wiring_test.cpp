// The operation log and the parameters inside the running main window: the start-up load, the
// connection change's entry in the database being left, and the screens on their menu items.
#include "data_module.h"
#include "frmmain.h"
#include "message_box.h"
#include "operation_log_point.h"
#include "oplog_wiring.h"
#include "parameter_store.h"
#include "params_wiring.h"
#include "rights.h"
#include "sys_config.h"
#include "test_database.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvork;

namespace {

// Two SQLite databases are used: the program starts on the first through Pendrix.dat in a
// temporary program folder, then changes to the second. The start-up load must pass without a
// message and fill BasePara and the unit texts. The new connection must get its nine items, and
// the connection change's log entry goes into the database being left.
TEST(Wiring, StartUpLoadsTheParametersAndAConnectionChangeIsLoggedInTheDatabaseLeft)
{
    testdb::TestDatabase first(Engine::SQLite);
    testdb::TestDatabase second(Engine::SQLite);
    ASSERT_TRUE(first.ok() && second.ok());
    QTemporaryDir home;
    {
        QFile pendrix(home.filePath("Pendrix.dat"));
        ASSERT_TRUE(pendrix.open(QIODevice::WriteOnly));
        // The config file names the first database as the start-up connection under SYSCONTROL.
        pendrix.write(("[SYSCONTROL]\nDBConnection=" + first.connectionString() + "\n").toUtf8());
    }
    config::setProgramFolder(home.path() + "/");
    operators::CZY() = {};
    QStringList messages;
    ui::ScopedMessageBoxHook hook([&](ui::MessageKind, const QString&, const QString& text) {
        messages << text;
        return true;
    });

    TDM dm;
    {
        shell::Frmmain frmmain(dm);
        oplog::wire(frmmain, dm);
        params::wire(frmmain, dm);
        // FormCreate runs the wired loader, so both wire calls come before it.
        ASSERT_TRUE(frmmain.FormCreate());
        EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
        EXPECT_EQ(first.db().scalar("select Company from BasePara").toString(), "总公司");
        EXPECT_EQ(params::programParameters().basePar.Company, "总公司");
        EXPECT_EQ(params::programParameters().syshint.Times, "次");
        // C1 is the parameter screen's menu item; both it and N11 must be enabled after start-up.
        for (const char* item : {"C1", "N11"}) {
            auto* a = frmmain.findChild<QAction*>(item);
            ASSERT_NE(a, nullptr) << item;
            EXPECT_TRUE(a->isEnabled()) << item;
        }

        operators::writeOperationLog("增加管理员 Li"); // what the operator screen hands over
        frmmain.changeConnection(second.connectionString());
        EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    }
    // The module is closed only after the main window is gone, and before the first database's log
    // is read.
    dm.close();
    Query q = first.db().query("select OPid, OPlog from OPLog order by Logid");
    QStringList entries;
    while (q.next())
        entries << QString::number(q.integer("OPid")) + " " + q.text("OPlog");
    EXPECT_EQ(entries, QStringList({"0 增加管理员 Li", "0 将数据库连接到：" + second.db().filePath()}));
    EXPECT_EQ(second.db().scalar("select count(*) from OPLog").toInt(), 0);
    EXPECT_EQ(second.db().scalar("select count(*) from Statitems").toInt(), 9);
    // The program-wide log writer is cleared at the end, because it outlives this test.
    operators::setOperationLogWriter({});
}

} // namespace
