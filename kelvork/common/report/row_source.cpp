/*
 * Adapts a Qt item model, or a caller's reader function, to RowSource, and resolves column names
 * by a case-insensitive linear scan. ModelRowSource keeps a reference to the model and forwards
 * every read to it, so what it returns is whatever the model holds at that moment.
 */
#include "row_source.h"

namespace kelvork::report {

namespace {

// The first match wins: if two names differ only by case, the earlier column is returned.
int indexIgnoringCase(const QStringList& names, const QString& name)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

ModelRowSource::ModelRowSource(QAbstractItemModel& model, QStringList columnNames, int role)
    : model_(model)
    , columnNames_(std::move(columnNames))
    , role_(role)
{
    // Fetching everything up front makes rowCount() give the full row count rather than only the
    // batch a lazy model has loaded so far.
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
    if (columnNames_.isEmpty())
        for (int c = 0; c < model.columnCount(); ++c)
            columnNames_ << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
}

int ModelRowSource::rowCount() const { return model_.rowCount(); }

int ModelRowSource::columnIndex(const QString& name) const
{
    const int index = indexIgnoringCase(columnNames_, name);
    // Given names may outnumber the model's columns, and a name past the last column reads as
    // unknown. A -1 from the scan also stays -1, since it is below columnCount.
    return index < model_.columnCount() ? index : -1;
}

QVariant ModelRowSource::value(int row, int column) const
{
    return model_.data(model_.index(row, column), role_);
}

FunctionRowSource::FunctionRowSource(QStringList columnNames, int rowCount, Reader reader)
    : columnNames_(std::move(columnNames))
    , rowCount_(rowCount)
    , reader_(std::move(reader))
{
}

// There is no column-count check here: each listed name maps to its position, and the reader is
// expected to answer that column.
int FunctionRowSource::columnIndex(const QString& name) const
{
    return indexIgnoringCase(columnNames_, name);
}

} // namespace kelvork::report
