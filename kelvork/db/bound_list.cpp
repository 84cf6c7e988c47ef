#include "bound_list.h"

#include <QStringList>

namespace kelvork {

QString inBoundList(const QString& column, const QList<int>& values, Params& params)
{
    if (values.isEmpty())
        return QStringLiteral("1=0");
    QStringList names;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString name = QStringLiteral("D%1").arg(i);
        names << QLatin1Char(':') + name;
        params.set(name, values[i]);
    }
    return QStringLiteral("%1 in (%2)").arg(column, names.join(QLatin1Char(',')));
}

} // namespace kelvork
