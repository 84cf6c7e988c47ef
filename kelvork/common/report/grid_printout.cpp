/*
 * Turns a table view into a report description. The constructor walks the header in screen order,
 * keeps each shown column as a field named after its model index, sums their widths to choose the
 * paper and wraps the model as the row source. The title is kept aside, and variables() serves it
 * ahead of the screen's own lookup.
 */
#include "grid_printout.h"

#include <QHeaderView>
#include <QTableView>

#include "texts.h"

#include <utility>

namespace kelvork::report {

QPageLayout::Orientation listPrintoutOrientation(int visibleWidth)
{
    // For example, 800 leaves 75 past 725, so landscape; 1100 leaves 375, so portrait; 200 is
    // itself at most 290, so landscape as well.
    return visibleWidth % 725 <= 290 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QString listPrintoutTitle(const QString& company, ListPrintout which)
{
    QString title;
    switch (which) {
    case ListPrintout::Records:
        title = texts::lookup(QStringLiteral("ReportSource"), QStringLiteral("ARecordTitle"),
                              QStringLiteral("考勤记录异常情况"));
        break;
    case ListPrintout::Periods:
        title = texts::lookup(QStringLiteral("ReportSource"), QStringLiteral("ASchedule"),
                              QStringLiteral("班次异常情况"));
        break;
    case ListPrintout::OtherAbnormal:
        title = texts::lookup(QStringLiteral("ReportSource"), QStringLiteral("AOther"),
                              QStringLiteral("其他异常情况"));
        break;
    case ListPrintout::Totals:
        title = texts::lookup(QStringLiteral("ReportSource"), QStringLiteral("ACount"),
                              QStringLiteral("考勤统计"));
        break;
    }
    return company + QLatin1Char(' ') + title;
}

GridPrintout::GridPrintout(const QTableView& grid, const QString& title)
{
    QAbstractItemModel* model = grid.model();
    const QHeaderView* header = grid.horizontalHeader();
    const int columns = model ? model->columnCount() : 0;
    // Columns are named by their model index: captions may repeat or be empty.
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << QStringLiteral("C%1").arg(c);
    // Visual positions are walked and mapped to logical columns, so the printout follows the order
    // the operator dragged the columns into. The names list stays indexed by logical column.
    for (int visual = 0; visual < columns; ++visual) {
        const int c = header->logicalIndex(visual);
        if (c < 0 || grid.isColumnHidden(c) || grid.columnWidth(c) <= 0)
            continue;
        Field field {.column = names[c],
                     .caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                     .width = double(grid.columnWidth(c))};
        // Alignment is read from the first row only and masked to its horizontal part. With no
        // rows the field keeps its default.
        const QVariant alignment =
            model->rowCount() > 0 ? model->index(0, c).data(Qt::TextAlignmentRole) : QVariant();
        if (alignment.isValid())
            field.alignment = Qt::Alignment(alignment.toInt()) & Qt::AlignHorizontal_Mask;
        definition_.fields.push_back(field);
        visibleWidth_ += grid.columnWidth(c);
    }
    // The title goes in as a variable's value, which is never expanded again: a company named
    // "[Acme]" keeps its brackets.
    title_ = title;
    definition_.title = QStringLiteral("[ListPrintoutTitle]");
    definition_.orientation = listPrintoutOrientation(visibleWidth_);
    // Without a model there are no fields, and the row source answers every cell with an empty
    // value.
    if (model)
        rows_ = std::make_unique<ModelRowSource>(*model, names);
    else
        rows_ = std::make_unique<FunctionRowSource>(names, 0, [](int, int) { return QVariant(); });
}

VariableLookup GridPrintout::variables(VariableLookup screen) const
{
    // The title is captured by value and matched without regard to case, so [listprintouttitle]
    // finds it too. Without a screen lookup, every other name gets no answer.
    return [title = title_, screen = std::move(screen)](const QString& name) -> std::optional<QString> {
        if (name.compare(QLatin1String("ListPrintoutTitle"), Qt::CaseInsensitive) == 0)
            return title;
        return screen ? screen(name) : std::nullopt;
    };
}

} // namespace kelvork::report
