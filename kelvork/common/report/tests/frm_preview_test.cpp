// The print preview driven headless through its named controls.
#include "frm_preview.h"
#include "language_check.h"
#include "message_box.h"
#include "pdf_text.h"
#include "report_document.h"
#include "report_page_view.h"
#include "sample_report.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvork;
using namespace kelvork::report;
using namespace kelvork::report::testing;

namespace {

// A three-page report whose last employee stands only on the last page.
class PreviewTest : public ::testing::Test {
protected:
    // Members are built in declaration order: employees_ before rows_, which reads it; variables_
    // before doc_, which takes its lookup; doc_ before preview_. Reordering the declarations would
    // hand these objects members that are not built yet.
    PreviewTest()
        : employees_(makeEmployees())
        , rows_(sampleRows(employees_))
        , variables_(sampleVariables())
        , doc_(sampleDefinition(), rows_, variables_.lookup())
        , preview_(doc_)
    {
    }

    static std::vector<SampleEmployee> makeEmployees()
    {
        auto out = sampleEmployees();
        // The 110 filler rows push the report to three pages, which the first test asserts. The
        // employee pushed after them therefore lands only on the last page, which Find relies on.
        for (int i = 0; i < 110; ++i)
            out.push_back({QStringLiteral("人事部"),
                           QStringLiteral("员工%1").arg(i),
                           QString::number(5000 + i),
                           8,
                           0,
                           100,
                           {}});
        out.push_back(
            {QStringLiteral("人事部"), QStringLiteral("最后一位"), QStringLiteral("9999"), 8, 0, 100, {}});
        return out;
    }

    void trigger(const char* action)
    {
        QAction* a = preview_.findChild<QAction*>(QString::fromLatin1(action));
        // ASSERT inside a void helper returns only from the helper. The failure is still recorded,
        // but the calling test carries on.
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
    bool enabled(const char* action) const
    {
        return preview_.findChild<QAction*>(QString::fromLatin1(action))->isEnabled();
    }
    // The spin box counts pages from 1, while currentPage() counts from 0.
    QSpinBox* pageNo() const { return preview_.findChild<QSpinBox*>(QStringLiteral("P_PageNo")); }

    std::vector<SampleEmployee> employees_;
    FunctionRowSource rows_;
    VariableTable variables_;
    ReportDocument doc_;
    TFrmPreview preview_;
    QTemporaryDir dir_;
};

} // namespace

TEST_F(PreviewTest, PagesAreWalkedWithTheNavigationControls)
{
    ASSERT_EQ(doc_.pageCount(), 3);
    preview_.show();
    EXPECT_EQ(preview_.currentPage(), 0);
    EXPECT_FALSE(enabled("P_First"));
    EXPECT_FALSE(enabled("P_Prior"));
    trigger("P_Next");
    EXPECT_EQ(preview_.currentPage(), 1);
    EXPECT_EQ(pageNo()->value(), 2);
    trigger("P_Last");
    EXPECT_EQ(preview_.currentPage(), 2);
    EXPECT_FALSE(enabled("P_Next"));
    EXPECT_FALSE(enabled("P_Last"));
    // Next is disabled on the last page, and triggering it anyway must not move past it.
    trigger("P_Next"); // stays on the last page
    EXPECT_EQ(preview_.currentPage(), 2);
    // Spin value 2 is page index 1. The page view P_Page must follow the same change.
    pageNo()->setValue(2);
    EXPECT_EQ(preview_.currentPage(), 1);
    EXPECT_EQ(preview_.findChild<ReportPageView*>(QStringLiteral("P_Page"))->page(), 1);
    trigger("P_First");
    EXPECT_EQ(preview_.currentPage(), 0);
}

TEST_F(PreviewTest, ZoomFollowsTheButtonsAndTheTypedPercentage)
{
    preview_.show();
    auto* page = preview_.findChild<ReportPageView*>(QStringLiteral("P_Page"));
    auto* zoom = preview_.findChild<QComboBox*>(QStringLiteral("P_Zoom"));
    // Starting at 100% fixes the expected steps: in gives 1.25, then out twice gives 1.0 and 0.8.
    preview_.setZoom(1.0);
    const int width100 = page->width();
    trigger("P_ZoomIn");
    EXPECT_DOUBLE_EQ(preview_.zoom(), 1.25);
    EXPECT_GT(page->width(), width100);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("125%"));
    trigger("P_ZoomOut");
    trigger("P_ZoomOut");
    EXPECT_DOUBLE_EQ(preview_.zoom(), 0.8);
    // A blank before '%' is accepted. Emitting returnPressed directly stands in for pressing Enter
    // in the editable combo box.
    zoom->lineEdit()->setText(QStringLiteral("150 %"));
    emit zoom->lineEdit()->returnPressed();
    EXPECT_DOUBLE_EQ(preview_.zoom(), 1.5);
    trigger("P_WholePage");
    // Whole page sizes the page view to fit within the height of the scroll area.
    EXPECT_LE(page->height(), preview_.findChild<QWidget*>(QStringLiteral("P_Scroll"))->height());
}

