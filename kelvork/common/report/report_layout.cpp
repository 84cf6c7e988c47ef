/*
 * Lays a report definition out over its rows into pages of bands, in a single pass. makeGeometry
 * fixes the sheet, margins, fonts and column positions. The constructor then expands every
 * template text and measures each band by fitting its text to its width. It feeds the bands in row
 * order to a PageFiller, which opens a new page with fresh captions when the next band would cross
 * the content bottom. Two Accumulators sum numeric fields per group and overall; they become
 * summary lines when a group closes and after the last row.
 */
#include "report_layout.h"

#include "fitted_text.h"
#include "report_fonts.h"
#include "report_values.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace kelvork::report {

namespace {

// 720 units over 25.4 mm is about 28.35 units per millimetre, so the 12 mm margin is about 340
// units.
constexpr double kUnitsPerMm = kUnitsPerInch / 25.4;
constexpr double kMargin = 12 * kUnitsPerMm;
constexpr double kUnitsPerPoint = kUnitsPerInch / 72;

PageGeometry makeGeometry(const ReportDefinition& def)
{
    PageGeometry g;
    // Page sizes come in points and become layout units at ten units per point.
    const QSizeF points = QPageSize(def.pageSize).size(QPageSize::Point);
    QSizeF size(points.width() * kUnitsPerPoint, points.height() * kUnitsPerPoint);
    // QPageSize gives the portrait size, so landscape swaps width and height.
    if (def.orientation == QPageLayout::Landscape)
        size.transpose();
    g.page = QRectF(QPointF(0, 0), size);
    g.body = g.page.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // A 9-point table font gives 90 units; anything below 10 units (1 point) is raised to 10.
    const int px = std::max(10, int(std::lround(def.fontSize * kUnitsPerPoint)));
    g.table = reportFont(px);
    g.tableBold = reportFont(px, true);
    g.title = reportFont(int(px * 1.8), true);
    g.subtitle = reportFont(int(px * 1.05));
    g.pageText = reportFont(int(px * 0.85));
    g.padding = px * 0.35;

    // Columns share the body width in proportion to their widths, negatives counting as zero:
    // widths 1, 2, 1 on a 1000-unit body give 250, 500 and 250. If no field has a positive width,
    // all columns get equal widths.
    double shares = 0;
    for (const Field& f : def.fields)
        shares += std::max(0.0, f.width);
    double x = g.body.left();
    for (const Field& f : def.fields) {
        const double w = shares > 0 ? g.body.width() * std::max(0.0, f.width) / shares
                                    : g.body.width() / double(def.fields.size());
        g.columnLeft.push_back(x);
        g.columnWidth.push_back(w);
        x += w;
    }
    // Room for the page footer is always kept; room for the header is kept only when some part of
    // it has text.
    const double pageTextHeight = QFontMetricsF(g.pageText).height() * 1.6;
    const bool hasHeader =
        !(def.pageHeader.left.isEmpty() && def.pageHeader.centre.isEmpty() && def.pageHeader.right.isEmpty());
    g.contentTop = g.body.top() + (hasHeader ? pageTextHeight : 0);
    g.contentBottom = g.body.bottom() - pageTextHeight;
    return g;
}

// The report's own variables, then the screen's. [Page] and [Pages] stay in the text for painting.
VariableLookup withOwnVariables(const VariableLookup& screen, const QDateTime& madeAt, int count = -1)
{
    // The lookup keeps a reference to `screen`, so it must not be used after that function object
    // is gone; here it lives only inside the constructor.
    return [&screen, madeAt, count](const QString& name) -> std::optional<QString> {
        // These names are answered before the screen's lookup, so a screen cannot replace them;
        // Page and Pages stay as markers to be filled in when painting.
        if (name.compare(u"Page", Qt::CaseInsensitive) == 0)
            return QStringLiteral("[Page]");
        if (name.compare(u"Pages", Qt::CaseInsensitive) == 0)
            return QStringLiteral("[Pages]");
        if (name.compare(u"Date", Qt::CaseInsensitive) == 0)
            return madeAt.toString(QStringLiteral("yyyy-MM-dd"));
        if (name.compare(u"Time", Qt::CaseInsensitive) == 0)
            return madeAt.toString(QStringLiteral("HH:mm:ss"));
        // Count exists only in lookups made with a row count, which are used for footer and total
        // captions.
        if (count >= 0 && name.compare(u"Count", Qt::CaseInsensitive) == 0)
            return QString::number(count);
        // An empty screen lookup leaves any other name unresolved.
        return screen ? screen(name) : std::nullopt;
    };
}

// Sums of every field over a run of rows.
struct Accumulator {
    // One sum per field; `add` does not check the index, so sums must be sized to the field count.
    std::vector<double> sums;
    // Rows counted in the run, used for Average and Count.
    int rows = 0;
    void add(int field, double value) { sums[field] += value; }
    SummaryLine line(const ReportDefinition& def, const QString& caption) const
    {
        SummaryLine out {caption, {}};
        for (size_t f = 0; f < def.fields.size(); ++f)
            out.cells << summaryText(def.fields[f], sums[f], rows);
        return out;
    }
};

// Places bands on pages, starting a new page (with the column captions again) when one is full.
class PageFiller {
public:
    // The filler keeps references to the page list and the geometry, so both must outlive it.
    PageFiller(std::vector<std::vector<Band>>& pages, const PageGeometry& g, double captionsHeight)
        : pages_(pages)
        , g_(g)
        , captionsHeight_(captionsHeight)
    {
    }

