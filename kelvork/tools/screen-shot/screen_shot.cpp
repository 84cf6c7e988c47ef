// kelvork-screen-shot: the program as it starts, with one menu item chosen, and a picture of the
// screen that item opens.
//
//   kelvork-screen-shot --home DIR --item M1 --out FrmDept.png
//
// DIR is a program folder as kelvork --home takes it (its Pendrix.dat chooses the language and
// the database); log in without the dialog through KELVORK_AUTOLOGIN. Meant for a virtual display
// (xvfb-run): the documentation's pictures are taken with it. Exit status 1 when the item opens
// no screen.
#include "data_module.h"
#include "feature_list.h"
#include "frmmain.h"
#include "sys_config.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto option = [&args](const QString& name) {
        const qsizetype at = args.indexOf(name);
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
    };
    const QString home = option(QStringLiteral("--home"));
    const QString itemName = option(QStringLiteral("--item"));
    const QString out = option(QStringLiteral("--out"));
    if (home.isEmpty() || itemName.isEmpty() || out.isEmpty()) {
        std::fprintf(stderr, "usage: kelvork-screen-shot --home DIR --item NAME --out FILE.png\n");
        return 2;
    }
    kelvork::config::setProgramFolder(QDir(home).absolutePath() + QLatin1Char('/'));

    kelvork::TDM& dm = kelvork::DM();
    int rc = 1;
    {
        kelvork::shell::Frmmain frmmain(dm);
        kelvork::wireFeatures(frmmain, dm);
        if (!frmmain.FormCreate())
            return 1;
        frmmain.show();
        QAction* item = frmmain.findChild<QAction*>(itemName); // menu items are named by their item
        if (!item) {
            std::fprintf(stderr, "kelvork-screen-shot: no menu item %s\n", qPrintable(itemName));
            return 1;
        }
        // The screen opens modally: the picture is taken from inside its own event loop.
        QTimer::singleShot(1500, [&] {
            if (QWidget* screen = QApplication::activeModalWidget()) {
                rc = screen->grab().save(out) ? 0 : 1;
                screen->close();
            }
            QTimer::singleShot(0, &app, [] {
                QCoreApplication::exit(0);
            }); // quit() would close the main window, which asks first
        });
        QTimer::singleShot(300, item, &QAction::trigger);
        app.exec();
    }
    dm.close();
    if (rc == 0)
        std::printf("kelvork-screen-shot: %s\n", qPrintable(out));
    return rc;
}
