/*
 * Stores each grid column's visibility per user in one shared QSettings store. Callers build a
 * backslash path with columnRegistryPath, and gridLayoutKey reduces it to a settings key.
 * columnVisible and setColumnVisible read and write a "Visible" value of "1" or "0" under that
 * key. toggleColumn only changes the on-screen state: it flips a menu item's check and hides or
 * shows the grid column to match, without writing anything.
 */
#include "column_visibility.h"

#include <QAction>
#include <QSettings>
#include <QTableView>

namespace kelvork::ui {

QSettings& gridLayoutSettings()
{
    // A function-local static, so every caller shares one store, created on first use.
    static QSettings settings(QStringLiteral("QueltFingerPrint"), QStringLiteral("Kelvork"));
    return settings;
}

QString gridLayoutKey(const QString& registryPath)
{
    QString key = registryPath;
    key.replace(u'\\', u'/');
    while (key.startsWith(u'/'))
        key.remove(0, 1);
    const QString prefix = QStringLiteral("Software/QueltFingerPrint/");
    // The prefix is dropped whatever its case, so "software/queltfingerprint/UserInfo/" also ends
    // up as "UserInfo".
    if (key.startsWith(prefix, Qt::CaseInsensitive))
        key.remove(0, prefix.size());
    while (key.endsWith(u'/'))
        key.chop(1);
    return key;
}

QString columnRegistryPath(const QString& listName, const QString& columnName)
{
    return QStringLiteral("Software\\QueltFingerPrint\\") + listName + QStringLiteral("\\Columns\\") +
        columnName;
}

bool columnVisible(const QString& registryPath)
{
    const QVariant v = gridLayoutSettings().value(gridLayoutKey(registryPath) + QStringLiteral("/Visible"));
    return v.toString() != QLatin1String("0");
}

void setColumnVisible(const QString& registryPath, bool visible)
{
    gridLayoutSettings().setValue(gridLayoutKey(registryPath) + QStringLiteral("/Visible"),
                                  visible ? QStringLiteral("1") : QStringLiteral("0"));
}

void toggleColumn(QAction* item, QTableView* grid, int column)
{
    if (!item || !grid)
        return;
    item->setCheckable(true);
    item->setChecked(!item->isChecked());
    grid->setColumnHidden(column, !item->isChecked());
}

} // namespace kelvork::ui
