/*
 * Imports punches from a text file the operator picks. S_OK runs a PunchImport inside the click
 * handler and collects refused lines, which reach Infoview in batches at each progress call. The
 * progress callback shows the line count, pumps events so that S_Exit can set stopRequested_, and
 * returns false to stop the import. After the run it appends a summary and writes an operation-log
 * entry. While importing_ is set, S_Exit only asks for a stop, and Escape and the close box are
 * ignored. Screen texts come from the FrmInRecord section and are applied on first show.
 */
#include "frm_inrecord.h"

#include "apply_texts.h"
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

#include <initializer_list>

namespace kelvork::records {

namespace {

using ui::named;

const QString kSection = QStringLiteral("FrmInRecord");

// The language file's "%d" placeholders filled in order.
QString withNumbers(QString pattern, std::initializer_list<int> numbers)
{
    // from moves past the inserted digits, so the next search starts after them. For example,
    // "总数：%d ；成功：%d" with {120, 118} gives "总数：120 ；成功：118". Extra numbers are dropped, and
    // placeholders left over stay as "%d".
    qsizetype from = 0;
    for (const int n : numbers) {
        const qsizetype at = pattern.indexOf(QLatin1String("%d"), from);
        if (at < 0)
            break;
        const QString digits = QString::number(n);
        pattern.replace(at, 2, digits);
        from = at + digits.size();
    }
    return pattern;
}

QString now() { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")); }

// "文本文档 (*.txt)|*.txt" as Qt's file dialog writes filters: "文本文档 (*.txt)".
QString dialogFilter(const QString& filter)
{
    // Parts come in description|pattern pairs. "文本文档 (*.txt)|*.txt" is kept as it is, because the
    // description already holds "*.txt", while "Text|*.txt" becomes "Text (*.txt)". A trailing odd
    // part is dropped, and text with no pair is returned unchanged.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << (parts[i].contains(parts[i + 1]) ? parts[i]
                                                : parts[i] + QStringLiteral(" (") + parts[i + 1] + ')');
    return out.isEmpty() ? filter : out.join(QStringLiteral(";;"));
}

} // namespace

TFrmInRecord::TFrmInRecord(Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db)
{
    setObjectName(QStringLiteral("FrmInRecord"));
    setWindowTitle(QStringLiteral("导入考勤记录"));

    GroupBox1 = named<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("选择考勤记录文件"));
    Label1 = named<QLabel>(GroupBox1, "Label1");
    Label1->setText(QStringLiteral("选取文件:"));
    Flname = named<QLineEdit>(GroupBox1, "Flname");
    Flname->setReadOnly(true);
    Flname->setMinimumWidth(320);
    SpeedButton1 = named<QToolButton>(GroupBox1, "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("..."));
    auto* choose = new QHBoxLayout(GroupBox1);
    choose->addWidget(Label1);
    choose->addWidget(Flname, 1);
    choose->addWidget(SpeedButton1);

    Label2 = named<QLabel>(this, "Label2");
    Label2->setText(QStringLiteral("考勤记录导入异常："));
    Infoview = named<QPlainTextEdit>(this, "Infoview");
    Infoview->setReadOnly(true);
    Infoview->setLineWrapMode(QPlainTextEdit::NoWrap);
    Infoview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Infoview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Infoview->setMinimumHeight(260);
    L_Progress = named<QLabel>(this, "L_Progress");
    L_Progress->setProperty(texts::kNoTextsProperty, true); // filled while importing

    S_OK = named<QPushButton>(this, "S_OK");
    S_OK->setText(QStringLiteral("确定(&O)"));
    S_Exit = named<QPushButton>(this, "S_Exit");
    S_Exit->setText(QStringLiteral("取消(&C)"));
    // Neither button becomes the default when it gets focus, so Enter does not start an import or
    // close the dialog.
    S_OK->setAutoDefault(false);
    S_Exit->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(L_Progress, 1);
    buttons->addWidget(S_OK);
    buttons->addWidget(S_Exit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(Label2);
    layout->addWidget(Infoview, 1);
    layout->addLayout(buttons);
    // A fixed border: the size the layout asks for.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmInRecord::SpeedButton1Click);
    connect(S_OK, &QPushButton::clicked, this, &TFrmInRecord::S_OKClick);
    connect(S_Exit, &QPushButton::clicked, this, &TFrmInRecord::S_ExitClick);
}

QString TFrmInRecord::text(const char* key, const QString& defaultText) const
{
    return texts::lookup(kSection, QString::fromLatin1(key), defaultText);
}

void TFrmInRecord::showEvent(QShowEvent* event)
{
    // Texts are applied only on the first show, so showing the dialog again does not reapply them.
    if (!textsApplied_) {
        texts::applyToScreen(this, kSection);
        textsApplied_ = true;
    }
    QDialog::showEvent(event);
}

void TFrmInRecord::SpeedButton1Click()
{
    const QString filter = dialogFilter(texts::resource(QStringLiteral("OpenDialogInRecordFilter"),
                                                        QStringLiteral("文本文档 (*.txt)|*.txt")));
    const QString file = QFileDialog::getOpenFileName(this, windowTitle(), Flname->text(), filter);
    // A cancelled file dialog returns an empty name, and the chosen file stays as it was.
    if (!file.isEmpty())
        Flname->setText(file);
}

void TFrmInRecord::addInfo(const RefusedPunch& refused)
{
    QString head;
    // An unreadable time is reported with the same "Line2" text as a duplicate.
    switch (refused.reason) {
    case PunchRefusal::UnknownEmployee:
        head = text("Line1", QStringLiteral("该记录中员工编号不存在："));
        break;
    case PunchRefusal::Duplicate:
    case PunchRefusal::UnreadableTime:
        head = text("Line2", QStringLiteral("重复记录："));
        break;
    case PunchRefusal::FieldTooLong:
        head = text("Line6", QStringLiteral("类型或机号超长："));
        break;
    }
    // Refusals are queued and only reach the view through flushInfo, at each progress call and
    // after the run.
    pendingInfo_ << head + refused.text;
}

void TFrmInRecord::flushInfo()
{
    if (pendingInfo_.isEmpty())
        return;
    Infoview->appendPlainText(pendingInfo_.join(QLatin1Char('\n')));
    pendingInfo_.clear();
}

void TFrmInRecord::S_OKClick()
{
    const QString file = Flname->text();
    // The second test matters because processEvents during an import can deliver another click to
    // this handler.
    if (file.isEmpty() || importing_)
        return;
    S_OK->setEnabled(false); // one import per opening
    SpeedButton1->setEnabled(false);
    Infoview->clear();
    Infoview->appendPlainText(QLatin1Char('[') + now() + QStringLiteral("] ") +
                              text("Line3", QStringLiteral("开始导入数据……")));
    Infoview->appendPlainText(QString());
    importing_ = true;
    stopRequested_ = false;
    QApplication::setOverrideCursor(Qt::BusyCursor);

    // The progress text is looked up once, before the run, rather than at every callback.
    const QString progressText = text("Line7", QStringLiteral("已读取 %d 行"));
    PunchImportCallbacks callbacks;
    callbacks.refused = [this](const RefusedPunch& refused) { addInfo(refused); };
    callbacks.progressLines = 2000;
    // Captures by reference, which holds because the callback is called only during import.run.
    // Returning false asks the import to stop.
    callbacks.progress = [&](int lines) {
        flushInfo();
        L_Progress->setText(withNumbers(progressText, {lines}));
        // Pumping events lets an S_Exit click arrive and set stopRequested_ mid-import.
        QApplication::processEvents();
        return !stopRequested_;
    };
    PunchImport import(db_);
    const PunchImportResult result = import.run(file, callbacks);
    // Shows the refusals gathered after the last progress call.
    flushInfo();

    QApplication::restoreOverrideCursor();
    importing_ = false;
    L_Progress->clear();
    // A warning is shown whenever the status failed, even after part of the file was imported;
    // only a file error skips the summary.
    if (!result.status.ok())
        ui::showWarning(this, result.status.message());
    if (result.fileError)
        return; // nothing was read: no summary, no log entry
    Infoview->appendPlainText(QString());
    if (result.cancelled)
        Infoview->appendPlainText(QLatin1Char('[') + now() + QStringLiteral("] ") +
                                  text("Line8", QStringLiteral("导入已中止。")));
    else
        Infoview->appendPlainText(QLatin1Char('[') + now() + QStringLiteral("] ") +
                                  text("Line4", QStringLiteral("导入完成！")));
    Infoview->appendPlainText(withNumbers(text("Line5", QStringLiteral("考勤记录总数：%d ；导入成功：%d")),
                                          {result.lines, result.imported}));
    // The log entry is written for both finished and stopped imports.
    if (const DbStatus logged = oplog::write(db_, oplog::WriteOPLog9(file)); !logged.ok())
        ui::showWarning(this, logged.message());
}

void TFrmInRecord::S_ExitClick()
{
    if (importing_) {
        // During an import the button only requests a stop; the dialog stays open until the run
        // returns.
        stopRequested_ = true;
        return;
    }
    accept();
}

void TFrmInRecord::reject()
{
    // Escape ends up here; it is ignored while importing, so the dialog cannot close under the
    // running import.
    if (!importing_)
        QDialog::reject();
}

void TFrmInRecord::closeEvent(QCloseEvent* event)
{
    // The close box is refused for the same reason while an import runs.
    if (importing_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace kelvork::records
