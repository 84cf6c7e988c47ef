// Pictures of the shift-setting screen for the documentation: a night-shift period on the first
// tab and a rotating cycle of four crews on the second, on a scratch database.
//   frm_class_screenshot LANGUAGE_FOLDER LANGUAGE(1|2|3) OUT_PREFIX
// writes OUT_PREFIX-periods.png and OUT_PREFIX-cycles.png.
#include "cycle_store.h"
#include "frm_class.h"
#include "list_grid.h"
#include "period_store.h"
#include "texts.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

using namespace kelvork;
using namespace kelvork::shifts;

namespace {

TimePeriod period(const QString& name, QTime in, QTime out, int longtime)
{
    TimePeriod p;
    p.Timename = name;
    p.Intime = in;
    p.Outtime = out;
    p.BIntime = in.addSecs(-30 * 60);
    p.EIntime = in.addSecs(30 * 60);
    p.BOuttime = out.addSecs(-30 * 60);
    p.EOuttime = out.addSecs(30 * 60);
    p.Latetime = 5;
    p.Leavetime = 5;
    p.Longtime = longtime;
    p.MustIn = p.MustOut = true;
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: frm_class_screenshot LANGUAGE_FOLDER LANGUAGE OUT_PREFIX\n");
        return 2;
    }
    const int language = QString::fromLocal8Bit(argv[2]).toInt();
    texts::configure(QString::fromLocal8Bit(argv[1]), language);
    const bool chinese = language != 2;

    QTemporaryDir dir;
    Database db;
    if (DbStatus st = db.open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath("shots.db")); !st.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(st.message()));
        return 1;
    }
    int dayId = 0, nightId = 0;
    insertPeriod(db, period(chinese ? "白班" : "Day", QTime(8, 0), QTime(20, 0), 720), &dayId);
    insertPeriod(db, period(chinese ? "夜班" : "Night", QTime(20, 0), QTime(8, 0), 720), &nightId);
    insertPeriod(db, period(chinese ? "正常班" : "Office", QTime(9, 0), QTime(17, 0), 480));
    // Four crews: two days, two nights, four days off; each crew starts two days after the one before.
    for (int crew = 0; crew < 4; ++crew) {
        ShiftCycle c;
        c.Schname = (chinese ? QStringLiteral("四班三运转 %1组") : QStringLiteral("4-crew rota, crew %1")).arg(QChar('A' + crew));
        c.Cycles = 8;
        c.Units = 0;
        std::vector<CyclePlacement> days;
        for (int d = 0; d < 4; ++d)
            days.push_back({(d + 2 * crew) % 8, d < 2 ? dayId : nightId});
        std::sort(days.begin(), days.end(), [](auto a, auto b) { return a.BeginDay < b.BeginDay; });
        saveCycle(db, c, days);
    }

    TFrmClass screen(db, 1);
    screen.show();
    screen.DB_Time->setCurrentSourceRow(1); // the night shift
    app.processEvents();
    const QString prefix = QString::fromLocal8Bit(argv[3]);
    bool ok = screen.grab().save(prefix + "-periods.png");
    screen.PageControl1->setCurrentIndex(1);
    app.processEvents();
    ok = screen.grab().save(prefix + "-cycles.png") && ok;
    return ok ? 0 : 1;
}
