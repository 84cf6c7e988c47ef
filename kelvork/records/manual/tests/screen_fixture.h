#pragma once
// What the tests of the group punch screens start from: the personnel fixture's departments (1 head
// office; 2 production and 3 finance below it; 4 workshop below production) with employees 1
// (production), 2 (finance), 3 (workshop), 4 (finance), and readers of the two tables written.

#include "employee_pick_model.h"
#include "list_grid.h"
#include "personnel_fixture.h"

#include "qt_printers.h"

#include <QItemSelectionModel>

namespace kelvork::group_punches::test {

class ScreenFixture : public personnel::test::PersonnelFixture {
protected:
    void SetUp() override
    {
        PersonnelFixture::SetUp();
        qputenv("KELVORK_NO_PAUSE", "1");
        addEmployee("1", "张三", 2);
        addEmployee("2", "李四", 3);
        addEmployee("3", "王五", 4);
        addEmployee("4", "赵六", 3);
        config::selinfo() = {};
    }
    // Every punch as "Userid|Checktime|Checktype", in key order.
    QStringList punches()
    {
        QStringList out;
        Query q =
            db().query("select Userid, Checktime, Checktype from Checkinout order by Userid, Checktime");
        while (q.next())
            out << q.text("Userid") + '|' + q.text("Checktime") + '|' + q.text("Checktype");
        return out;
    }
    // Every log row as "Userid|Checktime|Checktype|OPFlag|Whys", in Logid order.
    QStringList logRows()
    {
        QStringList out;
        Query q = db().query("select * from CheckLog order by Logid");
        while (q.next())
            out << QStringList {q.text("Userid"), q.text("Checktime"), q.text("Checktype"), q.text("OPFlag"),
                                q.text("Whys")}
                       .join('|');
        return out;
    }
    static QStringList listed(const EmployeePickModel& model)
    {
        QStringList ids;
        for (const PickEmployee& e : model.rows())
            ids << e.Userid;
        return ids;
    }
    // Chooses exactly the rows of `userids` in `grid` over `model`.
    static void choose(ui::ListGrid& grid, const EmployeePickModel& model, const QStringList& userids)
    {
        grid.clearSelection();
        for (std::size_t r = 0; r < model.rows().size(); ++r)
            if (userids.contains(model.rows()[r].Userid))
                grid.selectionModel()->select(grid.model()->index(static_cast<int>(r), 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

} // namespace kelvork::group_punches::test
