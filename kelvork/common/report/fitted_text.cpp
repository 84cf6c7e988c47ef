/*
 * Measures and draws text in report columns, so what fitCellText or fitCaptionText decides is
 * exactly what drawFittedText later paints. Each fit returns a FittedText holding the font to use
 * and the line count. A single line also carries its measured width when known; a caption carries
 * its text with chosen line separators. Multi-line text goes through the same layoutLines when
 * measuring and when drawing, so wrap points and line heights agree. Shrinking goes through
 * shrunk, which works in pixel sizes.
 */
#include "fitted_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace kelvork::report {

namespace {

// Scales the pixel size and rounds down, never below 1; e.g. 12 px by 0.8 gives floor(9.6) = 9.
// The font is expected to be sized in pixels.
QFont shrunk(const QFont& font, double factor)
{
    QFont out = font;
    out.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * factor))));
    return out;
}

// Lays `text` out over `width`, breaking at word boundaries and, where a word is too wide, anywhere.
int layoutLines(QTextLayout& layout, double width)
{
    // Words are broken inside only when a single word is wider than the line.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const QFontMetricsF metrics(layout.font());
    // Each line sits one metrics height below the previous, the same step linesHeight uses, so a
    // drawn block is as tall as the height reserved for it.
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += metrics.height();
    }
    layout.endLayout();
    // An empty text still counts as one line, so a cell never gets zero height.
    return std::max(1, layout.lineCount());
}

int wrappedLineCount(const QString& text, const QFont& font, double width)
{
    QTextLayout layout(text, font);
    return layoutLines(layout, width);
}

// `text` with line separators where a line is best broken for `width`: between words and before an
// opening bracket, filling each line as far as the pieces go. A piece wider than `width` is left
// for the layout to break.
QString breakAtPreferredPlaces(const QString& text, const QFont& font, double width)
{
    // The first pass cuts the text into pieces. A piece ends after a space, or before '(' or the
    // full-width '（' unless the piece so far is blank. For example, "应到(小时)" gives "应到" and
    // "(小时)".
    QStringList pieces;
    QString piece;
    for (const QChar c : text) {
        if ((c == u'(' || c == u'（') && !piece.trimmed().isEmpty()) {
            pieces << piece;
            piece.clear();
        }
        piece += c;
        if (c == u' ') {
            pieces << piece;
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        pieces << piece;
    const QFontMetricsF metrics(font);
    QStringList lines;
    QString line;
    for (const QString& p : pieces) {
        // The second pass adds pieces greedily while the trimmed line still fits, and an
        // overflowing piece starts a new line. A line's first piece is always taken, so an
        // over-wide piece stays whole for the layout to break.
        if (!line.isEmpty() && metrics.horizontalAdvance((line + p).trimmed()) > width) {
            lines << line.trimmed();
            line.clear();
        }
        line += p;
    }
    if (!line.trimmed().isEmpty())
        lines << line.trimmed();
    // U+2028 is a forced break for QTextLayout, so the layout keeps these breaks and adds more
    // only inside over-wide pieces.
    return lines.join(QChar(QChar::LineSeparator));
}

} // namespace

FittedText fitCellText(const QString& text, const QFont& font, double width)
{
    // An empty text keeps the font and one line, with advance left at -1.
    if (text.isEmpty())
        return {font, 1};
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    // The text fits as it is; its measured width is kept so drawing need not measure again.
    if (advance <= width)
        return {font, 1, advance};
    // The shrink factor is width over natural width. A 100 px text in 80 px gives 0.8, which is at
    // least kMinimumShrink, so the font shrinks to 80%. In 60 px the factor 0.6 is too small, so
    // the text wraps in the full font, as any text holding '\n' does.
    const double factor = width / advance;
    if (factor >= kMinimumShrink && !text.contains(u'\n'))
        return {shrunk(font, factor), 1};
    return {font, wrappedLineCount(text, font, width)};
}

FittedText fitCaptionText(const QString& text, const QFont& font, double width)
{
    if (text.isEmpty())
        return {font, 1};
    // The widest piece between two places where a line may break: an English word, one Chinese
    // character, "(小时)".
    const QFontMetricsF metrics(font);
    double widestWord = 0;
    // Segments lie between Unicode line-break opportunities and are measured with spaces trimmed;
    // the loop stops when toNextBoundary returns -1 past the end.
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    for (qsizetype end = breaks.toNextBoundary(); end > 0; end = breaks.toNextBoundary()) {
        widestWord = std::max(widestWord, metrics.horizontalAdvance(text.mid(start, end - start).trimmed()));
        start = end;
    }
    QFont fitted = font;
    // Only a segment wider than the column shrinks the font, never below kMinimumShrink; e.g. a 50
    // px word in 40 px gives 0.8, while narrower factors leave the layout to split the segment.
    if (widestWord > width)
        fitted = shrunk(font, std::max(kMinimumShrink, width / widestWord));
    // If the whole caption now fits, it is one line in the possibly shrunk font, with advance
    // unmeasured.
    if (QFontMetricsF(fitted).horizontalAdvance(text) <= width)
        return {fitted, 1};
    const QString broken = breakAtPreferredPlaces(text, fitted, width);
    // The line count comes from laying out the pre-broken text, and that text is kept so drawing
    // lays out the same string.
    return {fitted, wrappedLineCount(broken, fitted, width), -1, broken};
}

// Uses the same per-line step as layoutLines, so rows sized with it match what drawFittedText
// paints.
double linesHeight(const QFont& font, int lines) { return QFontMetricsF(font).height() * lines; }

void drawFittedText(QPainter& painter, const QRectF& rect, const QString& text, const FittedText& fit,
                    Qt::Alignment alignment)
{
    if (text.isEmpty())
        return;
    if (painter.font() != fit.font)
        painter.setFont(fit.font);
    const QFontMetricsF metrics(fit.font);
    // Centres a block of fit.lines line heights in rect; a block taller than rect starts above its
    // top.
    const double top = rect.top() + (rect.height() - metrics.height() * fit.lines) / 2;
    if (fit.lines == 1) {
        // Uses the width saved by fitCellText when present; a shrunk cell or a caption is measured
        // again in its own font.
        const double advance = fit.advance >= 0 ? fit.advance : metrics.horizontalAdvance(text);
        double x = rect.left();
        if (alignment & Qt::AlignRight)
            x = rect.right() - advance;
        else if (alignment & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - advance) / 2;
        // drawText takes the baseline, so the ascent is added to the block's top.
        painter.drawText(QPointF(x, top + metrics.ascent()), text);
        return;
    }
    QTextLayout layout(fit.broken.isEmpty() ? text : fit.broken, fit.font);
    // Lays out at the rect's width, which should equal the width used when fitting, or the lines
    // may differ from the height reserved.
    layoutLines(layout, rect.width());
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        // Each line keeps its y from layoutLines and gets an x from its natural width for the
        // alignment, relative to the layout origin.
        double x = 0;
        if (alignment & Qt::AlignRight)
            x = rect.width() - line.naturalTextWidth();
        else if (alignment & Qt::AlignHCenter)
            x = (rect.width() - line.naturalTextWidth()) / 2;
        line.setPosition(QPointF(x, line.position().y()));
    }
    layout.draw(&painter, QPointF(rect.left(), top));
}

} // namespace kelvork::report
