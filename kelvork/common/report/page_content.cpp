/*
 * Builds one page's drawing list and paints it. ContentBuilder takes the layout's geometry and the
 * bands of one page. It emits the page header and footer texts, then each band's fills, texts and
 * rules. Vertical column lines are collected per run of consecutive table rows and emitted when
 * the run ends. paintPageContent draws the list in layers, so fills never hide rules or text.
 */
#include "page_content.h"

#include "report_values.h"

#include <QPainter>

namespace kelvork::report {

namespace {

const QColor kCaptionFill(0xE4, 0xE8, 0xEE);
const QColor kGroupFill(0xF2, 0xF4, 0xF7);
const QColor kGridColor(0x9A, 0xA0, 0xA8);
const QColor kFoundFill(0xFF, 0xE0, 0x66);
constexpr double kThinRule = 4;   // 0.4 pt
constexpr double kStrongRule = 9; // 0.9 pt

class ContentBuilder {
public:
    ContentBuilder(const ReportLayout& layout, const ReportDefinition& def, const RowSource& rows, int page)
        : layout_(layout)
        , def_(def)
        , rows_(rows)
        , g_(layout.geometry())
        , page_(page)
    {
    }

    PageContent build()
    {
        // The header occupies the strip from the body's top to where the table content starts. The
        // footer occupies the strip from the content's bottom to the body's bottom.
        pageTexts(layout_.pageHeader(), g_.body.top(), g_.contentTop - g_.body.top(), true);
        pageTexts(layout_.pageFooter(), g_.contentBottom, g_.body.bottom() - g_.contentBottom, false);
        for (const Band& band : layout_.bands(page_))
            addBand(band);
        // A run of rows still open after the page's last band gets its column lines here; without
        // this call the page's last rows would have none.
        flushColumnRules();
        return std::move(out_);
    }

private:
    // The page is counted from 0 but printed from 1: on page_ 0 of a 3-page report,
    // "[Page]/[Pages]" becomes "1/3".
    QString withPageNumbers(QString text) const
    {
        return text.replace(QStringLiteral("[Pages]"), QString::number(layout_.pageCount()))
            .replace(QStringLiteral("[Page]"), QString::number(page_ + 1));
    }

    void pageTexts(const PageText& t, double top, double height, bool ruleBelow)
    {
        // A strip of no height or with all three texts empty adds nothing, not even its rule.
        if (height <= 0 || (t.left.isEmpty() && t.centre.isEmpty() && t.right.isEmpty()))
            return;
        const QRectF rect(g_.body.left(), top, g_.body.width(), height);
        const std::pair<const QString*, Qt::Alignment> parts[] = {
            {&t.left, Qt::AlignLeft}, {&t.centre, Qt::AlignHCenter}, {&t.right, Qt::AlignRight}};
        for (const auto& [text, alignment] : parts)
            if (!text->isEmpty()) {
                // All three parts share the full strip and differ only by alignment. Each is
                // fitted to a third of its width, so they do not run into each other.
                const QString expanded = withPageNumbers(*text);
                out_.texts.push_back(
                    {rect, expanded, fitCellText(expanded, g_.pageText, rect.width() / 3), alignment});
            }
        // The rule sits 15% of the strip's height inside it: for a 40-unit header, 6 units above
        // its bottom; for the footer, 6 units below its top.
        const double y = ruleBelow ? rect.bottom() - height * 0.15 : rect.top() + height * 0.15;
        out_.rules.push_back({QLineF(g_.body.left(), y, g_.body.right(), y), kThinRule});
    }

    QRectF cell(size_t field, const Band& band) const
    {
        // The cell is inset by the padding on both sides of the column and is as tall as the band.
        return QRectF(g_.columnLeft[field] + g_.padding, band.top, g_.columnWidth[field] - 2 * g_.padding,
                      band.height);
    }

    void text(const QRectF& rect, const QString& text, const FittedText& fit, Qt::Alignment alignment)
    {
        // Empty values add no item, so blank cells cost nothing to paint or search.
        if (!text.isEmpty())
            out_.texts.push_back({rect, text, fit, alignment});
    }

