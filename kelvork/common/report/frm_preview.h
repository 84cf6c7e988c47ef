#pragma once
// The print preview every printout of the program ends in: page navigation, zoom, find, save as
// PDF, open a saved report in the desktop's PDF viewer, print, close.
//
//   ReportDocument doc(definition, rows, vars.lookup());
//   showPreview(this, doc);
//
// Named controls (objectName, texts from section "FrmPreview"): toolbar P_Bar with the actions
// P_First, P_Prior, P_Next, P_Last, P_ZoomIn, P_ZoomOut, P_FitWidth, P_WholePage, P_Find, P_Open,
// P_Save, P_Print, P_Close; the page number P_PageNo (from 1) with the page count P_PageCount, the
// zoom P_Zoom (percent), the find text P_FindText, and the page P_Page inside P_Scroll.
//
// Tests answer the preview's questions to the operator (file names, the printer) through
// setPrompts, and catch a screen's preview without showing it through ScopedPreviewHook.

#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace kelvork::report {

class ReportDocument;
class ReportPageView;

class TFrmPreview : public QDialog {
    Q_OBJECT
public:
    // What the preview asks outside its own window. Each has a default: the file dialogs, the
    // print dialog and the desktop's handler of the file.
    struct Prompts {
        std::function<QString(QWidget* parent, const QString& suggestedPath)> savePath {}; // empty: cancelled
        std::function<QString(QWidget* parent)> openPath {};                               // empty: cancelled
        std::function<bool(QWidget* parent, QPrinter& printer)> choosePrinter {};          // false: cancelled
        std::function<bool(const QUrl& file)> openFile {};
    };

    // `document` must outlive the dialog.
    explicit TFrmPreview(const ReportDocument& document, QWidget* parent = nullptr);

    void setPrompts(Prompts prompts);
    const ReportDocument& document() const { return document_; }
    int currentPage() const; // from 0
    double zoom() const;     // 1.0: paper size

    void showPage(int page);
    void setZoom(double zoom);

    void P_FirstClick();
    void P_PriorClick();
    void P_NextClick();
    void P_LastClick();
    void P_ZoomInClick();
    void P_ZoomOutClick();
    void P_FitWidthClick();
    void P_WholePageClick();
    void P_FindClick();
    void P_OpenClick();
    void P_SaveClick();
    void P_PrintClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QAction* makeAction(const char* name, const QString& text, void (TFrmPreview::*handler)());
    void updateControls();
    void zoomTextEntered();

    const ReportDocument& document_;
    Prompts prompts_;
    QToolBar* P_Bar;
    QSpinBox* P_PageNo;
    QLabel* P_PageCount;
    QComboBox* P_Zoom;
    QLineEdit* P_FindText;
    QScrollArea* P_Scroll;
    ReportPageView* P_Page;
    QString foundText_;
    bool shownOnce_ = false;
};

// Shows the preview of `document` modally (or hands it to the preview hook) and returns when it
// is closed.
void showPreview(QWidget* parent, const ReportDocument& document);

// While a hook is set, showPreview builds the preview and hands it to the hook instead of showing it.
using PreviewHook = std::function<void(TFrmPreview& preview)>;
PreviewHook setPreviewHook(PreviewHook hook);

class ScopedPreviewHook {
public:
    explicit ScopedPreviewHook(PreviewHook hook)
        : previous_(setPreviewHook(std::move(hook)))
    {
    }
    ~ScopedPreviewHook() { setPreviewHook(std::move(previous_)); }
    ScopedPreviewHook(const ScopedPreviewHook&) = delete;
    ScopedPreviewHook& operator=(const ScopedPreviewHook&) = delete;

private:
    PreviewHook previous_;
};

} // namespace kelvork::report
