// Pictures of the result screen for the documentation: each tab after a run over a demonstration
// database, the progress window during the run, and the overtime dialog over the period grid.
//   frm_check_screenshot DATABASE LANGUAGE_FOLDER LANGUAGE(1|2|3) FROM(yyyy-mm-dd) TO OUT_PREFIX
// writes OUT_PREFIX-progress.png, OUT_PREFIX-tab1.png ... OUT_PREFIX-tab4.png and
// OUT_PREFIX-addtime.png. The dialog is cancelled: the database is not changed.
#include "frm_check.h"
#include "frm_process.h"
#include "list_grid.h"
#include "set_add_time_form.h"
#include "texts.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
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

    // The overtime dialog over the period grid, opened on the first period with overtime. The
    // virtual display has no window manager: the dialog's frame and caption are drawn here.
    screen.PageControl1->setCurrentIndex(1);
    QAbstractItemModel* periods = screen.DB_Class->model();
    int row = 0;
    for (int r = 0; r < periods->rowCount(); ++r)
        if (!periods->index(r, 11).data().toString().isEmpty()) {
            row = r;
            break;
        }
    screen.DB_Class->setCurrentIndex(periods->index(row, 11));
    screen.DB_Class->scrollTo(periods->index(row, 11), QAbstractItemView::PositionAtCenter);
    bool dialogTaken = false;
    QTimer::singleShot(300, [&] {
        auto* form = qobject_cast<check::TSetAddTimeForm*>(QApplication::activeModalWidget());
        if (!form)
            return;
        QPixmap picture = screen.grab();
        QPainter painter(&picture);
        const QPoint at = form->mapToGlobal(QPoint(0, 0)) - screen.mapToGlobal(QPoint(0, 0));
        const int caption = 26;
        const QRect frame(at.x() - 1, at.y() - caption - 1, form->width() + 1, form->height() + caption + 1);
        painter.fillRect(frame, QColor(60, 90, 140));
        painter.setPen(Qt::white);
        QFont bold = form->font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(frame.adjusted(8, 0, 0, -form->height() - 1), Qt::AlignVCenter | Qt::AlignLeft,
                         form->windowTitle());
        painter.drawPixmap(at, form->grab());
        painter.setPen(QColor(40, 40, 40));
        painter.drawRect(frame);
        painter.end();
        dialogTaken = picture.save(prefix + QStringLiteral("-addtime.png"));
        form->Button2->click();
    });
    screen.DB_ClassColumn12ButtonClick();
    ok = dialogTaken && ok;
    return ok ? 0 : 1;
}
