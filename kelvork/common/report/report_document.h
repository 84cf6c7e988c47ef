#pragma once
// A report ready to show, print or save: its definition laid out over its rows once, each page
// painted when it is asked for. Every printout of the program ends here, in the print preview
// (frm_preview.h) or, without a window, in a PDF file.
//
//   FunctionRowSource rows(columns, int(memStat.size()), reader);
//   VariableTable vars;  vars.set("Cell100", company + " " + title);
//   ReportDocument doc(definition, rows, vars.lookup());
//   showPreview(this, doc);                             // the screen's printout
//   QString error;
//   if (!doc.writePdf("/tmp/totals.pdf", &error)) ...   // the command-line report
//
// `rows` must outlive the document and keep its rows unchanged; variables are asked for while the
// constructor runs and not kept.

#include "page_content.h"
#include "report_definition.h"
#include "report_layout.h"
#include "report_variables.h"
#include "row_source.h"

#include <QDateTime>
#include <QPageLayout>
#include <QString>
#include <QStringList>

class QPainter;
class QPrinter;
class QPagedPaintDevice;

namespace kelvork::report {

class ReportDocument {
public:
    ReportDocument(ReportDefinition definition, const RowSource& rows, const VariableLookup& variables,
                   const QDateTime& madeAt = QDateTime::currentDateTime());
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    int pageCount() const { return layout_.pageCount(); }
    // The paper: size and orientation, no margins (the report keeps its own).
    QPageLayout pageLayout() const;
    // The page's size in layout units (1/720 inch).
    QSizeF pageSize() const { return layout_.geometry().page.size(); }
    const ReportDefinition& definition() const { return definition_; }
    const ReportLayout& layout() const { return layout_; }

    // Paints page `page` (from 0) with the painter's coordinates in layout units; texts containing
    // `highlight` are marked as found.
    void paintPage(QPainter& painter, int page, const QString& highlight = {}) const;
    // Every text of the page, one per line, in the order they are drawn.
    QString pageText(int page) const;
    // The first page from `fromPage` on (wrapping round to the first) whose texts contain `text`
    // without regard to case; -1 when none does or `text` is empty.
    int findPage(const QString& text, int fromPage) const;

    // Writes every page to a PDF file: into a scratch file beside `path`, renamed over it when
    // complete, so a failure leaves the previous file alone. False with `error` set on failure.
    bool writePdf(const QString& path, QString* error = nullptr) const;
    // Paints every page (or the printer's chosen page range) on `printer`.
    bool print(QPrinter& printer) const;

private:
    // Paints pages first..last (from 0) on a device already begun by `painter`.
    bool paintPages(QPainter& painter, QPagedPaintDevice& device, int first, int last) const;

    ReportDefinition definition_;
    const RowSource& rows_;
    ReportLayout layout_;
};

} // namespace kelvork::report
