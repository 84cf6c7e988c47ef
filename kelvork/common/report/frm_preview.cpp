/*
 * Provides a modal print preview over a ReportDocument. A toolbar of page, zoom, find, open, save
 * and print actions drives a ReportPageView inside a scroll area. After each page or zoom change,
 * updateControls brings the spin box, zoom box and paging actions back in line. File dialogs, the
 * printer dialog and the file opener are held as replaceable Prompts that default to Qt's own
 * dialogs. showPreview hands the built dialog to an installed PreviewHook instead of running it.
 */
#include "frm_preview.h"

#include "apply_texts.h"
#include "message_box.h"
#include "report_document.h"
#include "report_page_view.h"
#include "texts.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace kelvork::report {

namespace {

// Each zoom button multiplies or divides by 1.25, clamped to 25%..400%.
constexpr double kZoomStep = 1.25;
// Offered in the editable zoom box as "N%", with N stored as the item's data.
const int kZoomPresets[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};

// A single hook for the whole program, created on first use and empty until setPreviewHook
// installs one.
PreviewHook& previewHook()
{
    static PreviewHook hook;
    return hook;
}

// Builds Qt's own dialogs. The PDF filter text comes from the language file with a Chinese
// fallback, and both file dialogs share it.
TFrmPreview::Prompts defaultPrompts()
{
    TFrmPreview::Prompts p;
    const QString filter = texts::lookup(QStringLiteral("FrmPreview"), QStringLiteral("PdfFilter"),
                                         QStringLiteral("PDF 文件 (*.pdf)"));
    // Cancelling gives an empty path, which the callers treat as nothing to do.
    p.savePath = [filter](QWidget* parent, const QString& suggested) {
        return QFileDialog::getSaveFileName(parent, QString(), suggested, filter);
    };
    p.openPath = [filter](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QString(), QDir::homePath(), filter);
    };
    p.choosePrinter = [](QWidget* parent, QPrinter& printer) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    p.openFile = [](const QUrl& file) { return QDesktopServices::openUrl(file); };
    return p;
}

// A file name from the report's title: the characters a file name cannot hold become '_'.
QString suggestedFileName(const QString& title)
{
    QString name = title.trimmed();
    for (QChar& c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' ||
            c == u'>' || c == u'|')
            c = u'_';
    return (name.isEmpty() ? QStringLiteral("report") : name) + QStringLiteral(".pdf");
}

} // namespace

