#pragma once
// What one laid-out page shows, as a list of texts, fills and rules: built from the layout and the
// rows when the page is painted or searched, and dropped afterwards.

#include "fitted_text.h"
#include "report_layout.h"

#include <QColor>
#include <QLineF>
#include <QRectF>
#include <QString>

#include <vector>

namespace kelvork::report {

struct PageTextItem {
    QRectF rect;
    QString text;
    FittedText fit;
    Qt::Alignment alignment;
};

struct PageFill {
    QRectF rect;
    QColor color;
};

struct PageRule {
    QLineF line;
    double width; // layout units
};

struct PageContent {
    std::vector<PageFill> fills;
    std::vector<PageRule> rules;
    std::vector<PageTextItem> texts;
};

// The content of page `page` (from 0) of `layout`, which was made from `definition` and `rows`.
PageContent buildPageContent(const ReportLayout& layout, const ReportDefinition& definition,
                             const RowSource& rows, int page);

// Paints `content` with the painter's coordinates in layout units. Texts that contain `highlight`
// (without regard to case; nothing when empty) are marked as found.
void paintPageContent(QPainter& painter, const PageContent& content, const QString& highlight = {});

} // namespace kelvork::report
