/*
 * Runs the menu's database operations: compaction, backup and initialisation. Each shows a
 * TFrmProcess window with texts from texts::resource and calls the file operations of
 * database_files. It then shows the outcome and pauses before closing. onPrivateConnection lets
 * compaction of a file and initialisation work while the program's own connection is closed, and
 * reopens it with the same connection string afterwards.
 */
#include "database_actions.h"

#include "data_module.h"
#include "database_files.h"
#include "frm_process.h"
#include "message_box.h"
#include "operation_log.h"
#include "pause.h"
#include "screen_registry.h"
#include "sys_config.h"
#include "texts.h"

#include <QFileInfo>

namespace kelvork::maintenance {

namespace {

// The database's own work runs on a connection of its own while the program's is closed, as no
// screen is reading then; the program's connection opens again afterwards.
DbStatus onPrivateConnection(TDM& dm, const std::function<DbStatus(Database&)>& work)
{
    // Read before close, as the same string reopens the program's connection afterwards.
    const QString connection = dm.db().connectionString();
    dm.close();
    DbStatus st;
    {
        // own is destroyed at the end of this block, before dm reopens.
        Database own;
        st = own.open(connection);
        if (st.ok())
            st = work(own);
    }
    // An error from the work is kept first; a failed reopen is reported only when the work
    // succeeded.
    if (DbStatus reopened = dm.open(connection); !reopened.ok() && st.ok())
        st = reopened;
    return st;
}

} // namespace

void compactDatabase(QWidget* parent, TDM& dm)
{
    if (!dm.db().isOpen()) {
        ui::showWarning(parent, texts::resource("LinkDBError", "数据库连接失败，请重新配置数据库！"));
        return;
    }
    ui::TFrmProcess progress(parent);
    progress.setWindowTitle(texts::resource("CompactDBCaption", "系统进程：压缩和修复数据库"));
    progress.setText(texts::resource("CompactDBProcess1", "正在压缩和修复数据库，请稍等……"));
    progress.show();
    const bool file = dm.db().isFileDatabase();
    // A server connection goes straight to compactInPlace, whose file check fails, so it ends with
    // CompactDBProcess3.
    const DbStatus st = file ? onPrivateConnection(dm, compactInPlace) : compactInPlace(dm.db());
    progress.setText(st.ok() ? texts::resource("CompactDBProcess2", "压缩和修复数据库完成！")
                             : texts::resource("CompactDBProcess3", "压缩数据库失败，可能是数据库正被别的程序打开！"));
    ui::pauseShowing(1000);
    progress.close();
}

void backUpDatabase(QWidget* parent, TDM& dm, const std::function<QString()>& chooseFile)
{
    const QString chosen = chooseFile();
    if (chosen.isEmpty())
        return;
    // The final name may differ from the chosen one, since ".db" is forced, so the existence check
    // and the confirmation use the final name.
    const QString target = backupFileName(chosen);
    if (QFileInfo::exists(target) &&
        !ui::confirm(parent, texts::resource("FileExist", "此文件夹中已包含一个名为\" %s \"的文件,\\r\\n是否替换现有文件?")
                                 .replace(QStringLiteral("%s"), target)))
        return;
    ui::TFrmProcess progress(parent);
    progress.setWindowTitle(texts::resource("BackupDBCaption", "系统进程：备份数据库"));
    progress.setText(texts::resource("BackupDBProcess1", "正在备份数据库……"));
    progress.show();
    const DbStatus st = backUpTo(dm.db(), target);
    progress.setText(st.ok() ? texts::resource("BackupDBProcess2", "数据库已成功备份到：") + target
                             : texts::resource("BackupDBProcess3", "备份数据库失败！"));
    ui::pauseShowing(1000);
    progress.close();
    if (!st.ok())
        ui::showWarning(parent, st.message());
}

void initialiseSystem(QWidget* parent, TDM& dm, ScreenRegistry& program)
{
    if (!ui::confirmWithCancelDefault(
            parent, texts::resource("Initsystem", "初始化系统将删除所有已登记的数据和设置的系统信息，\\r\\n确定要初始化系统吗？")))
        return;
    const QString folder = config::programFolder();
    // The file name is appended with no separator, so programFolder() has to end with one.
    const QString pristine = folder + QStringLiteral("Rud2003.bak");
    if (!QFileInfo(pristine).isFile()) {
        ui::showWarning(parent, texts::resource("InitsystemError", "缺少系统所需文件，无法进行初始化；\\r\\n请与系统供应商联系！"));
        return;
    }
    ui::TFrmProcess progress(parent);
    progress.setWindowTitle(texts::resource("InitSystemCaption", "系统进程：初始化系统"));
    progress.setText(texts::resource("InitSystemProcess1", "正在初始化……"));
    progress.show();
    // The lambda holds pristine by reference, which stays valid because onPrivateConnection runs
    // it before returning.
    const DbStatus st =
        onPrivateConnection(dm, [&pristine](Database& db) { return restorePristineContent(db, pristine); });
    // On failure the logged-in state, the template folder and the operation log are left
    // untouched.
    if (!st.ok()) {
        progress.close();
        ui::showWarning(parent, st.message());
        return;
    }
    program.reloadLoggedInState();
    QString why;
    // A folder that cannot be removed only brings a warning; the initialisation still completes.
    if (!removeFolder(folder + QStringLiteral("Template"), &why))
        ui::showWarning(parent, why);
    progress.setText(texts::resource("InitSystemProcess2", "初始化系统完成！"));
    if (DbStatus logged = oplog::write(dm.db(), oplog::WriteOPLog2()); !logged.ok())
        ui::showWarning(parent, logged.message());
    ui::pauseShowing(1000);
    progress.close();
}

} // namespace kelvork::maintenance
