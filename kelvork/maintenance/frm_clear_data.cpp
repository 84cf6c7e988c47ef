/*
 * A dialog for choosing the cut-off date and clearing expired data. The constructor builds the
 * widgets with built-in texts, which applyToScreen replaces on every show. A click on S_Clear
 * checks the date against the latest cut-off for the stored "today" and asks for confirmation. It
 * then runs clearExpiredData with a progress window whose text follows each step, logs the clear
 * and closes the dialog. running_ keeps the dialog open and stops a second start while the deletes
 * run.
 */
#include "frm_clear_data.h"

#include "apply_texts.h"
#include "expired_data.h"
#include "frm_process.h"
#include "message_box.h"
#include "named_widgets.h"
#include "operation_log.h"
#include "pause.h"
#include "texts.h"

#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvork::maintenance {

using ui::named;

TFrmClearData::TFrmClearData(Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db)
{
    setObjectName(QStringLiteral("FrmClearData"));
    setWindowTitle(QStringLiteral("清除过期数据"));
    resize(478, 88);

    GroupBox1 = named<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("选择要清除数据的截止日期"));
    Label1 = named<QLabel>(GroupBox1, "Label1");
    Label1->setText(QStringLiteral("截止日期:"));
    Edate = named<QDateEdit>(GroupBox1, "Edate");
    Edate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    Edate->setCalendarPopup(true);
    S_Clear = named<QPushButton>(this, "S_Clear");
    S_Clear->setText(QStringLiteral("清除数据"));
    S_Close = named<QPushButton>(this, "S_Close");
    S_Close->setText(QStringLiteral("关闭"));
    // Without auto-default, Enter in the date field does not press S_Clear.
    for (QPushButton* b : {S_Clear, S_Close})
        b->setAutoDefault(false);

    auto* dateRow = new QHBoxLayout(GroupBox1);
    dateRow->addWidget(Label1);
    dateRow->addWidget(Edate, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(S_Clear);
    buttons->addWidget(S_Close);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(GroupBox1, 1);
    layout->addLayout(buttons);

    setToday(QDate::currentDate());
    connect(S_Clear, &QPushButton::clicked, this, [this] { S_ClearClick(); });
    connect(S_Close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmClearData::setToday(const QDate& today)
{
    // Kept as a property so the check at click time compares against this date, not the clock at
    // that moment.
    setProperty("today", today);
    Edate->setDate(latestCutOff(today));
}

void TFrmClearData::showEvent(QShowEvent* event)
{
    // Applied before the base showEvent, so the texts are in place when the dialog appears.
    texts::applyToScreen(this, QStringLiteral("FrmClearData"));
    QDialog::showEvent(event);
}

// Escape and the window's close button both end here, so neither closes the dialog during a clear.
void TFrmClearData::reject()
{
    if (!running_) // the screen stays while the deletes run
        QDialog::reject();
}

void TFrmClearData::S_ClearClick()
{
    if (running_)
        return;
    const QDate cutOff = Edate->date();
    // Only dates up to the latest cut-off pass; the latest cut-off itself is accepted.
    if (cutOff > latestCutOff(property("today").toDate())) {
        ui::showWarning(this, texts::resource(QStringLiteral("ClearData"),
                                              QStringLiteral("只能清除一个月以前的数据，请重新选择截止日期！")));
        return;
    }
    if (!ui::confirm(this, texts::resource(QStringLiteral("ClearHint"),
                                           QStringLiteral("清除过期数据将删除指定日期以前的考勤记录，排班信息以及管理员操作日志等，\\r\\n确定要清除吗？"))))
        return;

    // clearExpiredData runs to its end before returning, so the flag and the disabled buttons
    // cover the whole clear.
    running_ = true;
    S_Clear->setEnabled(false);
    S_Close->setEnabled(false);
    ui::TFrmProcess progress(this);
    progress.setWindowTitle(texts::resource(QStringLiteral("ClearRecCaption"), QStringLiteral("系统进程：清除过期数据")));
    progress.setText(texts::resource(QStringLiteral("ClearRecProcess1"), QStringLiteral("正在清除过期的考勤记录……")));
    progress.show();
    // progress is captured by reference, valid because the callback is only called inside
    // clearExpiredData.
    const DbStatus st = clearExpiredData(db_, cutOff, [&progress](ClearStep step) {
        switch (step) {
        case ClearStep::Punches:
            break; // its text is already showing
        case ClearStep::EditLog:
            progress.setText(texts::resource(QStringLiteral("ClearRecProcess2"),
                                             QStringLiteral("正在清除过期的考勤记录修改日志……")));
            break;
        case ClearStep::Assignments:
            progress.setText(texts::resource(QStringLiteral("ClearRecProcess3"),
                                             QStringLiteral("正在清除过期的员工排班记录……")));
            break;
        case ClearStep::OperationLog:
            progress.setText(texts::resource(QStringLiteral("ClearRecProcess4"),
                                             QStringLiteral("正在清除过期的管理员操作日志……")));
            break;
        }
    });
    // Restored whatever the outcome, before any message is shown.
    running_ = false;
    S_Clear->setEnabled(true);
    S_Close->setEnabled(true);
    if (!st.ok()) {
        progress.close();
        ui::showWarning(this, st.message());
        return;
    }
    progress.setText(texts::resource(QStringLiteral("ClearRecProcess5"), QStringLiteral("清除过期数据完成！")));
    if (DbStatus logged = oplog::write(db_, oplog::WriteOPLog12(cutOff.toString(QStringLiteral("yyyy-MM-dd"))));
        !logged.ok())
        ui::showWarning(this, logged.message());
    ui::pauseShowing(1000);
    progress.close();
    // Reached only after success; after a failure the dialog stays open for another try.
    accept();
}

} // namespace kelvork::maintenance
