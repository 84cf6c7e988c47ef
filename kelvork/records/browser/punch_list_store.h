#pragma once
// The statements of the record browser: the employees a department shows, and the punches of a
// search read page by page in the list's order (employee number, then time), so a list of a
// million punches opens with its first page and reads the rest as it is scrolled.
//
//   PunchSearch search {.from = "2024-03-01 00:00:01", .to = "2024-03-31 23:59:59", .deptids = {{2, 4}}};
//   int total = 0;
//   countPunches(db, search, total);
//   std::vector<PunchRow> page;
//   readPunchPage(db, search, {}, 1000, page);             // the first 1,000
//   readPunchPage(db, search, keyOf(page.back()), 1000, page); // the next 1,000
//
// Times travel as "yyyy-MM-dd HH:mm:ss" text, the stored form.

#include "database.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace kelvork::records::browser {

struct BrowserEmployee {
    QString Userid;
    QString Name;
};

// The employees of departments `deptids` (every employee when there is no list), in Userid order.
DbStatus readBrowserEmployees(Database& db, const std::optional<QList<int>>& deptids,
                              std::vector<BrowserEmployee>& rows);

// What a search asks for: the punches between `from` and `to` (both included) of employee
// `userid`, or, when it is empty, of the employees of departments `deptids` (of everyone when
// there is no list: a program run without a login).
struct PunchSearch {
    QString from;
    QString to;
    QString userid;
    std::optional<QList<int>> deptids;
};

// One Checkinout row as the list shows it.
struct PunchRow {
    QString Userid;
    QString CheckTime;
    QString CheckType;
    QString Sensorid;
    int WorkType = 0;
};

// An employee whose punches a search can find, with his department's name.
struct PunchEmployee {
    QString Userid;
    QString Name;
    QString Deptname;
};

// The employees whose punches `search` can find (the names beside the punches are looked up here
// once, not read again with every punch).
DbStatus readSearchEmployees(Database& db, const PunchSearch& search, std::vector<PunchEmployee>& rows);

// Where a page starts: after the punch of this employee at this time (the table's key).
struct PunchKey {
    QString Userid;
    QString CheckTime;
};
inline PunchKey keyOf(const PunchRow& row) { return {row.Userid, row.CheckTime}; }

// The number of punches the search finds.
DbStatus countPunches(Database& db, const PunchSearch& search, int& count);

// Up to `limit` punches of the search ordered by Userid and CheckTime, starting after `after`
// (from the first when it is empty), into `rows` (replaced).
DbStatus readPunchPage(Database& db, const PunchSearch& search, const std::optional<PunchKey>& after,
                       int limit, std::vector<PunchRow>& rows);

// The company name the printout is headed with (empty when BasePara has none).
QString companyName(Database& db);

} // namespace kelvork::records::browser