TEST_F(PreviewTest, FindGoesToThePageHoldingTheTextAndReportsATextNowhere)
{
    QStringList messages;
    // The hook records each message text the preview raises, so the test can count and inspect
    // them.
    ui::ScopedMessageBoxHook hook([&](ui::MessageKind, const QString&, const QString& text) {
        messages << text;
        return true;
    });
    auto* find = preview_.findChild<QLineEdit*>(QStringLiteral("P_FindText"));
    find->setText(QStringLiteral("最后一位"));
    trigger("P_Find");
    // The unique name is found on index 2, and a successful find raises no message.
    EXPECT_EQ(preview_.currentPage(), 2);
    EXPECT_TRUE(messages.isEmpty());

    // The same text again: the next page holding it, round to the first.
    find->setText(QStringLiteral("人事部"));
    // 人事部 stands on more than one page, so a second Find starts after the current page and must
    // land elsewhere.
    trigger("P_Find");
    const int first = preview_.currentPage();
    trigger("P_Find");
    EXPECT_NE(preview_.currentPage(), first);

    find->setText(QStringLiteral("nobody by this name"));
    trigger("P_Find");
    // A miss raises exactly one message, and that message quotes the searched text.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("nobody by this name")));
}

TEST_F(PreviewTest, SaveWritesThePdfAndPrintPaintsEveryPage)
{
    QString suggested;
    const QString printed = dir_.filePath(QStringLiteral("printed.pdf"));
    QUrl opened;
    // The prompts replace the file and printer dialogs, so paths are chosen here and the printer
    // is turned into a PDF writer.
    preview_.setPrompts({.savePath =
                             [&](QWidget*, const QString& s) {
                                 suggested = s;
                                 // Answered without an extension. The file read back below is
                                 // "saved.pdf", so saving appends ".pdf".
                                 return dir_.filePath(QStringLiteral("saved"));
                             },
                         .openPath = [&](QWidget*) { return dir_.filePath(QStringLiteral("saved.pdf")); },
                         .choosePrinter =
                             [&](QWidget*, QPrinter& printer) {
                                 printer.setOutputFormat(QPrinter::PdfFormat);
                                 printer.setOutputFileName(printed);
                                 return true;
                             },
                         .openFile =
                             [&](const QUrl& url) {
                                 opened = url;
                                 return true;
                             }});
    trigger("P_Save");
    // The suggested file name is the expanded report title followed by ".pdf".
    EXPECT_TRUE(suggested.endsWith(QStringLiteral("Acme 员工考勤统计总表.pdf"))) << suggested.toStdString();
    const QString saved = pdfText(dir_.filePath(QStringLiteral("saved.pdf"))); // ".pdf" added
    EXPECT_TRUE(saved.contains(QStringLiteral("最后一位")));
    // pdftotext may split the footer with blanks or line breaks, so they are stripped before the
    // third page's footer is matched.
    EXPECT_TRUE(withoutBlanks(saved).contains(QStringLiteral("第3页/共3页")));

    trigger("P_Print");
    const QString paper = pdfText(printed);
    EXPECT_TRUE(paper.contains(QStringLiteral("张三")));
    EXPECT_TRUE(withoutBlanks(paper).contains(QStringLiteral("第3页/共3页")));

    // The path from openPath reaches openFile as a local-file URL.
    trigger("P_Open");
    EXPECT_EQ(opened, QUrl::fromLocalFile(dir_.filePath(QStringLiteral("saved.pdf"))));
}

TEST_F(PreviewTest, CancelledPromptsDoNothingAndAFailedSaveIsReported)
{
    QStringList messages;
    ui::ScopedMessageBoxHook hook([&](ui::MessageKind, const QString&, const QString& text) {
        messages << text;
        return true;
    });
    bool printerUsed = false;
    // Every prompt declines: empty paths and a printer choice of false. openFile raises the flag
    // if it is ever reached, so the flag shows that Open stopped at the empty path.
    preview_.setPrompts({.savePath = [](QWidget*, const QString&) { return QString(); },
                         .openPath = [](QWidget*) { return QString(); },
                         .choosePrinter = [](QWidget*, QPrinter&) { return false; },
                         .openFile = [&](const QUrl&) { return printerUsed = true; }});
    trigger("P_Save");
    trigger("P_Print");
    trigger("P_Open");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(printerUsed);

    preview_.setPrompts(
        {.savePath = [&](QWidget*, const QString&) { return dir_.filePath("no/such/folder/x.pdf"); }});
    trigger("P_Save");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("x.pdf")));
}

TEST_F(PreviewTest, CloseEndsThePreviewAndTheHookReceivesAScreensPreview)
{
    preview_.show();
    trigger("P_Close");
    EXPECT_FALSE(preview_.isVisible());

    int pages = 0;
    // The hook receives the preview that showPreview builds for doc_, so it sees doc_'s three
    // pages.
    ScopedPreviewHook hook([&](TFrmPreview& p) { pages = p.document().pageCount(); });
    showPreview(nullptr, doc_);
    EXPECT_EQ(pages, 3);
}

TEST_F(PreviewTest, TheLanguageFilesHoldThePreviewsTexts)
{
    // Collects the preview's texts whose keys under "FrmPreview" are absent from the language
    // files, and prints them one per line on failure.
    const QStringList missing = languages::missingScreenKeys(&preview_, QStringLiteral("FrmPreview"));
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
}