TFrmPreview::TFrmPreview(const ReportDocument& document, QWidget* parent)
    : QDialog(parent)
    , document_(document)
    , prompts_(defaultPrompts())
{
    setObjectName(QStringLiteral("FrmPreview"));
    setWindowTitle(QStringLiteral("打印预览"));
    // Adds a maximise button to the dialog's title bar.
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(980, 760);

    P_Bar = new QToolBar(this);
    P_Bar->setObjectName(QStringLiteral("P_Bar"));
    P_Bar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // Actions are created in toolbar order, each with an objectName that applyToScreen and
    // updateControls look it up by.
    makeAction("P_First", QStringLiteral("首页"), &TFrmPreview::P_FirstClick);
    makeAction("P_Prior", QStringLiteral("上一页"), &TFrmPreview::P_PriorClick)
        ->setShortcut(QKeySequence::MoveToPreviousPage);
    P_PageNo = new QSpinBox(this);
    P_PageNo->setObjectName(QStringLiteral("P_PageNo"));
    // The range is at least 1, so the spin box stays valid for a document with no pages.
    P_PageNo->setRange(1, std::max(1, document_.pageCount()));
    P_Bar->addWidget(P_PageNo);
    P_PageCount = new QLabel(this);
    P_PageCount->setObjectName(QStringLiteral("P_PageCount"));
    // The count label and the zoom box show numbers, so they are marked for applyToScreen to leave
    // their text alone.
    P_PageCount->setProperty(texts::kNoTextsProperty, true);
    P_PageCount->setText(QStringLiteral(" / %1 ").arg(document_.pageCount()));
    P_Bar->addWidget(P_PageCount);
    makeAction("P_Next", QStringLiteral("下一页"), &TFrmPreview::P_NextClick)
        ->setShortcut(QKeySequence::MoveToNextPage);
    makeAction("P_Last", QStringLiteral("末页"), &TFrmPreview::P_LastClick);
    P_Bar->addSeparator();
    makeAction("P_ZoomOut", QStringLiteral("缩小"), &TFrmPreview::P_ZoomOutClick)
        ->setShortcut(QKeySequence::ZoomOut);
    P_Zoom = new QComboBox(this);
    P_Zoom->setObjectName(QStringLiteral("P_Zoom"));
    P_Zoom->setProperty(texts::kNoTextsProperty, true);
    P_Zoom->setEditable(true);
    // A typed zoom is not added as an item; zoomTextEntered reads it instead.
    P_Zoom->setInsertPolicy(QComboBox::NoInsert);
    for (int percent : kZoomPresets)
        P_Zoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    P_Bar->addWidget(P_Zoom);
    makeAction("P_ZoomIn", QStringLiteral("放大"), &TFrmPreview::P_ZoomInClick)
        ->setShortcut(QKeySequence::ZoomIn);
    makeAction("P_FitWidth", QStringLiteral("页宽"), &TFrmPreview::P_FitWidthClick);
    makeAction("P_WholePage", QStringLiteral("整页"), &TFrmPreview::P_WholePageClick);
    P_Bar->addSeparator();
    P_FindText = new QLineEdit(this);
    P_FindText->setObjectName(QStringLiteral("P_FindText"));
    P_FindText->setMaximumWidth(160);
    P_FindText->setClearButtonEnabled(true);
    P_Bar->addWidget(P_FindText);
    makeAction("P_Find", QStringLiteral("查找"), &TFrmPreview::P_FindClick)
        ->setShortcut(QKeySequence::FindNext);
    P_Bar->addSeparator();
    makeAction("P_Open", QStringLiteral("打开"), &TFrmPreview::P_OpenClick);
    makeAction("P_Save", QStringLiteral("保存"), &TFrmPreview::P_SaveClick)->setShortcut(QKeySequence::Save);
    makeAction("P_Print", QStringLiteral("打印"), &TFrmPreview::P_PrintClick)
        ->setShortcut(QKeySequence::Print);
    P_Bar->addSeparator();
    // Close has no handler of its own and only rejects the dialog.
    QAction* close = makeAction("P_Close", QStringLiteral("关闭"), nullptr);
    connect(close, &QAction::triggered, this, &QDialog::reject);

    P_Scroll = new QScrollArea(this);
    P_Scroll->setObjectName(QStringLiteral("P_Scroll"));
    P_Scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    P_Scroll->setBackgroundRole(QPalette::Dark);
    P_Page = new ReportPageView(document_, P_Scroll);
    P_Page->setObjectName(QStringLiteral("P_Page"));
    P_Scroll->setWidget(P_Page);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(P_Bar);
    layout->addWidget(P_Scroll, 1);

    // The spin box counts from 1, the page view from 0.
    connect(P_PageNo, &QSpinBox::valueChanged, this, [this](int value) { showPage(value - 1); });
    // activated fires when a preset is picked, not while typing; the stored percent becomes a
    // factor, e.g. 150 gives 1.5.
    connect(P_Zoom, &QComboBox::activated, this,
            [this](int index) { setZoom(P_Zoom->itemData(index).toInt() / 100.0); });
    connect(P_Zoom->lineEdit(), &QLineEdit::returnPressed, this, &TFrmPreview::zoomTextEntered);
    connect(P_FindText, &QLineEdit::returnPressed, this, &TFrmPreview::P_FindClick);

    // Texts are applied once every control exists, since they are found by objectName; then the
    // controls show the first page and zoom.
    texts::applyToScreen(this, QStringLiteral("FrmPreview"));
    updateControls();
}

