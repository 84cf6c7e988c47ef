/*
 * A table model for punch search results that reads the database page by page behind the view.
 * setSearch clears everything, counts the matches, loads names for the search's employees and
 * reads the first page. After that, fetchMore, fetchAll and fetchPage append pages that continue
 * from the key of the last row read. Each row is stored compactly as a packed time, an index into
 * an employee table, and indices into an interned string list for the sensor and the type code.
 * The accessors and data() turn those indices back into text, and the background colour follows
 * the type code.
 */
#include "punch_list_model.h"

#include "texts.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

#include <algorithm>

namespace kelvork::records::browser {

namespace {

// The six known type codes, in the order of the CheckType1 to CheckType6 texts and of the colours
// in data().
const char16_t kTypeCodes[6] = {u'I', u'O', u'i', u'o', u'0', u'1'};

// The index of a punch type code among the six, -1 for any other code.
int typeIndex(const QString& code)
{
    // An empty or longer code gets -1: it is shown as its own text and gets no colour.
    if (code.size() != 1)
        return -1;
    for (int i = 0; i < 6; ++i)
        if (code.at(0) == QChar(kTypeCodes[i]))
            return i;
    return -1;
}

// "yyyy-MM-dd HH:mm:ss" as the digits yyyyMMddHHmmss; -1 for text of another form.
qint64 packTime(const QString& text)
{
    // Any other length fails at once. A valid text gives 14 digits, always below 10^14, so the
    // result fits qint64 and is never negative. That leaves negative values free to mark odd
    // texts, and numeric order matches text order.
    if (text.size() != 19)
        return -1;
    qint64 packed = 0;
    for (int i = 0; i < 19; ++i) {
        const QChar c = text.at(i);
        if (i == 4 || i == 7) {
            if (c != u'-')
                return -1;
        } else if (i == 10) {
            if (c != u' ')
                return -1;
        } else if (i == 13 || i == 16) {
            if (c != u':')
                return -1;
        } else {
            if (c < u'0' || c > u'9')
                return -1;
            packed = packed * 10 + (c.unicode() - u'0');
        }
    }
    return packed;
}

QVariant numberOf(const QString& userid)
{
    bool ok = false;
    // Worked: " 42 " gives 42, and "A7" gives an invalid QVariant, so the number column sorts
    // numerically.
    const qlonglong n = userid.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

} // namespace

PunchTypeTexts punchTypeTexts()
{
    // Same order as kTypeCodes, so typeIndex can index straight into the result.
    return {texts::resource(QStringLiteral("CheckType1"), QStringLiteral("上班签到")),
            texts::resource(QStringLiteral("CheckType2"), QStringLiteral("下班签退")),
            texts::resource(QStringLiteral("CheckType3"), QStringLiteral("加班到")),
            texts::resource(QStringLiteral("CheckType4"), QStringLiteral("加班退")),
            texts::resource(QStringLiteral("CheckType5"), QStringLiteral("外出")),
            texts::resource(QStringLiteral("CheckType6"), QStringLiteral("外出回"))};
}

QString punchTypeText(const QString& code, const PunchTypeTexts& texts)
{
    const int i = typeIndex(code);
    // Codes outside the six pass through unchanged as their own text.
    return i < 0 ? code : texts[static_cast<std::size_t>(i)];
}

PunchListModel::PunchListModel(Database& db, PunchTypeTexts typeTexts, QObject* parent)
    : QAbstractTableModel(parent)
    , db_(db)
    , typeTexts_(std::move(typeTexts))
    , headers_ {QStringLiteral("部门"),     QStringLiteral("员工编号"), QStringLiteral("姓名"),
                QStringLiteral("考勤时间"), QStringLiteral("状态"),     QStringLiteral("机器号"),
                QStringLiteral("工作码")}
{
}

QStringList PunchListModel::columnNames()
{
    // Same order as the column enum and the headers.
    return {QStringLiteral("Deptname"),  QStringLiteral("Userid_int"), QStringLiteral("Username"),
            QStringLiteral("CheckTime"), QStringLiteral("Typename"),   QStringLiteral("Sensorid"),
            QStringLiteral("WorkType")};
}

void PunchListModel::clear()
{
    beginResetModel();
    // shrink_to_fit frees the memory reserved for the previous search's count.
    rows_.clear();
    rows_.shrink_to_fit();
    employees_.clear();
    employeeIndex_.clear();
    names_.clear();
    values_.clear();
    valueIndex_.clear();
    oddTimes_.clear();
    last_.reset();
    total_ = 0;
    // Exhausted, so a view asks for nothing until the next search.
    exhausted_ = true;
    endResetModel();
}

DbStatus PunchListModel::setSearch(const PunchSearch& search)
{
    clear();
    search_ = search;
    int total = 0;
    // A failed count or name read returns with the model left cleared and exhausted.
    if (DbStatus st = countPunches(db_, search_, total); !st.ok())
        return st;
    std::vector<PunchEmployee> employees;
    if (DbStatus st = readSearchEmployees(db_, search_, employees); !st.ok())
        return st;
    for (PunchEmployee& e : employees)
        names_.insert(e.Userid, {std::move(e.Name), std::move(e.Deptname)});
    std::vector<Punch> first;
    // Reset to false before the first read, so a short first page can mark the end again.
    exhausted_ = false;
    const DbStatus st = readPage(kFirstPage, first);
    // A second reset publishes the first page and the total together.
    beginResetModel();
    total_ = total;
    rows_ = std::move(first);
    // Room for every punch counted (about 24 bytes each): the list never copies itself while it
    // grows during a scroll.
    rows_.reserve(static_cast<std::size_t>(std::max(total, 0)));
    endResetModel();
    return st;
}

DbStatus PunchListModel::readPage(int limit, std::vector<Punch>& added)
{
    std::vector<PunchRow> page;
    // Keyset paging: last_ is empty after clear, so the first page starts at the beginning.
    const DbStatus st = readPunchPage(db_, search_, last_, limit, page);
    if (!st.ok()) {
        exhausted_ = true;
        return st;
    }
    // A short page is the last one; punches added behind the count while scrolling are read too.
    if (static_cast<int>(page.size()) < limit)
        exhausted_ = true;
    if (page.empty())
        return st;
    // The key of the last row read is where the next page starts.
    last_ = keyOf(page.back());
    added.reserve(page.size());
    // Indices for the previous row, reused while neighbouring rows repeat them.
    qint32 employee = -1;
    qint32 sensor = -1;
    qint32 type = -1;
    for (const PunchRow& r : page) {
        // Rows come in employee order: the previous row's employee is usually this one's.
        if (employee < 0 || employees_[static_cast<std::size_t>(employee)].userid != r.Userid) {
            auto it = employeeIndex_.constFind(r.Userid);
            if (it == employeeIndex_.cend()) {
                employee = static_cast<qint32>(employees_.size());
                const Names names = names_.value(r.Userid); // empty for a number no employee has
                // Each employee is added once; its number is parsed here rather than for every
                // row.
                employees_.push_back({r.Userid, names.name, names.deptname, numberOf(r.Userid)});
                employeeIndex_.insert(r.Userid, employee);
            } else {
                employee = *it;
            }
        }
        qint64 time = packTime(r.CheckTime);
        if (time < 0) {
            oddTimes_ << r.CheckTime;
            // Worked: the second unparsable text leaves two entries in oddTimes_ and gives the row
            // time -2, and timeText then reads index 1.
            time = -static_cast<qint64>(oddTimes_.size());
        }
        // Neighbouring punches mostly share terminal and type: looked up again only when they change.
        if (sensor < 0 || values_.at(sensor) != r.Sensorid)
            sensor = intern(r.Sensorid);
        if (type < 0 || values_.at(type) != r.CheckType)
            type = intern(r.CheckType);
        added.push_back({time, employee, sensor, type, r.WorkType});
    }
    return st;
}

int PunchListModel::intern(const QString& value)
{
    // One list is shared by sensors and type codes; an equal string always gets the same index.
    auto it = valueIndex_.constFind(value);
    if (it != valueIndex_.cend())
        return *it;
    const auto index = static_cast<qint32>(values_.size());
    values_ << value;
    valueIndex_.insert(value, index);
    return index;
}

QString PunchListModel::timeText(qint64 time) const
{
    if (time < 0)
        return oddTimes_.at(static_cast<qsizetype>(-time - 1));
    // Digits back into "yyyy-MM-dd HH:mm:ss", from the last second backwards.
    char text[19];
    // Each digit position takes time % 10, filling from text[18] backwards, so the year digits
    // come out last.
    for (int i = 18; i >= 0; --i) {
        if (i == 4 || i == 7) {
            text[i] = '-';
        } else if (i == 10) {
            text[i] = ' ';
        } else if (i == 13 || i == 16) {
            text[i] = ':';
        } else {
            text[i] = static_cast<char>('0' + time % 10);
            time /= 10;
        }
    }
    return QString::fromLatin1(text, 19);
}

DbStatus PunchListModel::fetchAll()
{
    // readPage marks the list exhausted on a failure, so the loop also stops after an error.
    while (canFetchMore())
        if (DbStatus st = fetchPage(); !st.ok())
            return st; // the caller reports it
    return DbStatus::success();
}

bool PunchListModel::canFetchMore(const QModelIndex& parent) const
{
    // A flat table: only the root has more rows.
    return !parent.isValid() && !exhausted_;
}

void PunchListModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || exhausted_)
        return;
    // fetchMore cannot return an error, so a failure goes out as a signal.
    if (DbStatus st = fetchPage(); !st.ok())
        emit fetchFailed(st.message());
}