    // The line under a row; the column lines are drawn once per run of rows (flushColumnRules).
    void rowRules(const Band& band, double bottomWidth)
    {
        // The bottom line spans the table only, not the whole body width, and the band extends the
        // open run of rows.
        const double bottom = band.top + band.height;
        out_.rules.push_back(
            {QLineF(g_.body.left(), bottom, g_.body.left() + tableWidth(), bottom), bottomWidth});
        if (runTop_ < 0)
            runTop_ = band.top;
        runBottom_ = bottom;
    }

    void flushColumnRules()
    {
        if (runTop_ < 0)
            return;
        // A line is drawn at every column's left edge plus one at the table's right edge, from the
        // run's top to its bottom. The run is then closed.
        for (double x : g_.columnLeft)
            out_.rules.push_back({QLineF(x, runTop_, x, runBottom_), kThinRule});
        const double right = g_.body.left() + tableWidth();
        out_.rules.push_back({QLineF(right, runTop_, right, runBottom_), kThinRule});
        runTop_ = -1;
    }

    void summaryCells(const Band& band, const SummaryLine& line)
    {
        // The caption spans the leading columns that show no summary.
        const size_t cellCount = size_t(line.cells.size());
        // firstSummary counts the leading empty cells. For cells {"", "", "12.5", "3"} it is 2, so
        // a caption spans columns 0 and 1 and the summaries fill columns 2 and 3.
        size_t firstSummary = 0;
        while (firstSummary < cellCount && line.cells[qsizetype(firstSummary)].isEmpty())
            ++firstSummary;
        // The caption takes at least the first column. If that column has its own summary, the
        // caption is drawn there and the summary is skipped.
        if (!line.caption.isEmpty()) {
            const size_t span = std::max<size_t>(firstSummary, 1);
            const double right = g_.columnLeft[span - 1] + g_.columnWidth[span - 1];
            const QRectF rect(g_.columnLeft[0] + g_.padding, band.top,
                              right - g_.columnLeft[0] - 2 * g_.padding, band.height);
            text(rect, line.caption, fitCellText(line.caption, g_.tableBold, rect.width()), Qt::AlignLeft);
            if (firstSummary == 0)
                firstSummary = 1; // a caption wins over the first column's summary
        }
        for (size_t f = firstSummary; f < cellCount; ++f) {
            const QRectF rect = cell(f, band);
            const QString& value = line.cells[qsizetype(f)];
            text(rect, value, fitCellText(value, g_.tableBold, rect.width()), def_.fields[f].alignment);
        }
    }

