// The program entry of Kelvork: one copy per user, the data module, the main window with every
// feature wired in, its start-up, then the event loop until the main window closes.
#include "calculated_fields.h"
#include "data_module.h"
#include "feature_list.h"
#include "frmmain.h"
#include "single_instance.h"
#include "sys_config.h"
#include "texts.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kUsage =
    "usage: kelvork [--home DIR]\n"
    "  Starts Kelvork on the database of DIR/Pendrix.dat. The program folder is DIR, else\n"
    "  KELVORK_HOME, else the program's own folder when it may be written to and is not an\n"
    "  installation's, else the user's data folder ($XDG_DATA_HOME/kelvork).\n";

} // namespace

int main(int argc, char** argv)
{
    // Answered before any window or lock: an installation is checked from a terminal this way.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("kelvork %s\n", KELVORK_VERSION);
            return 0;
        }
    }
    // Before anything appears: a second copy ends silently.
    kelvork::shell::SingleInstanceLock lock;
    if (!lock.acquired())
        return 0;

    QApplication app(argc, argv);
    const QString folder = kelvork::config::resolveProgramFolder(
        app.arguments(), qEnvironmentVariable("KELVORK_HOME"), QCoreApplication::applicationDirPath());
    QDir().mkpath(folder);
    kelvork::config::setProgramFolder(folder);
    // The data module's calculated texts (punch types, kinds of edit, cycle units, leave types)
    // come from the language file the main window chooses, like every other text.
    kelvork::setTextLookup(&kelvork::texts::lookup);

    kelvork::TDM& dm = kelvork::DM();
    int rc = 0;
    {
        kelvork::shell::Frmmain frmmain(dm);
        kelvork::wireFeatures(frmmain, dm);
        if (frmmain.FormCreate()) {
            frmmain.show();
            // For demonstrations and screenshots: a screen opened as if its menu item were chosen.
            if (const QString item = qEnvironmentVariable("KELVORK_OPEN_ITEM"); !item.isEmpty())
                QTimer::singleShot(300, &frmmain, [&frmmain, item] { frmmain.openItem(item); });
            rc = app.exec();
        }
    }
    dm.close();
    return rc;
}