    void startPage()
    {
        pages_.emplace_back();
        y_ = g_.contentTop;
        bodyStarts_ = true;
    }
    void placeCaptions()
    {
        put(Band::Captions, 0, captionsHeight_);
        bodyStarts_ = true;
    }
    // Whether `height` more fits on the current page.
    bool fits(double height) const { return y_ + height <= g_.contentBottom + 0.01; }
    // Right after startPage or placeCaptions this is false, so a band taller than a whole page is
    // placed anyway instead of opening empty pages without end.
    bool pageHasRows() const { return !bodyStarts_; }
    // No fit check is made here; callers decide beforehand whether to start a new page.
    void put(Band::Kind kind, int index, double height)
    {
        pages_.back().push_back(Band {kind, index, y_, height});
        y_ += height;
        bodyStarts_ = false;
    }

private:
    std::vector<std::vector<Band>>& pages_;
    const PageGeometry& g_;
    double captionsHeight_;
    double y_ = 0;
    bool bodyStarts_ = true; // nothing but titles and captions on the page yet
};

} // namespace

double rowHeightFor(const QFont& font, int lines)
{
    // The text's height plus 0.45 of one line's height as padding above and below.
    return linesHeight(font, lines) + QFontMetricsF(font).height() * 0.45;
}

ReportLayout::ReportLayout(const ReportDefinition& def, const RowSource& rows,
                           const VariableLookup& variables, const QDateTime& madeAt)
    : geometry_(makeGeometry(def))
{
    // This lookup has no Count, since no run of rows is known yet.
    const VariableLookup lookup = withOwnVariables(variables, madeAt);
    const PageGeometry& g = geometry_;
    title_ = expandTemplate(def.title, lookup);
    for (const QString& s : def.subtitles)
        subtitles_ << expandTemplate(s, lookup);
    pageHeader_ = {expandTemplate(def.pageHeader.left, lookup), expandTemplate(def.pageHeader.centre, lookup),
                   expandTemplate(def.pageHeader.right, lookup)};
    pageFooter_ = {expandTemplate(def.pageFooter.left, lookup), expandTemplate(def.pageFooter.centre, lookup),
                   expandTemplate(def.pageFooter.right, lookup)};

    const size_t fieldCount = def.fields.size();
    int captionLines = 1;
    for (size_t f = 0; f < fieldCount; ++f) {
        captions_ << expandTemplate(def.fields[f].caption, lookup);
        const FittedText fit =
            fitCaptionText(captions_.back(), g.tableBold, g.columnWidth[f] - 2 * g.padding);
        // The captions band is as tall as the caption that needs the most lines.
        captionLines = std::max(captionLines, fit.lines);
        const int column = rows.columnIndex(def.fields[f].column);
        fieldColumns_.push_back(column);
        // A field with no column name prints empty cells without being reported as unknown.
        if (column < 0 && !def.fields[f].column.isEmpty())
            unknownColumns_ << def.fields[f].column;
    }
    captionsHeight_ = rowHeightFor(g.tableBold, captionLines);

    // Every band is as tall as its texts need: a title or header too wide for the page wraps.
    const double titleHeight =
        QFontMetricsF(g.title).height() * (fitCaptionText(title_, g.title, g.body.width()).lines + 0.5);
    // Computed once for the common one-line row, saving a fit per row.
    const double singleRow = rowHeightFor(g.table, 1);
    // A group header spans from the body's left edge to the last column's right edge.
    const double tableWidth =
        g.columnLeft.empty() ? g.body.width() : g.columnLeft.back() + g.columnWidth.back() - g.body.left();
    auto groupHeaderHeight = [&](int group) {
        const int lines = fitCellText(groupHeaders_[group], g.tableBold, tableWidth - 2 * g.padding).lines;
        // Group headers get 15% extra height.
        return rowHeightFor(g.tableBold, lines) * 1.15;
    };
    auto summaryHeight = [&](const SummaryLine& line) {
        // The caption is fitted to the first column's width without padding, and each cell to its
        // column less padding; the tallest decides the height.
        int lines =
            fitCellText(line.caption, g.tableBold, g.columnWidth.empty() ? g.body.width() : g.columnWidth[0])
                .lines;
        for (size_t f = 0; f < fieldCount; ++f)
            lines = std::max(
                lines,
                fitCellText(line.cells[qsizetype(f)], g.tableBold, g.columnWidth[f] - 2 * g.padding).lines);
        return rowHeightFor(g.tableBold, lines);
    };

    const Grouping* grouping = def.grouping ? &*def.grouping : nullptr;
    // If the key column is missing, every key is the same empty QVariant, so all rows form one
    // group.
    const int keyColumn = grouping ? rows.columnIndex(grouping->keyColumn) : -1;
    if (grouping && keyColumn < 0)
        unknownColumns_ << grouping->keyColumn;
    std::vector<int> headerColumns;
    if (grouping)
        for (const QString& name : grouping->headerColumns) {
            headerColumns.push_back(rows.columnIndex(name));
            if (headerColumns.back() < 0)
                unknownColumns_ << name;
        }
    const QString groupCaption = grouping ? expandTemplate(grouping->headerCaption, lookup) : QString();

    // Only Sum and Average fields with a known column are added up; Count needs just the row
    // count. Any summary kind, even Count or one on an unknown column, makes the total band
    // appear.
    std::vector<bool> summed(fieldCount);
    bool anySummary = false;
    for (size_t f = 0; f < fieldCount; ++f) {
        summed[f] = fieldColumns_[f] >= 0 &&
            (def.fields[f].summary == Summary::Sum || def.fields[f].summary == Summary::Average);
        anySummary = anySummary || def.fields[f].summary != Summary::None;
    }

    PageFiller filler(pages_, g, captionsHeight_);
    // The first page holds the title, the subtitles and then the captions.
    filler.startPage();
    filler.put(Band::Title, 0, titleHeight);
    for (int s = 0; s < subtitles_.size(); ++s)
        filler.put(Band::Subtitle, s,
                   QFontMetricsF(g.subtitle).height() *
                       (fitCellText(subtitles_[s], g.subtitle, g.body.width()).lines + 0.3));
    filler.placeCaptions();

    Accumulator group {std::vector<double>(fieldCount), 0};
    Accumulator total {std::vector<double>(fieldCount), 0};
    int currentGroup = -1;
    QVariant currentKey;

    // A band that does not fit starts a new page; a row of a group carries its group header over.
    auto place = [&](Band::Kind kind, int index, double height) {
        // A detail row or group footer moved to a new page gets its group's header repeated below
        // the captions. A group header brings its own, and the total is placed after currentGroup
        // has been reset.
        if (!filler.fits(height) && filler.pageHasRows()) {
            filler.startPage();
            filler.placeCaptions();
            if (currentGroup >= 0 && kind != Band::GroupHeader && kind != Band::Total)
                filler.put(Band::GroupHeader, currentGroup, groupHeaderHeight(currentGroup));
        }
        filler.put(kind, index, height);
    };
    auto closeGroup = [&] {
        if (currentGroup < 0)
            return;
        // A footer line is built for every group even when the footer band is not shown, so
        // groupFooters_ stays indexed by group like groupHeaders_.
        groupFooters_.push_back(group.line(
            def, expandTemplate(grouping->footerCaption, withOwnVariables(variables, madeAt, group.rows))));
        if (grouping->footer)
            place(Band::GroupFooter, currentGroup, summaryHeight(groupFooters_.back()));
        // Sums and the row count are cleared for the next group.
        group.sums.assign(fieldCount, 0.0);
        group.rows = 0;
    };

    const int rowCount = rows.rowCount();
    for (int r = 0; r < rowCount; ++r) {
        bool startsGroup = false;
        if (grouping) {
            const QVariant key = keyColumn >= 0 ? rows.value(r, keyColumn) : QVariant();
            // The first row always opens a group; later rows open one whenever the key changes.
            // Rows must therefore be sorted by key, or equal keys that are not next to each other
            // form separate groups.
            startsGroup = currentGroup < 0 || key != currentKey;
            if (startsGroup) {
                closeGroup();
                currentKey = key;
            }
        }
        int lines = 1;
        for (size_t f = 0; f < fieldCount; ++f) {
            const int column = fieldColumns_[f];
            if (column < 0)
                continue;
            const QVariant value = rows.value(r, column);
            // Summed fields go through numericValue, so text that does not read as a number adds
            // 0.
            if (summed[f]) {
                const double number = numericValue(value);
                group.add(int(f), number);
                total.add(int(f), number);
            }
            const QString text = fieldText(def.fields[f], value);
            if (!text.isEmpty())
                lines = std::max(lines, fitCellText(text, g.table, g.columnWidth[f] - 2 * g.padding).lines);
        }
        // The row height comes from the cell needing the most lines.
        const double height = lines == 1 ? singleRow : rowHeightFor(g.table, lines);
        if (startsGroup) {
            // The header text is the caption followed by the header columns' values, two spaces
            // apart: caption "Dept" and value "Sales" give "Dept  Sales".
            QStringList parts;
            if (!groupCaption.isEmpty())
                parts << groupCaption;
            for (int column : headerColumns)
                if (column >= 0)
                    parts << rows.value(r, column).toString();
            groupHeaders_ << parts.join(QStringLiteral("  "));
            currentGroup = int(groupHeaders_.size()) - 1;
            // A group header never stands alone at the foot of a page.
            const double headerHeight = groupHeaderHeight(currentGroup);
            // The header is placed only if the group's first row fits with it; otherwise both move
            // to a new page.
            if (!filler.fits(headerHeight + height) && filler.pageHasRows()) {
                filler.startPage();
                filler.placeCaptions();
            }
            filler.put(Band::GroupHeader, currentGroup, headerHeight);
        }
        ++group.rows;
        ++total.rows;
        place(Band::Detail, r, height);
    }
    // The last group is closed after the loop. Resetting currentGroup then keeps a total that
    // moves to a new page from getting a group header.
    closeGroup();
    currentGroup = -1;
    total_ =
        total.line(def, expandTemplate(def.totalCaption, withOwnVariables(variables, madeAt, total.rows)));
    // The total band appears only when some field has a summary or the definition gives a total
    // caption, and it is 20% taller than its text needs.
    if (anySummary || !def.totalCaption.isEmpty())
        place(Band::Total, 0, summaryHeight(total_) * 1.2);
}

} // namespace kelvork::report
