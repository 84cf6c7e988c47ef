// termdesk-screenshot LANGUAGE OUT.png [persons]: Termdesk's window with two simulated terminals, caught
// while it downloads the network terminal's records (the clock and information read before), for
// the documentation; with "persons", its persons page instead. Run on a display (termdesk/scripts/screenshot.sh starts one).
#include "free_tcp_port.h"
#include "frm_termdesk.h"
#include "terminal_simulator.h"
#include "texts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <functional>
#include <iostream>

namespace {

// Calls `done` until it holds, and between calls runs the Qt event loop for up to 20 ms and then
// sleeps 5 ms, so signals queued from worker jobs reach the window while main waits. The time is
// checked only after a failed call, so `done` is tried at least once; the result is false once
// more than `ms` milliseconds have passed.
bool waitFor(const std::function<bool()>& done, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Writes the reason to stderr and returns exit code 1, so main can end with `return fail(...)`.
int fail(const char* what)
{
    std::cerr << "termdesk-screenshot: " << what << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Exactly two arguments, or three when the third is literally "persons"; anything else is a
    // usage error.
    if (argc != 3 && !(argc == 4 && QByteArray(argv[3]) == "persons"))
        return fail("usage: termdesk-screenshot LANGUAGE OUT.png [persons]");
    const bool personsPage = argc == 4;
    // std::atoi gives 0 for a language argument that is not a number; the value goes unchanged
    // into Pendrix.dat and texts::configure.
    const int language = std::atoi(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);

    QTemporaryDir home;
    const QString folder = home.path() + u'/';
    // The temporary directory serves as the program folder, so the language files are copied into
    // it; a failed copy is not checked.
    for (const char* ext : {"chs", "en", "cht"})
        QFile::copy(QStringLiteral(TERMDESK_LANGUAGES_DIR "/Termdesk.") + QLatin1String(ext),
                    folder + QStringLiteral("Termdesk.") + QLatin1String(ext));
    QFile pendrix(folder + QStringLiteral("Pendrix.dat"));
    pendrix.open(QIODevice::WriteOnly);
    // folder ends in '/', so "%2Rud2003.db" joins to a file path inside the temporary folder.
    pendrix.write(
        QStringLiteral("[SYSCONTROL]\nLanguage=%1\nDBConnection=Provider=SQLite;Data Source=%2Rud2003.db\n")
            .arg(language)
            .arg(folder)
            .toUtf8());
    pendrix.close();
    QFile config(folder + QStringLiteral("Termdesk.dat"));
    config.open(QIODevice::WriteOnly);
    // The two entries match the simulated terminals built below: 777001 over TCP, and 123456 on
    // serial port 3, whose device comes from TERMLINK_COM3.
    config.write("[Terminals]\nCount=2\n[Terminal1]\nKind=tcp\nSno=777001\n"
                 "[Terminal2]\nKind=serial\nSno=123456\nPort=3\nSensorid=Hall\n");
    config.close();

    auto net = std::make_shared<termsim::TerminalState>(777001);
    net->fillPersons(40, false);
    net->fillRecords(6000, {2026, 3, 2, 7, 30, 0});
    net->setClock({2026, 3, 2, 7, 58, 41}, true);
    auto serial = std::make_shared<termsim::TerminalState>(123456);
    serial->fillRecords(300);
    const std::uint16_t port = termdesk::testing::freeTcpPort();
    termsim::PtyEndpoint line(serial);
    ::setenv("TERMLINK_TCP_PORT", QByteArray::number(port).constData(), 1);
    ::setenv("TERMLINK_COM3", line.devicePath().c_str(), 1);
    termsim::SimOptions slow;
    slow.reconnect = true;
    slow.pieceBytes = 1024;
    slow.splitPauseMs = 15;
    termsim::TcpEndpoint netLine(net, port, slow);

    kelvork::texts::configure(folder, language, QStringLiteral("Termdesk"));
    termdesk::TFrmTermdesk window(folder);
    window.show();
    const QString connected = kelvork::texts::resource(QStringLiteral("Connected"), QStringLiteral("已连接"));
    // Row 0 is the TCP terminal because it comes first in Termdesk.dat; column 4 must show the
    // same localized "Connected" resource the window puts into its model.
    if (!waitFor([&] { return window.DB_Terminal->model()->index(0, 4).data().toString() == connected; }))
        return fail("the TCP terminal did not connect");
    // The serial terminal downloaded first: its summary stands in the log.
    window.DB_Terminal->setCurrentIndex(window.DB_Terminal->model()->index(1, 0));
    window.B_Download->click();
    // A runner that is no longer busy marks the end of the download; 60 s is allowed for the
    // serial link.
    if (!waitFor([&] { return !window.runner().busy(); }, 60000))
        return fail("the serial terminal did not answer");
    window.DB_Terminal->setCurrentIndex(window.DB_Terminal->model()->index(0, 0));
    // Each click must wait for the runner to become idle before the next one, because the window's
    // controls are disabled while a job runs.
    for (QPushButton* b : {window.B_ReadClock, window.B_ReadInfo}) {
        b->click();
        if (!waitFor([&] { return !window.runner().busy(); }))
            return fail("the terminal did not answer");
    }
    if (personsPage) {
        // The persons page instead: the list read, one person chosen.
        window.PC_Terminal->setCurrentIndex(1);
        window.B_ListPersons->click();
        if (!waitFor([&] { return !window.runner().busy(); }))
            return fail("the person list did not come");
        // Choosing row 2 triggers PersonRowChange, which fills the id and name fields for the
        // picture.
        window.DB_Person->setCurrentIndex(window.DB_Person->model()->index(2, 0));
        window.U_TemplateFile->setText(QStringLiteral("/home/clerk/Template/3_0.qvf"));
        // Lets the new selection and text be painted before the window is grabbed.
        QCoreApplication::processEvents();
        return window.grab().save(out) ? 0 : fail("the picture could not be written");
    }
    window.PC_Terminal->setCurrentIndex(2);
    window.B_Download->click();
    // The bar needs a known end and more than 40 % done (value*5 > maximum*2); with a maximum of
    // 6000, the value must pass 2400.
    if (!waitFor([&] {
            return window.P_Progress->maximum() > 0 &&
                window.P_Progress->value() * 5 > window.P_Progress->maximum() * 2;
        }))
        return fail("the download did not progress");
    // A short pause and one more event pass so the latest progress update is painted before the
    // grab.
    QThread::msleep(100);
    QCoreApplication::processEvents();
    if (!window.grab().save(out))
        return fail("the picture could not be written");
    // The download is cancelled, and the program waits for the runner before exiting; the result
    // of that wait is ignored.
    window.B_Cancel->click();
    waitFor([&] { return !window.runner().busy(); }, 60000);
    std::cout << "screenshot: " << out.toStdString() << "\n";
    return 0;
}