// The action is parented to the dialog so findChild finds it by name; a null handler leaves it
// unconnected for the caller to wire.
QAction* TFrmPreview::makeAction(const char* name, const QString& text, void (TFrmPreview::*handler)())
{
    QAction* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    P_Bar->addAction(action);
    if (handler)
        connect(action, &QAction::triggered, this, handler);
    return action;
}

// Takes each prompt given and the default for each empty one, so every prompt called later is set.
void TFrmPreview::setPrompts(Prompts prompts)
{
    const Prompts defaults = defaultPrompts();
    prompts_.savePath = prompts.savePath ? std::move(prompts.savePath) : defaults.savePath;
    prompts_.openPath = prompts.openPath ? std::move(prompts.openPath) : defaults.openPath;
    prompts_.choosePrinter =
        prompts.choosePrinter ? std::move(prompts.choosePrinter) : defaults.choosePrinter;
    prompts_.openFile = prompts.openFile ? std::move(prompts.openFile) : defaults.openFile;
}

int TFrmPreview::currentPage() const { return P_Page->page(); }

double TFrmPreview::zoom() const { return P_Page->zoom(); }

void TFrmPreview::showPage(int page)
{
    P_Page->setPage(page);
    // Each page change scrolls back to the top of the new page.
    P_Scroll->verticalScrollBar()->setValue(0);
    updateControls();
}

void TFrmPreview::setZoom(double zoom)
{
    P_Page->setZoom(zoom);
    updateControls();
}

void TFrmPreview::updateControls()
{
    const int page = P_Page->page();
    // With no pages, last is -1, so both forward actions are disabled.
    const int last = document_.pageCount() - 1;
    {
        // The blocker keeps valueChanged from calling showPage again while the spin box is set.
        const QSignalBlocker block(P_PageNo);
        P_PageNo->setValue(page + 1);
    }
    findChild<QAction*>(QStringLiteral("P_First"))->setEnabled(page > 0);
    findChild<QAction*>(QStringLiteral("P_Prior"))->setEnabled(page > 0);
    findChild<QAction*>(QStringLiteral("P_Next"))->setEnabled(page < last);
    findChild<QAction*>(QStringLiteral("P_Last"))->setEnabled(page < last);
    const QSignalBlocker block(P_Zoom);
    // Shows the rounded percent; e.g. a zoom of 1.5625 shows as "156%". Blocked like the spin box.
    P_Zoom->setEditText(QStringLiteral("%1%").arg(std::lround(P_Page->zoom() * 100)));
}

void TFrmPreview::zoomTextEntered()
{
    // Accepts "120" or "120%". A non-number, or a value of zero or less, puts the current zoom
    // text back. Typed values skip the 25%..400% limits of the buttons.
    QString text = P_Zoom->currentText().trimmed();
    text.remove(u'%');
    bool ok = false;
    const double percent = text.toDouble(&ok);
    if (ok && percent > 0)
        setZoom(percent / 100.0);
    else
        updateControls();
}

void TFrmPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show fits the page to the width, once the viewport has its real size; later
    // shows keep the zoom.
    if (!shownOnce_) {
        shownOnce_ = true;
        P_FitWidthClick();
    }
}

void TFrmPreview::P_FirstClick() { showPage(0); }

void TFrmPreview::P_PriorClick() { showPage(P_Page->page() - 1); }

void TFrmPreview::P_NextClick() { showPage(P_Page->page() + 1); }

void TFrmPreview::P_LastClick() { showPage(document_.pageCount() - 1); }

// E.g. 1.0 becomes 1.25, then 1.5625, stopping at 4.0.
void TFrmPreview::P_ZoomInClick() { setZoom(std::min(4.0, P_Page->zoom() * kZoomStep)); }

void TFrmPreview::P_ZoomOutClick() { setZoom(std::max(0.25, P_Page->zoom() / kZoomStep)); }

void TFrmPreview::P_FitWidthClick()
{
    // Leaves 24 px of the viewport free; e.g. an 824 px viewport and an 800 px page give zoom 1.0,
    // never below 25%.
    const double width = P_Scroll->viewport()->width() - 24;
    setZoom(std::max(0.25, width / P_Page->pageSizeAtFullZoom().width()));
}

