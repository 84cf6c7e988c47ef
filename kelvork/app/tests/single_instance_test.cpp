// One copy per user: while the lock is held, a second `kelvork` ends at once with exit code 0,
// before any start-up work (it creates no database).
#include "single_instance.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using kelvork::shell::SingleInstanceLock;

TEST(SingleInstance, SecondLockFailsAndFreesOnRelease)
{
    QTemporaryDir runtime;
    // Pointing XDG_RUNTIME_DIR at a fresh temporary folder keeps the lock away from the user's
    // real runtime folder and lets the path check below confirm where the lock file lives.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    {
        SingleInstanceLock first("KelvorkTestLock");
        ASSERT_TRUE(first.acquired());
        EXPECT_TRUE(first.path().startsWith(runtime.path()));
        // A second lock of the same name, taken in the same process while the first is still
        // alive, fails.
        SingleInstanceLock second("KelvorkTestLock");
        EXPECT_FALSE(second.acquired());
    }
    // Leaving the inner block destroyed both locks, so the name is free again.
    SingleInstanceLock again("KelvorkTestLock");
    EXPECT_TRUE(again.acquired()) << "a lock left by an ended copy does not block the next start";
}

TEST(SingleInstance, SecondProgramExitsZeroBeforeStarting)
{
    QTemporaryDir runtime, home;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // This lock, held by the test process, stands for the running copy; the child gets the same
    // runtime folder so that it finds the lock.
    SingleInstanceLock running; // "Kelvork2003", as a running copy holds it
    ASSERT_TRUE(running.acquired());

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    // KELVORK_EXE names the built program; the offscreen platform lets it start without a display.
    second.start(QStringLiteral(KELVORK_EXE), {"--home", home.path()});
    ASSERT_TRUE(second.waitForStarted(20000)) << second.errorString().toStdString();
    ASSERT_TRUE(second.waitForFinished(20000)) << "the second copy must end by itself";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // An empty home folder shows that the second copy quit before creating its database or any
    // other file.
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
        << "nothing of the start-up ran";
}

TEST(SingleInstance, FirstProgramStartsOnAnEmptyFolder)
{
    QTemporaryDir runtime, home;
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KELVORK_AUTOLOGIN", "Admin");
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(KELVORK_EXE), {"--home", home.path()});
    ASSERT_TRUE(first.waitForStarted(20000));
    bool created = false;
    // Polls up to 200 times, each wait at most 100 ms, which is about 20 seconds in all, until
    // both the database file and the Template folder exist.
    for (int i = 0; i < 200 && !created; ++i) {
        created = QFile::exists(home.path() + "/Rud2003.db") && QDir(home.path() + "/Template").exists();
        if (!created)
            first.waitForFinished(100);
    }
    EXPECT_TRUE(created) << "the database and the template folder appear";
    // A one-second wait that the process survives shows it stays up after start-up instead of
    // ending.
    EXPECT_FALSE(first.waitForFinished(1000)) << "the program keeps running";
    EXPECT_EQ(first.state(), QProcess::Running);
    // The program never ends by itself, so it is killed and waited for before the temporary
    // folders go out of scope.
    first.kill();
    first.waitForFinished(5000);
}
