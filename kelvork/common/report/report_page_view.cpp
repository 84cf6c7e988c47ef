/*
 * Shows one page of a ReportDocument as a widget sized to that page at its zoom. The widget's size
 * is the document's page size converted from layout units to 96-dpi pixels, times the zoom, plus a
 * shadow offset. setZoom fixes the size again, and every setter asks for a repaint. paintEvent
 * draws the shadow and the white sheet, then scales the painter so the document paints in its own
 * layout units.
 */
#include "report_page_view.h"

#include "report_document.h"

#include <QPainter>

#include <cmath>

namespace kelvork::report {

namespace {

constexpr double kScreenDpi = 96.0;
constexpr int kShadow = 4;

} // namespace

ReportPageView::ReportPageView(const ReportDocument& document, QWidget* parent)
    : QWidget(parent)
    , document_(document)
{
    setFixedSize(sizeHint());
}

void ReportPageView::setPage(int page)
{
    // With no pages the page stays 0, and paintPage then draws nothing on the blank sheet.
    page_ = qBound(0, page, std::max(0, document_.pageCount() - 1));
    update();
}

void ReportPageView::setZoom(double zoom)
{
    // Zoom is held between 10% and 800%.
    zoom_ = qBound(0.1, zoom, 8.0);
    setFixedSize(sizeHint());
    update();
}

void ReportPageView::setHighlight(const QString& text)
{
    highlight_ = text;
    update();
}

QSizeF ReportPageView::pageSizeAtFullZoom() const
{
    // An A4 sheet is about 5953 units wide, which gives about 794 pixels at 96 dpi.
    return document_.pageSize() * (kScreenDpi / kUnitsPerInch);
}

QSize ReportPageView::sizeHint() const
{
    const QSizeF size = pageSizeAtFullZoom() * zoom_;
    // Sizes are rounded up so the sheet's last partial pixel is not cut off, and the shadow adds
    // room right and below.
    return QSize(int(std::ceil(size.width())) + kShadow, int(std::ceil(size.height())) + kShadow);
}

void ReportPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QSizeF size = pageSizeAtFullZoom() * zoom_;
    const QRectF sheet(QPointF(0, 0), size);
    painter.fillRect(sheet.translated(kShadow, kShadow), QColor(0, 0, 0, 70));
    painter.fillRect(sheet, Qt::white);
    // At zoom 1 the scale is 96/720, about 0.133 pixels per layout unit.
    const double scale = zoom_ * kScreenDpi / kUnitsPerInch;
    painter.scale(scale, scale);
    document_.paintPage(painter, page_, highlight_);
}

} // namespace kelvork::report
