/*
 * Menu rights connect the rights string to the user interface. checkRight tests one position and
 * tells the operator when he lacks it. menuItemsOfRight maps each position to the objectNames of
 * its menu items, and applyMenuRights walks positions 1 through right::kUsedPositions to enable or
 * disable those items.
 */
#include "menu_rights.h"

#include "menu_items.h"
#include "message_box.h"
#include "texts.h"

#include <QAction>
#include <QWidget>

namespace kelvork::operators {

bool checkRight(QWidget* parent, int position)
{
    // Returns true with no message when the right is held.
    if (hasRight(position))
        return true;
    ui::showNotice(parent,
                   texts::resource(QStringLiteral("NoRight"),
                                   QStringLiteral("您没有该功能的使用权限，请与管理员联系！")));
    return false;
}

QStringList menuItemsOfRight(int position)
{
    using namespace menu;
    // Positions 1, 7 and 11 each enable two items. Any position not listed here gives an empty
    // list and so touches nothing.
    switch (position) {
    case right::kOperators:
        return {kOperators, kOperationLog};
    case right::kParameters:
        return {kParameters};
    case right::kDepartments:
        return {kDepartments};
    case right::kEmployees:
        return {kEmployees};
    case right::kShifts:
        return {kShifts};
    case right::kScheduling:
        return {kScheduling};
    case right::kRecords:
        return {kRecords, kRecordEditLog};
    case right::kReports:
        return {kReports};
    case right::kHolidays:
        return {kHolidays};
    case right::kLeaves:
        return {kLeaves};
    case right::kForgottenPunches:
        return {kForgottenPunches, kGroupPunches};
    case right::kGroupLateEarly:
        return {kGroupLateEarly};
    case right::kEmployeeImport:
        return {kEmployeeImport};
    case right::kRecordImport:
        return {kRecordImport};
    case right::kClearData:
        return {kClearData};
    case right::kInitialise:
        return {kInitialise};
    default:
        return {};
    }
}

void applyMenuRights(QWidget* mainWindow)
{
    const QString& rights = CZY().rights;
    // A null window or an empty rights string leaves every item as it was.
    if (!mainWindow || rights.isEmpty())
        return;
    for (int position = 1; position <= right::kUsedPositions; ++position) {
        // Each position is looked up once, and the result applies to all of its items.
        const bool granted = rightGranted(rights, position);
        for (const QString& name : menuItemsOfRight(position)) {
            // The QAction of that name is tried first, then a widget of that name. A name found as
            // neither is skipped without error.
            if (auto* action = mainWindow->findChild<QAction*>(name))
                action->setEnabled(granted);
            else if (auto* widget = mainWindow->findChild<QWidget*>(name))
                widget->setEnabled(granted);
        }
    }
}

} // namespace kelvork::operators
