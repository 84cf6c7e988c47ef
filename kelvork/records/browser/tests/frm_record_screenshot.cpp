// A picture of the record browser for the documentation: a search over a span of a demonstration
// database at the root department, as an operator who sees every department, and its printout.
//   frm_record_screenshot DATABASE LANGUAGE_FOLDER LANGUAGE(1|2|3) FROM(yyyy-mm-dd) TO OUT.png [REPORT.png]
#include "frm_preview.h"
#include "frm_record.h"
#include "rights.h"
#include "texts.h"

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>

#include <cstdio>

using namespace kelvork;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 7 && argc != 8) {
        std::fprintf(stderr,
                     "usage: frm_record_screenshot DATABASE LANGUAGE_FOLDER LANGUAGE FROM TO OUT.png\n");
        return 2;
    }
    texts::configure(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt());
    Database db;
    if (DbStatus st =
            db.open(QStringLiteral("Provider=SQLite;Data Source=") + QString::fromLocal8Bit(argv[1]));
        !st.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(st.message()));
        return 1;
    }
    operators::CZY().name = QStringLiteral("Admin");
    records::browser::TFrmRecord screen(db, nullptr);
    screen.resize(1400, 820);
    screen.show();
    screen.S_Date->setDate(QDate::fromString(QString::fromLocal8Bit(argv[4]), Qt::ISODate));
    screen.E_Date->setDate(QDate::fromString(QString::fromLocal8Bit(argv[5]), Qt::ISODate));
    screen.S_Search->click();
    app.processEvents();
    bool ok = screen.grab().save(QString::fromLocal8Bit(argv[6]));
    if (argc == 8) {
        bool previewed = false;
        report::ScopedPreviewHook preview([&](report::TFrmPreview& p) {
            p.resize(1000, 1100);
            p.show();
            app.processEvents();
            previewed = p.grab().save(QString::fromLocal8Bit(argv[7]));
        });
        screen.S_Report->click();
        ok = ok && previewed;
    }
    return ok ? 0 : 1;
}
