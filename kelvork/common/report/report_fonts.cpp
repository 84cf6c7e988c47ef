/*
 * Chooses the font families reports draw with and builds fonts from them. firstInstalled tries the
 * wanted names in preference order, ignoring case, and returns the first installed family that
 * matches, or an empty string. reportFontFamilies keeps one Latin and one Chinese choice, drops
 * any that is missing and caches the list; reportFont applies that list to every font it makes.
 */
#include "report_fonts.h"

#include <QFontDatabase>

#include <initializer_list>

namespace kelvork::report {

namespace {

QString firstInstalled(const QStringList& installed, std::initializer_list<const char*> wanted)
{
    // The outer loop runs over the wanted names, so the preference order wins over the database's
    // order; the installed spelling is returned.
    for (const char* name : wanted)
        for (const QString& family : installed)
            if (family.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return family;
    return {};
}

} // namespace

QStringList reportFontFamilies()
{
    // A function-local static is built once on first call, so families installed later in the run
    // are not seen.
    static const QStringList families = [] {
        const QStringList installed = QFontDatabase::families();
        QStringList out;
        const QString latin =
            firstInstalled(installed, {"DejaVu Sans", "Liberation Sans", "Noto Sans", "FreeSans"});
        const QString chinese = firstInstalled(
            installed, {"WenQuanYi Micro Hei", "WenQuanYi Zen Hei", "Noto Sans CJK SC", "Noto Sans CJK TC"});
        for (const QString& family : {latin, chinese})
            if (!family.isEmpty())
                out << family;
        return out;
    }();
    return families;
}

QFont reportFont(int pixelSize, bool bold)
{
    QFont font;
    // When neither family is installed the list is empty and the family choice is left to Qt.
    font.setFamilies(reportFontFamilies());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Metrics must scale linearly: the layout measures at one size and the preview paints scaled.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Kerning is off for the same reason: text measured at one size must keep its proportions when
    // painted scaled.
    font.setKerning(false);
    return font;
}

} // namespace kelvork::report
