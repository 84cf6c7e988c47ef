// The program entry of Kelvork: one copy per user, the data module, the main window with every
// feature wired in, its start-up, then the event loop until the main window closes.
#include "data_module.h"
#include "wire_features.h"
#include "frmmain.h"
#include "single_instance.h"
#include "sys_config.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    // Before anything appears: a second copy ends silently.
    kelvork::shell::SingleInstanceLock lock;
    if (!lock.acquired())
        return 0;

    QApplication app(argc, argv);
    const QString folder = kelvork::config::resolveProgramFolder(
        app.arguments(), qEnvironmentVariable("KELVORK_HOME"), QCoreApplication::applicationDirPath());
    QDir().mkpath(folder);
    kelvork::config::setProgramFolder(folder);

    kelvork::TDM& dm = kelvork::DM();
    int rc = 0;
    {
        kelvork::shell::Frmmain frmmain(dm);
        kelvork::wireFeatures(frmmain, dm);
        if (frmmain.FormCreate()) {
            frmmain.show();
            rc = app.exec();
        }
    }
    dm.close();
    return rc;
}
