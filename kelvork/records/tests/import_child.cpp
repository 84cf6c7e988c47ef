// Imports a punch file slowly, for the test that kills an import in the middle:
//   records_import_child CONNECTION FILE BATCH
// Pauses a moment every hundred lines so that the kill lands between and within batches.
#include "punch_import.h"

#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: records_import_child CONNECTION FILE BATCH\n");
        return 2;
    }
    kelvork::Database db;
    if (const kelvork::DbStatus st = db.open(QString::fromLocal8Bit(argv[1])); !st.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(st.message()));
        return 1;
    }
    kelvork::records::PunchImport import(db, QString::fromLocal8Bit(argv[3]).toInt());
    kelvork::records::PunchImportCallbacks callbacks;
    callbacks.progressLines = 100;
    callbacks.progress = [](int) {
        QThread::msleep(2);
        return true;
    };
    const auto r = import.run(QString::fromLocal8Bit(argv[2]), callbacks);
    std::printf("%d lines, %d imported\n", r.lines, r.imported);
    return r.status.ok() ? 0 : 1;
}
