#pragma once
// The record browser's list: the punches of one search, fetched a page at a time as the view asks
// for more (canFetchMore/fetchMore), so a search that finds a million punches shows its first
// screen at once and the rest as the operator scrolls. The total is counted when the search runs.
//
//   PunchListModel model(db, typeTexts);
//   model.setSearch(search);            // counts, then reads the first page
//   model.total();                      // what the status bar shows
//   model.fetchAll();                   // the printout and the export take every row
//
// Rows are kept compact (a million of them fetched hold tens of megabytes): an employee's number,
// name and department once per employee, terminal numbers and type codes once per distinct value.

#include "punch_file.h"
#include "punch_list_store.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace kelvork::records::browser {

// The texts of the six punch types, "I", "O", "i", "o", "0", "1" in that order (keys CheckType1
// to CheckType6).
using PunchTypeTexts = std::array<QString, 6>;
PunchTypeTexts punchTypeTexts();

// The text a punch type code is shown with: its language-file text for the six codes, any other
// code unchanged.
QString punchTypeText(const QString& code, const PunchTypeTexts& texts);

class PunchListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        DeptnameColumn,
        UseridIntColumn,
        UsernameColumn,
        CheckTimeColumn,
        TypenameColumn,
        SensoridColumn,
        WorkTypeColumn,
        ColumnCount
    };
    // Rows read per page after the first; the first page fills a screen many times over.
    static constexpr int kFirstPage = 1000;
    static constexpr int kPage = 5000;

    // `db` must stay open while the model lives.
    PunchListModel(Database& db, PunchTypeTexts typeTexts, QObject* parent = nullptr);

    // Runs `search`: counts its punches and reads the first page. On failure the list is empty and
    // the status says why.
    DbStatus setSearch(const PunchSearch& search);
    // Empties the list.
    void clear();
    const PunchSearch& search() const { return search_; }
    // The number of punches the search found (rows not fetched yet included).
    int total() const { return total_; }
    // Reads every remaining page; the status of a read that failed (the list then stops growing).
    DbStatus fetchAll();

    // The fields of a fetched row.
    QString userid(int row) const;
    QString checkTime(int row) const;
    QString checkType(int row) const;
    QString sensorid(int row) const;
    QString username(int row) const;
    QString deptname(int row) const;
    QString typeText(int row) const;
    // The punch of a fetched row as the punch file writes it.
    PunchRecord punchRecord(int row) const;

    // Column names as the printout and the language file name them (Deptname, Userid_int ...).
    static QStringList columnNames();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A caption set on a column (the language file's) is shown instead of the built-in one.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

signals:
    // A page could not be read while the view asked for more (fetchMore); the list stops growing.
    void fetchFailed(const QString& message);

private:
    struct Employee {
        QString userid;
        QString name;
        QString deptname;
        QVariant number; // the number as an integer; null when it is empty or not a number
    };
    struct Punch {
        qint64 time; // yyyyMMddHHmmss as digits; negative: -1 - index into oddTimes_
        qint32 employee;
        qint32 sensor; // into values_
        qint32 type;   // into values_
        qint32 workType;
    };

    // Reads the next `limit` punches into `added` (the lookup tables grow, the rows do not).
    DbStatus readPage(int limit, std::vector<Punch>& added);
    // Reads the next page and adds its rows.
    DbStatus fetchPage();
    int intern(const QString& value);
    QString timeText(qint64 time) const;

    Database& db_;
    PunchTypeTexts typeTexts_;
    std::array<QString, ColumnCount> headers_;
    PunchSearch search_;
    int total_ = 0;
    bool exhausted_ = true;
    std::vector<Punch> rows_;
    std::vector<Employee> employees_;
    QHash<QString, qint32> employeeIndex_;
    struct Names {
        QString name;
        QString deptname;
    };
    QHash<QString, Names> names_; // of the employees the search can find
    QStringList values_;
    QHash<QString, qint32> valueIndex_;
    QStringList oddTimes_;
    std::optional<PunchKey> last_;
};

} // namespace kelvork::records::browser
