// Pictures of the result screen for the documentation: each tab after a run over a demonstration
// database, and the progress window during the run.
//   frm_check_screenshot DATABASE LANGUAGE_FOLDER LANGUAGE(1|2|3) FROM(yyyy-mm-dd) TO OUT_PREFIX
// writes OUT_PREFIX-progress.png and OUT_PREFIX-tab1.png ... OUT_PREFIX-tab4.png.
#include "frm_check.h"
#include "frm_process.h"
#include "texts.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

using namespace kelvork;

int main(int argc, char** argv)
{
    qputenv("KELVORK_NO_PAUSE", "1");
    QApplication app(argc, argv);
    if (argc != 7) {
        std::fprintf(stderr, "usage: frm_check_screenshot DATABASE LANGUAGE_FOLDER LANGUAGE FROM TO OUT_PREFIX\n");
        return 2;
    }
    texts::configure(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt());
    Database db;
    if (DbStatus st = db.open(QStringLiteral("Provider=SQLite;Data Source=") + QString::fromLocal8Bit(argv[1]));
        !st.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(st.message()));
        return 1;
    }
    const QString prefix = QString::fromLocal8Bit(argv[6]);
    check::TFrmCheck screen(db);
    screen.resize(1280, 720);
    screen.show();
    screen.S_Date->setDate(QDate::fromString(QString::fromLocal8Bit(argv[4]), Qt::ISODate));
    screen.E_Date->setDate(QDate::fromString(QString::fromLocal8Bit(argv[5]), Qt::ISODate));

    // The progress window once it names an employee (timers run while it shows one).
    bool progressTaken = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ui::TFrmProcess* progress = screen.progressWindow();
        if (!progressTaken && progress && progress->gauge()->value() > 0)
            progressTaken = progress->grab().save(prefix + "-progress.png");
    });
    watch.start(5);
    screen.S_Count->trigger();
    watch.stop();

    bool ok = progressTaken;
    for (int tab = 0; tab < 4; ++tab) {
        screen.PageControl1->setCurrentIndex(tab);
        app.processEvents();
        ok = screen.grab().save(prefix + QStringLiteral("-tab%1.png").arg(tab + 1)) && ok;
    }
    return ok ? 0 : 1;
}
