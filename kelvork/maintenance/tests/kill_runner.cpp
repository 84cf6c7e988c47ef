// A second program for the kill tests of the file operations. Usage:
//   maintenance_kill_runner append CONNECTION          appends punches until killed, printing
//                                                      "committed N" after each commit
//   maintenance_kill_runner clear CONNECTION yyyy-mm-dd
//   maintenance_kill_runner compact CONNECTION
//   maintenance_kill_runner backup CONNECTION TARGET
//   maintenance_kill_runner init CONNECTION PRISTINE
// An operation prints "done" when it succeeded (exit 0), else its error (exit 1).
#include "database.h"
#include "database_files.h"
#include "expired_data.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

#include <cstdio>

using namespace kelvork;

namespace {

// The appender's punch number i is at 2030-01-01 00:00 + i minutes, employee "APP".
int append(Database& db)
{
    const QDateTime start(QDate(2030, 1, 1), QTime(0, 0));
    int committed = 0;
    for (;;) {
        Transaction tx(db);
        DbStatus st = tx.ok() ? DbStatus::success() : tx.commit();
        for (int i = 0; i < 5 && st.ok(); ++i)
            st = db.exec(QStringLiteral("insert into Checkinout (Userid, Checktime, Checktype, Sensorid) values "
                                        "('APP', :Checktime, 'I', '1')"),
                         {{"Checktime", start.addSecs(60LL * (committed + i))}});
        if (st.ok())
            st = tx.commit();
        if (!st.ok()) {
            tx.rollback();
            QThread::msleep(2); // busy: the other program holds the write lock; try again
            continue;
        }
        committed += 5;
        std::printf("committed %d\n", committed);
        std::fflush(stdout);
        QThread::msleep(3); // a collecting program appends now and then, not without a pause
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    Database db;
    if (DbStatus st = db.open(args[2]); !st.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(st.message()));
        return 1;
    }
    const QString op = args[1];
    DbStatus st = DbStatus::failure(QStringLiteral("unknown operation"));
    if (op == QLatin1String("append"))
        return append(db);
    if (op == QLatin1String("clear") && args.size() > 3)
        st = maintenance::clearExpiredData(db, QDate::fromString(args[3], QStringLiteral("yyyy-MM-dd")));
    else if (op == QLatin1String("compact"))
        st = maintenance::compactInPlace(db);
    else if (op == QLatin1String("backup") && args.size() > 3)
        st = maintenance::backUpTo(db, args[3]);
    else if (op == QLatin1String("init") && args.size() > 3)
        st = maintenance::restorePristineContent(db, args[3]);
    if (!st.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(st.message()));
        return 1;
    }
    std::printf("done\n");
    return 0;
}
