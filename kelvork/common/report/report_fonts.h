#pragma once
// The fonts reports are drawn in, on paper, in PDF files and in the preview alike.
//
// A report font names a Latin family first and a Chinese family as its fallback: Latin letters
// and digits come from the Latin font and Chinese characters from the Chinese one. Text in a PDF
// must read back as it was drawn (clerks search and copy from reports, payroll tools read them),
// and Qt's PDF writer maps each drawn glyph back to the lowest character the font gives that glyph:
// - Noto Sans CJK gives the glyph of 工, 日, 人, 门 ... also to the look-alike radical characters
//   (⼯, ⽇, ⼈, ⻔), so text drawn in it reads back as radicals. WenQuanYi Micro Hei keeps the
//   radicals apart (and covers traditional characters too): it comes first; Noto is the last resort;
// - digits drawn in a Chinese-only font can be lost; the Latin font keeps them.

#include <QFont>
#include <QStringList>

namespace kelvork::report {

// The installed families a report font uses, Latin first; computed once. Needs a QGuiApplication.
QStringList reportFontFamilies();

// A report font of `pixelSize` units (reports are laid out in 1/720 inch, so 90 is 9 points).
QFont reportFont(int pixelSize, bool bold = false);

} // namespace kelvork::report
