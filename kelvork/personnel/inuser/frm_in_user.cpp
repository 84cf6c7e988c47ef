/*
 * Builds the employee import dialog and runs one import from it. SpeedButton1Click offers a file
 * dialog whose filter list comes from importFileFilters, maps the chosen filter's position to a
 * reader type with importTypeOfFilter, and stores both through setChosenFile. S_OKClick reads the
 * file with readImportFile and passes the rows to importRows, along with the operator's permitted
 * departments and a progress callback; on success it writes the operation log. It then appends the
 * report to Infoview in every case. running_ stays set for the whole of S_OKClick, so closeEvent
 * refuses to close, and S_OK is left disabled afterwards.
 */
#include "frm_in_user.h"

#include "apply_texts.h"
#include "employee_import_store.h"
#include "import_report.h"
#include "message_box.h"
#include "named_widgets.h"
#include "operation_log.h"
#include "texts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvork::personnel {

namespace {

using ui::named;

// Time of day used to stamp the report's start and end lines.
QString now() { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")); }

// Restores the cursor however the import ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Reads the resource as alternating descriptions and patterns. For example, "Text|*.a;*.b" becomes
// "Text (*.a *.b)", because Qt separates patterns with spaces where the resource uses ';'. A
// description that already contains '(' is kept as it is.
QStringList importFileFilters()
{
    const QStringList parts =
        texts::resource(
            "OpenDialogInuserFilter",
            "文本文档 (*.txt)|*.txt|Microsoft Excel 文件 (*.xls)|*.xls|Microsoft Excel 文件 (*.xlsx)|*.xlsx|OpenDocument 电子表格 (*.ods)|*.ods|逗号分隔文件 (*.csv)|*.csv")
            .split(QLatin1Char('|'));
    QStringList filters;
    // Steps over pairs, so a trailing description with no pattern after it is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        const QString pattern = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (!desc.contains(QLatin1Char('(')))
            desc += QStringLiteral(" (%1)").arg(pattern);
        filters << desc;
    }
    return filters;
}

// The index is the filter's position in importFileFilters' list, so the resource must keep this
// order. Any index outside 0..4, such as the -1 from indexOf when the filter is not found, falls
// back to Text.
ImportFileType importTypeOfFilter(int index)
{
    static const ImportFileType types[] = {ImportFileType::Text, ImportFileType::Xls, ImportFileType::Xlsx,
                                           ImportFileType::Ods, ImportFileType::Csv};
    return index >= 0 && index < 5 ? types[index] : ImportFileType::Text;
}

TFrmInUser::TFrmInUser(Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db)
{
    setObjectName(QStringLiteral("FrmInUser"));
    setWindowTitle(QStringLiteral("导入人员名单"));
    resize(520, 420);

    GroupBox1 = named<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("选择员工资料文件"));
    Label1 = named<QLabel>(GroupBox1, "Label1");
    Label1->setText(QStringLiteral("选取文件:"));
    Flname = named<QLineEdit>(GroupBox1, "Flname");
    Flname->setReadOnly(true);
    SpeedButton1 = named<QToolButton>(GroupBox1, "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("..."));
    auto* fileRow = new QHBoxLayout(GroupBox1);
    fileRow->addWidget(Label1);
    fileRow->addWidget(Flname, 1);
    fileRow->addWidget(SpeedButton1);

    Label2 = named<QLabel>(this, "Label2");
    Label2->setText(QStringLiteral("员工记录导入异常："));
    Infoview = named<QPlainTextEdit>(this, "Infoview");
    Infoview->setReadOnly(true);
    Infoview->setLineWrapMode(QPlainTextEdit::NoWrap);

    S_OK = named<QPushButton>(this, "S_OK");
    S_OK->setText(QStringLiteral("确定(&O)"));
    S_Exit = named<QPushButton>(this, "S_Exit");
    S_Exit->setText(QStringLiteral("取消(&C)"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(S_OK);
    buttons->addWidget(S_Exit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(Label2);
    layout->addWidget(Infoview, 1);
    layout->addLayout(buttons);

    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmInUser::SpeedButton1Click);
    connect(S_OK, &QPushButton::clicked, this, &TFrmInUser::S_OKClick);
    connect(S_Exit, &QPushButton::clicked, this, &QDialog::reject);
    texts::applyToScreen(this, QStringLiteral("FrmInUser"));
}

void TFrmInUser::setChosenFile(const QString& path, ImportFileType type)
{
    Flname->setText(path);
    type_ = type;
}

void TFrmInUser::SpeedButton1Click()
{
    const QStringList filters = importFileFilters();
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // Cancelling leaves the chosen file and type unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The type chosen in the dialog decides how the file is read, not its name.
    setChosenFile(dialog.selectedFiles().constFirst(),
                  importTypeOfFilter(int(filters.indexOf(dialog.selectedNameFilter()))));
}

// Pads the text with empty lines when it has fewer than three, then replaces the whole text with
// the changed list.
void TFrmInUser::setProgressLine(const QString& text)
{
    // The third line of Infoview shows how far the import is.
    QStringList lines = Infoview->toPlainText().split(QLatin1Char('\n'));
    while (lines.size() < 3)
        lines << QString();
    lines[2] = text;
    Infoview->setPlainText(lines.join(QLatin1Char('\n')));
}

// The guard returns when no file is chosen, when an import is running, or when an earlier run has
// disabled S_OK. Together these allow one import per opening.
void TFrmInUser::S_OKClick()
{
    const QString path = Flname->text();
    if (path.isEmpty() || running_ || !S_OK->isEnabled())
        return;
    running_ = true;
    S_OK->setEnabled(false); // until the screen is opened again
    S_Exit->setEnabled(false);
    // The start line followed by three newlines leaves an empty line at index 1 and room for the
    // progress line at index 2.
    Infoview->setPlainText(importStartLine(now()) + QStringLiteral("\n\n\n"));
    // Stays default-constructed when the read fails, so the report then shows zero counts.
    ImportOutcome outcome;
    {
        // The scope restores the cursor before the report is written.
        WaitCursor wait;
        // Lets the start line paint before the read blocks. User input is held back so that no
        // click lands mid-import.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const ReadResult rows = readImportFile(path, type_);
        if (!rows.ok()) {
            // A file that cannot be read changes nothing.
            ui::showWarning(
                this,
                isWorksheet(type_)
                    ? texts::resource("ErrorExcel",
                                      "不能正确操作Excel文件。可能是该文件已被其他程序打开,或系统错误！")
                    : rows.error);
        } else {
            ImportOptions options;
            options.permittedDepts = permitted_;
            const int total = int(rows.rows.size());
            // Repaints only at every 100th row and at the last one. For example, with a total of
            // 250 it repaints at 100, 200 and 250, so the events are not processed for every row.
            options.progress = [this, total](int handled) {
                if (handled % 100 == 0 || handled == total) {
                    setProgressLine(QStringLiteral("%1 / %2").arg(handled).arg(total));
                    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                }
            };
            outcome = importRows(db_, rows, type_, options);
            // The log entry is written only after a successful import. A failure to write it is
            // shown, but the report still follows.
            if (!outcome.status.ok())
                ui::showWarning(this, outcome.status.message());
            else if (const DbStatus logged = oplog::write(db_, oplog::WriteOPLog10(path)); !logged.ok())
                ui::showWarning(this, logged.message());
        }
    }
    // The finishing steps run however the import ended.
    setProgressLine(QString());
    QStringList report = importMessageLines(outcome);
    report << QString() << importEndLines(now(), outcome);
    Infoview->appendPlainText(report.join(QLatin1Char('\n')));
    // S_OK is not enabled again here, so only S_Exit becomes usable.
    running_ = false;
    S_Exit->setEnabled(true);
    // Called even when the read or the import failed.
    if (employeesChanged)
        employeesChanged();
}

void TFrmInUser::closeEvent(QCloseEvent* event)
{
    // Ignores the close while running_ is set. Otherwise the window could close while S_OKClick is
    // still using its widgets.
    if (running_)
        event->ignore(); // not while an import runs
    else
        QDialog::closeEvent(event);
}

} // namespace kelvork::personnel
