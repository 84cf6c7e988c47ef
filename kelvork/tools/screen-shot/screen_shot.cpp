// kelvork-screen-shot: the program as it starts, with one menu item chosen, and a picture of the
// screen that item opens.
//
//   kelvork-screen-shot --home DIR --item M1 --out FrmDept.png
//   kelvork-screen-shot --home DIR --item Q1 --do Sdate=2026-10-01 --do T_Search --out FrmFree.png
//
// Each --do is a step on the opened screen before the picture, by control name: NAME=VALUE sets a
// date or text field; NAME alone triggers an action, clicks a button, or chooses the first node
// of a tree or the first row of a grid. A step that opens a further screen (a print preview)
// makes that screen the picture. With --confirm every message box is answered with OK instead of
// shown (a step that asks first, such as a restore, then goes ahead).
//
// DIR is a program folder as kelvork --home takes it (its Pendrix.dat chooses the language and
// the database); log in without the dialog through KELVORK_AUTOLOGIN. Meant for a virtual display
// (xvfb-run): the documentation's pictures are taken with it. Exit status 1 when the item opens
// no screen.
#include "calculated_fields.h"
#include "data_module.h"
#include "feature_list.h"
#include "frmmain.h"
#include "message_box.h"
#include "sys_config.h"
#include "texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// One step of --do on `screen`; false when no control has the name.
bool runStep(QWidget* screen, const QString& step)
{
    const QString name = step.section(QLatin1Char('='), 0, 0);
    const QString value = step.section(QLatin1Char('='), 1);
    QObject* control = screen->findChild<QObject*>(name);
    if (!control)
        return false;
    if (auto* date = qobject_cast<QDateEdit*>(control))
        date->setDate(QDate::fromString(value, QStringLiteral("yyyy-MM-dd")));
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setText(value);
    else if (auto* action = qobject_cast<QAction*>(control))
        action->trigger();
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->click();
    else if (auto* tree = qobject_cast<QTreeWidget*>(control))
        tree->setCurrentItem(tree->topLevelItem(0));
    else if (auto* table = qobject_cast<QTableView*>(control))
        table->setCurrentIndex(table->model()->index(value.toInt(), 0));
    return true;
}

} // namespace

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
    // The lists' computed texts (punch types, kinds of change) in the language, as the program has them.
    kelvork::setTextLookup(&kelvork::texts::lookup);
    if (args.contains(QStringLiteral("--confirm")))
        kelvork::ui::setMessageBoxHook(
            [](kelvork::ui::MessageKind, const QString&, const QString&) { return true; });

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
        QStringList steps;
        for (qsizetype i = 0; i + 1 < args.size(); ++i)
            if (args[i] == QLatin1String("--do"))
                steps << args[i + 1];
        QTimer::singleShot(900, [&] {
            QWidget* screen = QApplication::activeModalWidget();
            for (const QString& step : steps)
                if (screen && !runStep(screen, step))
                    std::fprintf(stderr, "kelvork-screen-shot: no control %s\n", qPrintable(step));
        });
        QTimer::singleShot(300, item, &QAction::trigger);
        app.exec();
    }
    dm.close();
    if (rc == 0)
        std::printf("kelvork-screen-shot: %s\n", qPrintable(out));
    return rc;
}
