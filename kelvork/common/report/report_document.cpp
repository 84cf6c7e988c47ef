/*
 * Holds a report definition together with its laid-out pages, so the screen, PDF files and
 * printers all share one painting path. The constructor builds the ReportLayout once. Each later
 * request rebuilds a single page's content with buildPageContent from the layout, definition and
 * rows, then paints or reads it; nothing per page is cached. paintPages is the loop that writePdf
 * and print share: the caller begins the painter on the device, and paintPages scales layout units
 * to device pixels and opens a new sheet before every page after the first.
 */
#include "report_document.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace kelvork::report {

ReportDocument::ReportDocument(ReportDefinition definition, const RowSource& rows,
                               const VariableLookup& variables, const QDateTime& madeAt)
    : definition_(std::move(definition))
    , rows_(rows)
    , layout_(definition_, rows, variables, madeAt)
{
}

QPageLayout ReportDocument::pageLayout() const
{
    return QPageLayout(QPageSize(definition_.pageSize), definition_.orientation, QMarginsF(0, 0, 0, 0));
}

void ReportDocument::paintPage(QPainter& painter, int page, const QString& highlight) const
{
    // A page out of range paints nothing, which lets callers pass page 0 of an empty report.
    if (page < 0 || page >= pageCount())
        return;
    paintPageContent(painter, buildPageContent(layout_, definition_, rows_, page), highlight);
}

QString ReportDocument::pageText(int page) const
{
    if (page < 0 || page >= pageCount())
        return {};
    QStringList lines;
    for (const PageTextItem& item : buildPageContent(layout_, definition_, rows_, page).texts)
        lines << item.text;
    return lines.join(u'\n');
}

int ReportDocument::findPage(const QString& text, int fromPage) const
{
    if (text.isEmpty() || pageCount() == 0)
        return -1;
    // The search starts at `fromPage` clamped into range and wraps round: with 5 pages and
    // fromPage 7, start is 4 and pages 4, 0, 1, 2, 3 are tried.
    const int start = qBound(0, fromPage, pageCount() - 1);
    for (int i = 0; i < pageCount(); ++i) {
        const int page = (start + i) % pageCount();
        if (pageText(page).contains(text, Qt::CaseInsensitive))
            return page;
    }
    return -1;
}

bool ReportDocument::paintPages(QPainter& painter, QPagedPaintDevice& device, int first, int last) const
{
    // Layout units to device pixels.
    const double scale = device.logicalDpiX() / kUnitsPerInch;
    // Example: a 300-dpi device gives a scale of 300/720, about 0.417, so a 720-unit inch becomes
    // 300 pixels.
    for (int page = first; page <= last; ++page) {
        // Every page after the first needs a fresh sheet; the first uses the one the painter began
        // on.
        if (page > first && !device.newPage())
            return false;
        // Saving and restoring keeps the scale from compounding page after page.
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, page);
        painter.restore();
    }
    return true;
}

bool ReportDocument::writePdf(const QString& path, QString* error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        // The inner block ends the painter's and writer's lifetimes before commit renames the
        // scratch file.
        QPdfWriter writer(&file);
        writer.setPageLayout(pageLayout());
        // At 720 dpi one layout unit is one PDF device unit, so paintPages scales by 1.
        writer.setResolution(int(kUnitsPerInch));
        writer.setCreator(QStringLiteral("Kelvork"));
        writer.setTitle(layout_.title());
        QPainter painter;
        // With no pages the range is still 0..0; paintPage skips the missing page, so the file
        // gets one blank sheet rather than none.
        if (!painter.begin(&writer) || !paintPages(painter, writer, 0, std::max(0, pageCount() - 1))) {
            if (error)
                *error = file.errorString();
            // Discarding the scratch file leaves any existing file at `path` untouched.
            file.cancelWriting();
            return false;
        }
        painter.end();
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool ReportDocument::print(QPrinter& printer) const
{
    printer.setPageLayout(pageLayout());
    // Full-page mode puts the painter's origin at the paper's corner, matching the zero-margin
    // page layout.
    printer.setFullPage(true);
    int first = 0;
    int last = pageCount() - 1;
    // The printer's pages count from 1 and fromPage 0 means no range chosen; printing pages 2 to 5
    // of a 3-page report gives first 1 and last min(2, 4) = 2.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = std::min(last, printer.toPage() - 1);
    }
    // A range starting past the last page, or a report with no pages (last is -1), prints nothing
    // and reports failure.
    if (first > last)
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const bool ok = paintPages(painter, printer, first, last);
    painter.end();
    return ok;
}

} // namespace kelvork::report
