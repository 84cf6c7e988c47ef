/*
 * Builds the column lists of the four result grids. Each getter captures a working table by
 * reference and reads the row it is asked for at call time, so the columns see whatever the table
 * holds when the grid paints. Text columns are built through TextOf, which also gives the model a
 * raw UTF-8 getter to sort by. Every other column sorts by its value. statColumns takes its
 * leave-class columns from the totals table's current field definition, so its column count is
 * fixed when it is built.
 */
#include "result_columns.h"

#include <string_view>
#include <type_traits>

namespace kelvork::check {
namespace {

// Copies exactly s.size() bytes, so the view needs no terminating zero; an empty view gives an
// empty QString.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The colours returned by the background getters below; an invalid QColor() leaves the cell with
// the grid's own background.
const QColor kSilver(192, 192, 192);
const QColor kAqua(0, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kLime(0, 255, 0);
const QColor kYellow(255, 255, 0);
const QColor kLightBlue(128, 128, 255);
const QColor kTooltip(255, 255, 220); // the usual tooltip background

// A text field's value and its stored text, from a getter of the stored text.
struct TextOf {
    // Maps a table row index to a view of its stored UTF-8 text; column() recognises this wrapper
    // by its type.
    std::function<std::string_view(std::size_t)> view;
};

template <typename Get>
ResultColumn column(const char* name, const char* field, const QString& caption, int width, Get get)
{
    ResultColumn c;
    c.name = QLatin1String(name);
    c.field = QLatin1String(field);
    c.caption = caption;
    c.width = width;
    if constexpr (std::is_same_v<Get, TextOf>) {
        c.text = get.view;
        c.value = [view = get.view](std::size_t r) -> QVariant { return qtext(view(r)); };
    } else {
        c.value = std::move(get);
    }
    return c;
}

} // namespace

std::vector<ResultColumn> recordColumns(const engine::WorkingTables& tables)
{
    const auto& rows = tables.MemRecord2.rows;
    // Wraps a pointer to a text member of the row; rows is the table's vector itself, read on each
    // call rather than copied.
    auto text = [&rows](auto member) {
        return TextOf {[&rows, member](std::size_t r) { return (rows[r].*member).view(); }};
    };
    using R = engine::MemRecordRow;
    // The list order is the grid order: DB_RecColumn10 stands before DB_RecColumn9, and the colour
    // assignments below rely on indices 5 and 6 being Disposeplan and Errorshow.
    std::vector<ResultColumn> columns = {
        column("DB_RecColumn1", "Udept", QStringLiteral("部门"), 91, text(&R::Udept)),
        column("DB_RecColumn2", "Ucode", QStringLiteral("员工编号"), 88, text(&R::Ucode)),
        column("DB_RecColumn3", "Uname", QStringLiteral("姓名"), 83, text(&R::Uname)),
        column("DB_RecColumn4", "Checktime", QStringLiteral("考勤时间"), 143, text(&R::Checktime)),
        column("DB_RecColumn5", "Utypename", QStringLiteral("状态"), 71, text(&R::Utypename)),
        column("DB_RecColumn6", "Disposeplan", QStringLiteral("处理方法"), 97, text(&R::Disposeplan)),
        column("DB_RecColumn7", "Errorshow", QStringLiteral("错误描述"), 92, text(&R::Errorshow)),
        column("DB_RecColumn8", "Timename", QStringLiteral("对应时段"), 93, text(&R::Timename)),
        column("DB_RecColumn10", "WorkCode", QStringLiteral("工作码"), 93,
               [&rows](std::size_t r) -> QVariant { return rows[r].WorkCode; }),
        column("DB_RecColumn9", "Checked", QStringLiteral("审核"), 100,
               [&rows](std::size_t r) -> QVariant { return rows[r].Checked; }),
    };
    // Silver marks a punch whose handling has been proposed; while Disposeplan is empty the cell
    // is not coloured.
    columns[5].background = [&rows](std::size_t r) {
        return rows[r].Disposeplan.view().empty() ? QColor() : kSilver;
    };
    // By the category code behind the text, so two categories given one text keep their colours.
    columns[6].background = [&rows](std::size_t r) {
        // A category not listed falls out of the switch to an invalid colour, which the model does
        // not report.
        switch (rows[r].Category) {
        case engine::RecordCategory::Normal: return kAqua;
        case engine::RecordCategory::Duplicate: return kRed;
        case engine::RecordCategory::Invalid: return kLime;
        case engine::RecordCategory::WrongType: return kTooltip;
        case engine::RecordCategory::ByHand: return kYellow;
        }
        return QColor();
    };
    return columns;
}

std::vector<ResultColumn> periodColumns(const engine::WorkingTables& tables)
{
    // Each row is viewed through its PeriodFields part, so one set of member pointers serves every
    // row.
    const auto& rows = tables.MemUClass;
    using P = engine::PeriodFields;
    auto text = [&rows](auto member) {
        return TextOf {[&rows, member](std::size_t r) { return (static_cast<const P&>(rows[r]).*member).view(); }};
    };
    // Flags and numbers go into the QVariant with the member's own type, so a bool shows as
    // True/False and exports as 1/0 under the model's rules.
    auto value = [&rows](auto member) {
        return [&rows, member](std::size_t r) -> QVariant {
            return QVariant::fromValue(static_cast<const P&>(rows[r]).*member);
        };
    };
    std::vector<ResultColumn> columns = {
        column("DB_ClassColumn1", "Udept", QStringLiteral("部门"), 89, text(&P::Udept)),
        column("DB_ClassColumn2", "Uname", QStringLiteral("姓名"), 93, text(&P::Uname)),
        column("DB_ClassColumn3", "Ucode", QStringLiteral("员工编号"), 94, text(&P::Ucode)),
        column("DB_ClassColumn4", "UDate", QStringLiteral("日期"), 82, text(&P::UDate)),
        column("DB_ClassColumn5", "TimeName", QStringLiteral("对应时段"), 93, text(&P::TimeName)),
        column("DB_ClassColumn6", "OnTime", QStringLiteral("应上班时间"), 136, text(&P::OnTime)),
        column("DB_ClassColumn7", "OffTime", QStringLiteral("应下班时间"), 136, text(&P::OffTime)),
        column("DB_ClassColumn8", "AOntime", QStringLiteral("签到时间"), 136, text(&P::AOntime)),
        column("DB_ClassColumn9", "AOfftime", QStringLiteral("签退时间"), 136, text(&P::AOfftime)),
        column("DB_ClassColumn10", "TLate", QStringLiteral("迟到时间"), 94, text(&P::TLate)),
        column("DB_ClassColumn11", "TEarly", QStringLiteral("早退时间"), 95, text(&P::TEarly)),
        column("DB_ClassColumn12", "TAdd", QStringLiteral("加班时间"), 88, text(&P::TAdd)),
        column("DB_ClassColumn14", "IsNoIn", QStringLiteral("未签到"), 53, value(&P::IsNoIn)),
        column("DB_ClassColumn15", "IsNoOut", QStringLiteral("未签退"), 55, value(&P::IsNoOut)),
        column("DB_ClassColumn16", "IsNowork", QStringLiteral("旷工"), 46, value(&P::IsNowork)),
        column("DB_ClassColumn17", "Memo", QStringLiteral("例外情况"), 62, text(&P::Memo)),
        column("DB_ClassColumn18", "OnFlag", QStringLiteral("应签到"), 48, value(&P::OnFlag)),
        column("DB_ClassColumn19", "OffFlag", QStringLiteral("应签退"), 48, value(&P::OffFlag)),
        column("DB_ClassColumn20", "Workday", QStringLiteral("排定工作日"), 76, value(&P::Workday)),
        column("DB_ClassColumn21", "WorkLong", QStringLiteral("排定时长"), 62, value(&P::WorkLong)),
        column("DB_ClassColumn22", "IsFreeTime", QStringLiteral("浮动"), 51, value(&P::IsFreeTime)),
        column("DB_ClassColumn23", "IsOverTime", QStringLiteral("加班"), 51, value(&P::IsOverTime)),
    };
    // Columns 4 to 7 yellow and the actual punches aqua, where the cell holds a value.
    for (int c = 3; c <= 8; ++c) {
        // Indices 3 to 6 (UDate, TimeName, OnTime, OffTime) get yellow, and 7 and 8 (AOntime,
        // AOfftime) get aqua.
        const QColor colour = c <= 6 ? kYellow : kAqua;
        // The value getter is copied into the colour lambda, so the test converts the same value
        // the cell shows; an empty text, such as a missing punch, stays uncoloured.
        columns[static_cast<std::size_t>(c)].background = [get = columns[static_cast<std::size_t>(c)].value,
                                                           colour](std::size_t r) {
            return get(r).toString().isEmpty() ? QColor() : colour;
        };
    }
    return columns;
}

std::vector<ResultColumn> abnorColumns(const engine::WorkingTables& tables, const engine::CalcTexts& texts)
{
    const auto& rows = tables.MemAbnor.rows;
    using A = engine::MemAbnorRow;
    auto text = [&rows](auto member) {
        return TextOf {[&rows, member](std::size_t r) { return (rows[r].*member).view(); }};
    };
    std::vector<ResultColumn> columns = {
        column("DB_abnorColumn1", "Udept", QStringLiteral("部门"), 84, text(&A::Udept)),
        column("DB_abnorColumn2", "Uname", QStringLiteral("姓名"), 97, text(&A::Uname)),
        column("DB_abnorColumn3", "Ucode", QStringLiteral("员工编号"), 80, text(&A::Ucode)),
        column("DB_abnorColumn4", "Begintime", QStringLiteral("开始时间"), 145, text(&A::Begintime)),
        column("DB_abnorColumn5", "Endtime", QStringLiteral("结束时间"), 156, text(&A::Endtime)),
        column("DB_abnorColumn6", "Abnorshow", QStringLiteral("异常情况"), 97, text(&A::Abnorshow)),
        column("DB_abnorColumn7", "Timelong", QStringLiteral("时长"), 87, text(&A::Timelong)),
        column("DB_abnorColumn8", "Workday", QStringLiteral("排定工作日"), 86,
               [&rows](std::size_t r) -> QVariant { return rows[r].Workday; }),
    };
    // Free overtime aqua, going out light blue, leaves and business trips (named by their class)
    // lime: every kind keeps a colour whatever a leave class is called.
    const auto background = [&rows, &texts](std::size_t r) {
        const std::string_view kind = rows[r].Abnorshow.view();
        if (kind == texts.RecordAbnor1)
            return kAqua;
        if (kind == texts.RecordAbnor2)
            return kLightBlue;
        return kLime;
    };
    // All columns share one getter, so the whole row takes the colour of its kind. Any other text,
    // an empty one included, is lime.
    for (ResultColumn& c : columns)
        c.background = background;
    return columns;
}

std::vector<ResultColumn> statColumns(const engine::WorkingTables& tables)
{
    const engine::MemStatTable& memStat = tables.MemStat;
    const auto& rows = memStat.table.rows;
    using S = engine::MemStatRow;
    // Leave-class columns take their field name from this list at their own position
    // (fields[columns.size()]). The list's order must therefore match the order of the add calls
    // below.
    const std::vector<std::string> fields = memStat.FieldNames();
    const std::size_t leaves = memStat.leaveClassNames.size();
    std::vector<ResultColumn> columns;
    auto add = [&](const std::string& field, int width, std::function<QVariant(std::size_t)> get) {
        ResultColumn c;
        c.name = QStringLiteral("DB_CountColumn%1").arg(columns.size());
        c.field = QString::fromStdString(field);
        c.caption = c.field;
        c.width = width;
        c.value = std::move(get);
        columns.push_back(std::move(c));
    };
    auto text = [&rows](auto member) {
        return [&rows, member](std::size_t r) -> QVariant { return qtext((rows[r].*member).view()); };
    };
    auto number = [&rows](auto member) {
        return [&rows, member](std::size_t r) -> QVariant { return QVariant::fromValue(rows[r].*member); };
    };
    add("Lsh", 40, number(&S::Lsh));
    add("Udept", 80, text(&S::Udept));
    add("Ucode", 100, text(&S::Ucode));
    add("Uname", 100, text(&S::Uname));
    const std::pair<const char*, double S::*> figures[] = {
        {"Normal", &S::Normal},         {"Actual", &S::Actual},       {"Latetime", &S::Latetime},
        {"Earlytime", &S::Earlytime},   {"Absenttime", &S::Absenttime}, {"Overtime", &S::Overtime},
        {"WOvertime", &S::WOvertime},   {"HOvertime", &S::HOvertime}, {"FOvertime", &S::FOvertime},
        {"Freeovertime", &S::Freeovertime}};
    for (const auto& [field, member] : figures)
        add(field, 64, number(member));
    add("Noin", 64, number(&S::Noin));
    add("Noout", 64, number(&S::Noout));
    add("Awaytime", 64, number(&S::Awaytime));
    add("Busyleave", 64, number(&S::Busyleave));
    add("Leave", 64, number(&S::Leave));
    // After fixed columns 0 to 18 come the leave classes. With two classes they take positions 19
    // and 20, which moves Worktime and Attrate to 21 and 22.
    for (std::size_t i = 0; i < leaves; ++i)
        add(fields[columns.size()], 64, [&rows, i](std::size_t r) -> QVariant {
            // A row with fewer LeaveClasses entries than there are classes shows 0 for the missing
            // ones.
            return i < rows[r].LeaveClasses.size() ? rows[r].LeaveClasses[i] : 0.0;
        });
    add("Worktime", 64, number(&S::Worktime));
    add("Attrate", 64, number(&S::Attrate));
    return columns;
}

int statCaptionKey(int column, int columnCount)
{
    // With two leave classes there are 23 columns. Column 22 gives 20, column 21 gives 19, columns
    // 19 and 20 give 0 because they are above 18, Lsh at 0 gives 0, and column 5 gives 5.
    if (column == columnCount - 1)
        return 20;
    if (column == columnCount - 2)
        return 19;
    return column >= 1 && column <= 18 ? column : 0;
}

} // namespace kelvork::check
