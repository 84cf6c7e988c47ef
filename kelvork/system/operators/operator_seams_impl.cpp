/*
 * The seams are lambdas that give the main window the operators module: creating the built-in
 * Admin, logging in, applying rights and opening the operator and password screens. Each lambda
 * holding dm captures it by reference, so dm must outlive the seams. loginType and refreshRights
 * are captured by copy.
 */
#include "operator_seams_impl.h"

#include "frm_login.h"
#include "frm_op.h"
#include "frm_pass.h"
#include "login.h"
#include "menu_rights.h"
#include "operator_store.h"

#include <QtGlobal>

#include <cstdio>

namespace kelvork::operators {

ui::OperatorSeams makeOperatorSeams(TDM& dm, const QString& loginType, std::function<void()> refreshRights)
{
    ui::OperatorSeams seams;
    // A failed Admin setup is printed to standard error and start carries on.
    seams.bootstrap = [&dm] {
        if (DbStatus status = bootstrapAdmin(dm.db()); !status.ok())
            std::fprintf(stderr, "kelvork: the built-in operator Admin could not be set up: %s\n",
                         qPrintable(status.message()));
    };
    seams.login = [&dm, loginType](QWidget*) {
        // Being set, even to an empty value, is enough to skip the dialog. An unset password
        // variable reads as empty.
        if (qEnvironmentVariableIsSet("KELVORK_AUTOLOGIN")) {
            QString why;
            const bool ok =
                loginWithoutDialog(dm.db(), qEnvironmentVariable("KELVORK_AUTOLOGIN"),
                                   qEnvironmentVariable("KELVORK_AUTOLOGIN_PASSWORD"), loginType, &why);
            if (!ok)
                std::fprintf(stderr, "kelvork: KELVORK_AUTOLOGIN: %s\n", qPrintable(why));
            return ok;
        }
        TFrmLogin dialog(dm.db(), loginType);
        dialog.exec();
        // The result comes from the dialog's state after it closes, not from exec()'s return
        // value.
        return dialog.loggedIn();
    };
    seams.applyMenuRights = [](QWidget* mainWindow) { applyMenuRights(mainWindow); };
    seams.hasRight = [](int position) { return hasRight(position); };
    seams.operatorName = [] { return CZY().name; };
    // The screen is modal. The connection uses mainWindow as its context and ends when the screen
    // is destroyed after exec() returns.
    seams.openOperators = [&dm, refreshRights](QWidget* mainWindow) {
        TFrmop screen(dm, mainWindow);
        if (refreshRights)
            QObject::connect(&screen, &TFrmop::loggedInOperatorChanged, mainWindow, refreshRights);
        screen.exec();
    };
    seams.openPassword = [&dm](QWidget* mainWindow) {
        TFrmPass dialog(dm.db(), mainWindow);
        dialog.exec();
    };
    return seams;
}

} // namespace kelvork::operators
