#pragma once
// The preview's page: one page of a report painted at a zoom, straight from the document each time
// it is shown (no picture of the page is kept).

#include <QString>
#include <QWidget>

namespace kelvork::report {

class ReportDocument;

class ReportPageView : public QWidget {
    Q_OBJECT
public:
    // `document` must outlive the view.
    explicit ReportPageView(const ReportDocument& document, QWidget* parent = nullptr);

    void setPage(int page);
    int page() const { return page_; }
    // 1.0 shows the page at its paper size on a 96-dpi screen.
    void setZoom(double zoom);
    double zoom() const { return zoom_; }
    // Texts containing `text` are marked as found.
    void setHighlight(const QString& text);
    // The page's size in screen pixels at zoom 1.0.
    QSizeF pageSizeAtFullZoom() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ReportDocument& document_;
    int page_ = 0;
    double zoom_ = 1.0;
    QString highlight_;
};

} // namespace kelvork::report