DbStatus PunchListModel::fetchPage()
{
    std::vector<Punch> added;
    DbStatus st = readPage(kPage, added);
    // An empty page inserts nothing, since an insert range needs at least one row.
    if (!added.empty()) {
        const int before = static_cast<int>(rows_.size());
        // New rows are always appended after the existing ones.
        beginInsertRows({}, before, before + static_cast<int>(added.size()) - 1);
        rows_.insert(rows_.end(), added.begin(), added.end());
        endInsertRows();
    }
    return st;
}

int PunchListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PunchListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString PunchListModel::userid(int row) const
{
    // The row is a model row and must be below rowCount().
    return employees_[static_cast<std::size_t>(rows_[static_cast<std::size_t>(row)].employee)].userid;
}
QString PunchListModel::username(int row) const
{
    return employees_[static_cast<std::size_t>(rows_[static_cast<std::size_t>(row)].employee)].name;
}
QString PunchListModel::deptname(int row) const
{
    return employees_[static_cast<std::size_t>(rows_[static_cast<std::size_t>(row)].employee)].deptname;
}
QString PunchListModel::checkTime(int row) const
{
    return timeText(rows_[static_cast<std::size_t>(row)].time);
}
QString PunchListModel::checkType(int row) const
{
    return values_.at(rows_[static_cast<std::size_t>(row)].type);
}
QString PunchListModel::sensorid(int row) const
{
    return values_.at(rows_[static_cast<std::size_t>(row)].sensor);
}
QString PunchListModel::typeText(int row) const { return punchTypeText(checkType(row), typeTexts_); }