    void addBand(const Band& band)
    {
        const QRectF full(g_.body.left(), band.top, g_.body.width(), band.height);
        // These bands sit outside the table grid, so the open run is closed first. Otherwise
        // column lines would run through the title or a group header.
        if (band.kind == Band::Title || band.kind == Band::Subtitle || band.kind == Band::GroupHeader)
            flushColumnRules();
        switch (band.kind) {
        case Band::Title:
            text(full, layout_.title(), fitCaptionText(layout_.title(), g_.title, full.width()),
                 Qt::AlignHCenter);
            break;
        case Band::Subtitle: {
            const QString& s = layout_.subtitles()[band.index];
            text(full, s, fitCellText(s, g_.subtitle, full.width()), Qt::AlignHCenter);
            break;
        }
        case Band::Captions:
            // The caption row gets a shaded fill and strong rules above and below. Its captions
            // are centred whatever the field's alignment.
            out_.fills.push_back({QRectF(g_.body.left(), band.top, tableWidth(), band.height), kCaptionFill});
            out_.rules.push_back(
                {QLineF(g_.body.left(), band.top, g_.body.left() + tableWidth(), band.top), kStrongRule});
            for (size_t f = 0; f < def_.fields.size(); ++f) {
                const QRectF rect = cell(f, band);
                const QString& caption = layout_.captions()[int(f)];
                text(rect, caption, fitCaptionText(caption, g_.tableBold, rect.width()), Qt::AlignHCenter);
            }
            rowRules(band, kStrongRule);
            break;
        case Band::GroupHeader: {
            // The group header is shaded across the table. It is closed by its own side and bottom
            // lines because it breaks the run of column lines.
            const QRectF area(g_.body.left(), band.top, tableWidth(), band.height);
            out_.fills.push_back({area, kGroupFill});
            const QString& header = layout_.groupHeader(band.index);
            const QRectF rect = area.adjusted(g_.padding, 0, -g_.padding, 0);
            text(rect, header, fitCellText(header, g_.tableBold, rect.width()), Qt::AlignLeft);
            out_.rules.push_back({QLineF(area.bottomLeft(), area.bottomRight()), kThinRule});
            out_.rules.push_back({QLineF(area.topLeft(), area.bottomLeft()), kThinRule});
            out_.rules.push_back({QLineF(area.topRight(), area.bottomRight()), kThinRule});
            break;
        }
        case Band::Detail:
            for (size_t f = 0; f < def_.fields.size(); ++f) {
                const int column = layout_.fieldColumns()[f];
                // A field whose column index is negative reads no value, and its cell stays blank.
                if (column < 0)
                    continue;
                const QString value = fieldText(def_.fields[f], rows_.value(band.index, column));
                const QRectF rect = cell(f, band);
                text(rect, value, fitCellText(value, g_.table, rect.width()), def_.fields[f].alignment);
            }
            rowRules(band, kThinRule);
            break;
        case Band::GroupFooter:
            summaryCells(band, layout_.groupFooter(band.index));
            rowRules(band, kThinRule);
            break;
        case Band::Total:
            // The total line is set off by strong rules above and below, unlike a group footer's
            // thin one.
            out_.rules.push_back(
                {QLineF(g_.body.left(), band.top, g_.body.left() + tableWidth(), band.top), kStrongRule});
            summaryCells(band, layout_.total());
            rowRules(band, kStrongRule);
            break;
        }
    }

    double tableWidth() const
    {
        // This is measured from the body's left edge to the right edge of the last column. With no
        // columns the whole body width is used.
        return g_.columnLeft.empty() ? g_.body.width()
                                     : g_.columnLeft.back() + g_.columnWidth.back() - g_.body.left();
    }

    const ReportLayout& layout_;
    const ReportDefinition& def_;
    const RowSource& rows_;
    const PageGeometry& g_;
    int page_;
    PageContent out_;
    double runTop_ = -1; // top of the rows whose column lines are not drawn yet
    double runBottom_ = 0;
};

} // namespace

PageContent buildPageContent(const ReportLayout& layout, const ReportDefinition& definition,
                             const RowSource& rows, int page)
{
    return ContentBuilder(layout, definition, rows, page).build();
}

void paintPageContent(QPainter& painter, const PageContent& content, const QString& highlight)
{
    // The painter's pen and state are saved and restored, so the caller's painter is unchanged
    // afterwards.
    painter.save();
    painter.setPen(Qt::NoPen);
    for (const PageFill& fill : content.fills)
        painter.fillRect(fill.rect, fill.color);
    // Found marks are painted after the fills, so they show over shaded rows. They test the full
    // text, not its fitted form.
    if (!highlight.isEmpty())
        for (const PageTextItem& item : content.texts)
            if (item.text.contains(highlight, Qt::CaseInsensitive))
                painter.fillRect(item.rect, kFoundFill);
    for (const PageRule& rule : content.rules) {
        painter.setPen(QPen(kGridColor, rule.width));
        painter.drawLine(rule.line);
    }
    painter.setPen(Qt::black);
    // Texts are drawn last and in black, on top of the fills, marks and rules.
    for (const PageTextItem& item : content.texts)
        drawFittedText(painter, item.rect, item.text, item.fit, item.alignment);
    painter.restore();
}

} // namespace kelvork::report
