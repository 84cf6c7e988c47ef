#pragma once
// Fitting a text into a column without clipping it: the layout measures with these rules and the
// painter draws with the same ones, so a row is exactly as tall as its tallest cell.

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace kelvork::report {

// How a text fits a width: in `font` on `lines` lines (1: one line, perhaps in a smaller font).
struct FittedText {
    QFont font {};
    int lines = 1;
    double advance = -1; // one line: the text's width in `font`; -1 when not measured
    QString broken {};   // several lines: the text with its chosen line breaks (U+2028), if any
};

// The smallest share of its size a text shrinks to before it wraps instead.
inline constexpr double kMinimumShrink = 0.7;

// Cells: one line when the text fits, else one line in a font shrunk to fit when that is at least
// kMinimumShrink of `font`, else wrapped over several lines in `font`.
FittedText fitCellText(const QString& text, const QFont& font, double width);

// Captions: wrapped between words and before an opening bracket ("应到" over "(小时)"), and where
// that is not enough, wherever a line may break (between Chinese characters); a piece wider than the
// column first shrinks the font (down to kMinimumShrink) so it needs not be cut.
FittedText fitCaptionText(const QString& text, const QFont& font, double width);

// The height of `lines` lines of `font`.
double linesHeight(const QFont& font, int lines);

// Draws `text` fitted as `fit` inside `rect` (vertically centred) with the horizontal `alignment`.
void drawFittedText(QPainter& painter, const QRectF& rect, const QString& text, const FittedText& fit,
                    Qt::Alignment alignment);

} // namespace kelvork::report