PunchRecord PunchListModel::punchRecord(int row) const
{
    // Holds the raw type code, not its display text.
    return {userid(row), checkTime(row), sensorid(row), checkType(row)};
}

QVariant PunchListModel::data(const QModelIndex& index, int role) const
{
    // Past the rows read, every role gets nothing.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    if (role == Qt::BackgroundRole) {
        // By the type's code, not its text: two texts made equal in a language file keep their colours.
        switch (typeIndex(checkType(row))) {
        case 0:
            return QColor(0, 255, 255);
        case 1:
            // The second code uses the palette's tooltip colour rather than a fixed one.
            return QApplication::palette().color(QPalette::ToolTipBase);
        case 2:
            return QColor(0, 255, 0);
        case 3:
            return QColor(255, 255, 0);
        case 4:
            return QColor(192, 192, 192);
        case 5:
            return QColor(128, 128, 128);
        default:
            return {};
        }
    }
    // Any other role gets nothing.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const Punch& p = rows_[static_cast<std::size_t>(row)];
    switch (index.column()) {
    case DeptnameColumn:
        return deptname(row);
    case UseridIntColumn:
        // Returns the parsed number, invalid for a non-numeric Userid.
        return employees_[static_cast<std::size_t>(p.employee)].number;
    case UsernameColumn:
        return username(row);
    case CheckTimeColumn:
        return timeText(p.time);
    case TypenameColumn:
        return typeText(row);
    case SensoridColumn:
        return values_.at(p.sensor);
    case WorkTypeColumn:
        return p.workType;
    default:
        return {};
    }
}

QVariant PunchListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return headers_[static_cast<std::size_t>(section)];
}

bool PunchListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // Only horizontal sections 0–6 with the edit or display role are accepted.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    headers_[static_cast<std::size_t>(section)] = value.toString();
    // Tells the views so the header is redrawn with the new title.
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace kelvork::records::browser
