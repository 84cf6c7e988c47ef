// A picture of the employee screen's fingerprint tab after an enrollment with the simulated
// scanner, for the documentation:
//   fingerprint_tab_screenshot LANGUAGE_FOLDER LANGUAGE(1|2|3) OUT.png
#include "data_module.h"
#include "fingerprint_tab.h"
#include "frm_user.h"
#include "list_grid.h"
#include "message_box.h"
#include "operator_store.h"
#include "rights.h"
#include "synthetic_finger.h"
#include "texts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

using namespace kelvork;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: fingerprint_tab_screenshot LANGUAGE_FOLDER LANGUAGE OUT.png\n");
        return 2;
    }
    // The temporary directory serves as the program folder, so the configuration, database and
    // images all stay inside it.
    QTemporaryDir home;
    const QDir folder(home.path());
    // The three language files are copied into the program folder that texts::configure is given
    // below.
    for (const char* ext : {"chs", "en", "cht"})
        QFile::copy(QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("Kelvork.") + ext),
                    folder.filePath(QStringLiteral("Kelvork.") + ext));
    QFile config(folder.filePath(QStringLiteral("Pendrix.dat")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    // The configuration selects the simulated scanner.
    config.write("[Fingerprint]\nScanner=simulated\n");
    config.close();
    folder.mkpath(QStringLiteral("FingerImages"));
    // One straight impression of synthetic finger 3 is the image the simulated scanner will hand
    // out.
    fingerprint::fingerImpression(fingerprint::syntheticFinger(3), {})
        .save(folder.filePath(QStringLiteral("FingerImages/1.png")));
    // The folder is set only after its files are in place.
    config::setProgramFolder(home.path() + QLatin1Char('/'));
    texts::configure(home.path() + QLatin1Char('/'), QString::fromLocal8Bit(argv[2]).toInt());

    TDM dm;
    // The default database in the program folder is opened; if that fails, the error is printed
    // and the tool exits with 1.
    if (DbStatus st = dm.open(config::defaultConnectionString(config::programFolder())); !st.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(st.message()));
        return 1;
    }
    // Language 2 gets English names; every other language gets Chinese ones.
    const bool chinese = texts::language() != 2;
    dm.db().exec(QStringLiteral("insert into Dept (Deptid, Deptname, SupDeptid) values (1, :N, 0)"),
                 {{QStringLiteral("N"), chinese ? QStringLiteral("总公司") : QStringLiteral("Head office")}});
    const char* names[] = {"张伟", "王芳", "李娜"};
    const char* englishNames[] = {"Zhang Wei", "Wang Fang", "Li Na"};
    // Three employees, numbered 1001 to 1003, are added to department 1.
    for (int i = 0; i < 3; ++i)
        dm.db().exec(QStringLiteral("insert into Userinfo (Userid, Name, Deptid) values (:U, :N, 1)"),
                     {{QStringLiteral("U"), QString::number(1001 + i)},
                      {QStringLiteral("N"), QString::fromUtf8(chinese ? names[i] : englishNames[i])}});
    // A logged-in operator with all rights is set up.
    operators::TCZY& czy = operators::CZY();
    czy.loggedIn = true;
    czy.name = QStringLiteral("Admin");
    czy.rights = operators::kAllRights;
    czy.setDeptRights(QStringLiteral("A1Z"));

    personnel::TFrmUser screen(dm, QStringLiteral("0"), QStringLiteral("Co"));
    screen.resize(1000, 560);
    screen.show();
    // Events are processed so the scanner gets connected once the screen is shown.
    app.processEvents(); // the scanner connects once the screen is up
    screen.DB_User->selectRow(0);
    // The first employee is selected and tab 1, the fingerprint tab, is shown.
    screen.PageControl1->setCurrentIndex(1);
    // Every message box, including the enrollment result, is answered at once, so the click below
    // does not block.
    ui::ScopedMessageBoxHook answer([](ui::MessageKind, const QString&, const QString&) { return true; });
    screen.FingerTab->SP_Enroll->click();
    // One more pass of events lets the enrollment's outcome be painted before the grab.
    app.processEvents();
    const bool ok = screen.grab().save(QString::fromLocal8Bit(argv[3]));
    return ok ? 0 : 1;
}
