/*
 * Presents one statement of the shared Database as a read-only table model. setStatement stores
 * the text and parameters and closes the model, and open() runs the statement through
 * Database::prepare and hands the executed query to QSqlQueryModel, which then fetches rows in
 * batches as views ask for them. Columns computed from each row's record follow the statement's
 * own columns, and are counted only while the model is open. Display values get the SQLite look,
 * and captions kept per column number replace header names.
 */
#include "dataset_model.h"

#include "schema.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>

namespace kelvork {

namespace {

// Values as a SQLite file shows them, whichever engine read them.
QVariant sqliteLook(const QVariant& v)
{
    // A null value passes through unchanged, so SQL NULL stays null instead of becoming an empty
    // text or 0.
    if (v.isNull())
        return v;
    // Only QDateTime and bool values are reshaped, into 'yyyy-MM-dd HH:mm:ss' text and 1/0. Every
    // other type passes as it is.
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return QVariant(v.toBool() ? 1 : 0);
    default:
        return v;
    }
}

} // namespace

DatasetModel::DatasetModel(Database& db, QString name, QObject* parent)
    : QSqlQueryModel(parent)
    , db_(db)
    , name_(std::move(name))
{
}

void DatasetModel::addComputedColumn(const QString& column, Compute compute)
{
    // The reset around the append lets attached views pick up the changed column count.
    beginResetModel();
    computed_.append({column, std::move(compute)});
    endResetModel();
}

void DatasetModel::setStatement(const QString& sql, const Params& params)
{
    // Closing first means no rows of the old statement stay visible; nothing shows until open() is
    // called.
    close();
    sql_ = sql;
    params_ = params;
}

DbStatus DatasetModel::open()
{
    DbStatus st;
    QSqlQuery q = db_.prepare(sql_, params_, &st);
    if (!st.ok()) {
        close();
        return st;
    }
    if (!q.exec()) {
        // The engine's own text, such as a refused key, is preferred; Qt's combined error text is
        // used when the driver gives none.
        const QString message =
            q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText();
        close();
        return DbStatus::failure(message);
    }
    // open_ is set only after the query ran, and it is what switches the computed columns on in
    // columnCount().
    setQuery(std::move(q));
    open_ = true;
    return DbStatus::success();
}

void DatasetModel::close()
{
    // An already closed, empty model returns early, which avoids a needless clear() and the reset
    // it signals to views.
    if (!open_ && query().isActive() == false && QSqlQueryModel::columnCount() == 0)
        return;
    clear();
    open_ = false;
}

void DatasetModel::fetchAll()
{
    while (canFetchMore())
        fetchMore();
}

int DatasetModel::columnIndex(const QString& column) const
{
    // Statement columns are looked up in the record first. A computed column's index follows the
    // last statement column: with 5 statement columns the second computed one is 6.
    const QSqlRecord r = record();
    const int i = r.indexOf(column);
    if (i >= 0)
        return i;
    for (int k = 0; k < computed_.size(); ++k)
        if (computed_[k].column.compare(column, Qt::CaseInsensitive) == 0)
            return r.count() + k;
    return -1;
}

QVariant DatasetModel::valueAt(int row, const QString& column) const
{
    const int c = columnIndex(column);
    // The lookup goes through data() with EditRole, so it gets the same SQLite look and computed
    // values that a view sees.
    return c < 0 ? QVariant() : data(index(row, c), Qt::EditRole);
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    const int base = QSqlQueryModel::columnCount();
    return open_ ? base + int(computed_.size()) : base;
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QSqlQueryModel::data(index, role);
    const int base = QSqlQueryModel::columnCount();
    if (index.column() < base)
        return sqliteLook(QSqlQueryModel::data(index, role));
    const int k = index.column() - base;
    // rowCount() counts only the rows fetched so far, so a row not yet fetched gives an empty
    // value.
    if (k >= computed_.size() || index.row() >= rowCount())
        return {};
    // record(row) carries the raw engine values, so a Compute function sees them without the
    // SQLite look.
    return computed_[k].compute(record(index.row()));
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (const auto caption = captions_.constFind(section); caption != captions_.constEnd())
            return *caption;
        const int base = QSqlQueryModel::columnCount();
        if (section < base) {
            const QString name = record().fieldName(section);
            // On PostgreSQL the field name is passed through canonicalColumnName together with the
            // statement text before it is shown.
            return db_.engine() == Engine::PostgreSQL ? canonicalColumnName(name, sql_) : name;
        }
        if (section - base < computed_.size())
            return computed_[section - base].column;
    }
    return QSqlQueryModel::headerData(section, orientation, role);
}

bool DatasetModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // Only horizontal display or edit captions for a non-negative section are kept here.
    // Everything else goes to the base class.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) || section < 0)
        return QSqlQueryModel::setHeaderData(section, orientation, value, role);
    // Captions are keyed by column number alone, so they stay through setStatement() and refresh()
    // even when a new statement puts other columns there.
    captions_.insert(section, value);
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace kelvork
