#pragma once
// A report described as data: which columns of the rows it prints, how the rows are grouped, which
// figures are summed per group and in total, and the texts around them. Every printout of the
// program is such a description handed to ReportDocument; nothing is drawn by hand per report.
//
//   ReportDefinition def;
//   def.title = "[Cell100]";                       // texts in [ ] are variables, see below
//   def.subtitles = {"[Cell2]"};
//   def.orientation = QPageLayout::Landscape;
//   def.grouping = Grouping{.keyColumn = "Udept", .headerColumns = {"Udept"},
//                           .footerCaption = "[Cell120]"};
//   def.fields = {{.column = "Uname", .caption = "[Cell101]", .width = 80},
//                 {.column = "Latetime", .caption = "[Cell106]", .width = 50,
//                  .alignment = Qt::AlignRight, .decimals = 2, .summary = Summary::Sum}};
//   def.totalCaption = "[Cell121]";
//   def.pageFooter = standardPageFooter("[Cell1]");
//
// Texts (title, subtitles, captions, group and page texts) are templates: "[Name]" is replaced by
// the value of the variable Name. The report's own variables come first: [Page] and [Pages] (page
// number and page count, page header and footer only), [Date] and [Time] (when the report was made,
// yyyy-MM-dd and HH:mm:ss), [Count] (rows of the group, or of the report in the total line). Every
// other name is asked of the screen's VariableLookup (report_variables.h); a name nobody knows
// becomes empty text. Only letters, digits and '_' form a name: any other bracketed text stays.

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace kelvork::report {

// What a field's group footer and the total line show below its column.
enum class Summary {
    None,
    Sum,     // sum of the values read as numbers (text that is not a number counts 0)
    Average, // that sum divided by the number of rows, rounded to the field's decimals
    Count,   // the number of rows
};

// How numbers, sums and averages are rounded to a field's decimals.
enum class Rounding {
    HalfAwayFromZero, // 0.5 -> 1, 1.5 -> 2
    HalfToEven,       // 0.5 -> 0, 1.5 -> 2: as the calculation rounds its figures
};

// One printed column.
struct Field {
    QString column {};  // the row source's column (case-insensitive)
    QString caption {}; // template; a caption wider than its column wraps, a word too wide shrinks
    double width = 1;   // share of the printable width, relative to the other fields
    Qt::Alignment alignment = Qt::AlignLeft;
    int decimals = -1; // numbers with this many decimals; -1: the shortest exact form (5.5, 16)
    Rounding rounding = Rounding::HalfAwayFromZero; // to `decimals`, for values, sums and averages
    QString suffix {}; // after every non-empty value and after its sums and averages ("%")
    Summary summary = Summary::None;
    // Turns a value into its text instead of the rules above (decimals and suffix then unused for
    // values; summaries still use them).
    std::function<QString(const QVariant&)> format {};
};

// Consecutive rows with the same value in keyColumn form a group (the caller sorts the rows).
struct Grouping {
    QString keyColumn {};
    QStringList headerColumns {}; // values of the group's first row, shown in the group header
    QString headerCaption {};     // template before those values
    QString footerCaption {};     // template at the left of the group footer, e.g. "小计" or "[Count]"
    bool footer = true;           // false: no footer line (no summaries per group)
};

// Three texts across the top or the bottom of every page, each a template.
struct PageText {
    QString left {};
    QString centre {};
    QString right {};
};

// The page footer most reports use: `left` (often the operator), the page number "第 n 页 / 共 m 页"
// and the date and time of printing, the two latter texts from the language file.
PageText standardPageFooter(const QString& left = {});

struct ReportDefinition {
    QString title;         // first page, large and centred
    QStringList subtitles; // first page, one line each under the title
    QPageSize::PageSizeId pageSize = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double fontSize = 9; // points, of the table; titles and page texts scale from it
    std::vector<Field> fields;
    std::optional<Grouping> grouping;
    // Template of the total line after the last row; the line is printed when this is not empty or
    // when a field has a summary.
    QString totalCaption;
    PageText pageHeader;
    PageText pageFooter = standardPageFooter();
};

} // namespace kelvork::report
