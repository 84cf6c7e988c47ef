/*
 * Builds an "in" condition whose values are bound parameters instead of text: each value is set
 * into the caller's Params under a prefix and index, and the clause names the matching
 * placeholders.
 */
#include "bound_list.h"

#include <QStringList>

namespace kelvork {

namespace {

template <typename Values>
QString boundList(const QString& column, const Values& values, QChar prefix, Params& params)
{
    if (values.isEmpty())
        return QStringLiteral("1=0");
    QStringList names;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString name = prefix + QString::number(i);
        names << QLatin1Char(':') + name;
        params.set(name, values[i]);
    }
    // E.g. column Userid with {5, 9} gives "Userid in (:D0,:D1)" with D0=5 and D1=9; an empty list
    // gave "1=0" above, which matches no row.
    return QStringLiteral("%1 in (%2)").arg(column, names.join(QLatin1Char(',')));
}

} // namespace

QString inBoundList(const QString& column, const QList<int>& values, Params& params)
{
    return boundList(column, values, QLatin1Char('D'), params);
}

QString inBoundList(const QString& column, const QStringList& values, Params& params)
{
    return boundList(column, values, QLatin1Char('U'), params);
}

} // namespace kelvork