void TFrmPreview::P_WholePageClick()
{
    const QSizeF page = P_Page->pageSizeAtFullZoom();
    const QSize room = P_Scroll->viewport()->size() - QSize(24, 24);
    // The smaller of the width and height ratios fits the whole page; the floor here is 10%, below
    // the zoom-out limit.
    setZoom(std::max(0.1, std::min(room.width() / page.width(), room.height() / page.height())));
}

void TFrmPreview::P_FindClick()
{
    const QString text = P_FindText->text().trimmed();
    if (text.isEmpty())
        return;
    // Again with the same text: the next page that holds it; else from the page shown.
    const int from = text.compare(foundText_, Qt::CaseInsensitive) == 0 ? P_Page->page() + 1 : P_Page->page();
    // The modulo sends a search past the last page back to page 0; e.g. with 5 pages and page 4
    // shown, from is 5 and becomes 0.
    const int page = document_.findPage(text, from % std::max(1, document_.pageCount()));
    // When nothing is found, the remembered text and highlight are cleared, so the next search
    // starts again at the shown page.
    if (page < 0) {
        foundText_.clear();
        P_Page->setHighlight(QString());
        ui::showNotice(this,
                       texts::lookup(QStringLiteral("FrmPreview"), QStringLiteral("NotFound"),
                                     QStringLiteral("找不到“%1”。"))
                           .arg(text));
        return;
    }
    foundText_ = text;
    P_Page->setHighlight(text);
    showPage(page);
}

void TFrmPreview::P_OpenClick()
{
    const QString path = prompts_.openPath(this);
    if (path.isEmpty())
        return;
    // Passes the chosen file as a local URL to the opener, by default the desktop's program for
    // that file.
    if (!prompts_.openFile(QUrl::fromLocalFile(path)))
        ui::showWarning(this,
                        texts::lookup(QStringLiteral("FrmPreview"), QStringLiteral("OpenError"),
                                      QStringLiteral("无法打开文件“%1”。"))
                            .arg(path));
}

void TFrmPreview::P_SaveClick()
{
    // Suggests a name from the title in the home folder; a path not ending in ".pdf", in any case,
    // gets it appended.
    QString path =
        prompts_.savePath(this, QDir::home().filePath(suggestedFileName(document_.layout().title())));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString error;
    if (!document_.writePdf(path, &error))
        ui::showWarning(this,
                        texts::lookup(QStringLiteral("FrmPreview"), QStringLiteral("SaveError"),
                                      QStringLiteral("无法保存文件“%1”：%2"))
                            .arg(path, error));
}

void TFrmPreview::P_PrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    // The page layout, full page range and document name are set before the dialog, so the dialog
    // starts from them.
    printer.setPageLayout(document_.pageLayout());
    printer.setFromTo(1, document_.pageCount());
    printer.setDocName(document_.layout().title());
    // Cancelling the printer dialog prints nothing and shows no warning.
    if (!prompts_.choosePrinter(this, printer))
        return;
    if (!document_.print(printer))
        ui::showWarning(this,
                        texts::lookup(QStringLiteral("FrmPreview"), QStringLiteral("PrintError"),
                                      QStringLiteral("打印失败。")));
}

void showPreview(QWidget* parent, const ReportDocument& document)
{
    // The dialog is built in full either way; with a hook installed, the hook gets it and exec is
    // never called, so no modal loop runs.
    TFrmPreview preview(document, parent);
    if (previewHook()) {
        previewHook()(preview);
        return;
    }
    preview.exec();
}

PreviewHook setPreviewHook(PreviewHook hook)
{
    // Installs hook and returns the one it replaces so it can be restored; an empty hook makes
    // showPreview run the dialog again.
    PreviewHook previous = std::move(previewHook());
    previewHook() = std::move(hook);
    return previous;
}

} // namespace kelvork::report
