/*
 * Runs a local event loop for ms milliseconds with user input held back, or returns at once under
 * KELVORK_NO_PAUSE.
 */
#include "pause.h"

#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>

namespace kelvork::ui {

void pauseShowing(int ms)
{
    if (qEnvironmentVariableIsSet("KELVORK_NO_PAUSE"))
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace kelvork::ui
