#pragma once
// A report laid out into pages once, from its definition and rows: which bands (title, column
// captions, group header, row, group footer, total) stand where on which page. A page holds only
// positions and row numbers, never widgets or copies of the rows: 10,000 employees cost a few
// numbers each, and a page's texts are read from the rows when it is painted.
//
// Lengths are in layout units of 1/720 inch (a tenth of a point) from the page's top-left corner.

#include "report_definition.h"
#include "report_variables.h"
#include "row_source.h"

#include <QDateTime>
#include <QFont>
#include <QRectF>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace kelvork::report {

inline constexpr double kUnitsPerInch = 720.0;

// One horizontal strip of a page.
struct Band {
    enum Kind : std::uint8_t {
        Title,
        Subtitle,    // index: the subtitle
        Captions,    // the column captions, at the top of every page
        GroupHeader, // index: the group
        Detail,      // index: the row
        GroupFooter, // index: the group
        Total,
    };
    Kind kind;
    int index;
    double top;
    double height;
};

// The fonts and positions every page shares.
struct PageGeometry {
    QRectF page;          // the whole sheet
    QRectF body;          // inside the margins
    double contentTop;    // below the page header
    double contentBottom; // above the page footer
    std::vector<double> columnLeft;
    std::vector<double> columnWidth;
    double padding; // inside a cell, left and right
    QFont table, tableBold, title, subtitle, pageText;
};

// A summary line: its caption and one text per field.
struct SummaryLine {
    QString caption;
    QStringList cells;
};

class ReportLayout {
public:
    // Lays out every page. `rows` is read now and must not change while the layout is used;
    // `variables` is asked for every name in the definition's texts now and not kept.
    ReportLayout(const ReportDefinition& definition, const RowSource& rows, const VariableLookup& variables,
                 const QDateTime& madeAt);

    int pageCount() const { return int(pages_.size()); }
    const std::vector<Band>& bands(int page) const { return pages_[page]; }
    const PageGeometry& geometry() const { return geometry_; }

    // The texts, variables filled in (page header and footer keep [Page] and [Pages]).
    const QString& title() const { return title_; }
    const QStringList& subtitles() const { return subtitles_; }
    const QStringList& captions() const { return captions_; }
    const PageText& pageHeader() const { return pageHeader_; }
    const PageText& pageFooter() const { return pageFooter_; }
    const QString& groupHeader(int group) const { return groupHeaders_[group]; }
    const SummaryLine& groupFooter(int group) const { return groupFooters_[group]; }
    const SummaryLine& total() const { return total_; }

    // Per field, the row source's column (-1 when the source has no such column).
    const std::vector<int>& fieldColumns() const { return fieldColumns_; }
    // Columns the definition names that the rows lack (their cells print empty).
    const QStringList& unknownColumns() const { return unknownColumns_; }

    // Band heights that do not depend on a row.
    double captionsHeight() const { return captionsHeight_; }

private:
    PageGeometry geometry_;
    std::vector<std::vector<Band>> pages_;
    QString title_;
    QStringList subtitles_;
    QStringList captions_;
    PageText pageHeader_;
    PageText pageFooter_;
    QStringList groupHeaders_;
    std::vector<SummaryLine> groupFooters_;
    SummaryLine total_;
    std::vector<int> fieldColumns_;
    QStringList unknownColumns_;
    double captionsHeight_ = 0;
};

// Row heights: padding above and below the text of one line.
double rowHeightFor(const QFont& font, int lines);

} // namespace kelvork::report
