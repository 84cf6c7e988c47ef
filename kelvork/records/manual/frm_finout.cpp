/*
 * Builds the forgotten-punch dialog and adds one hand-entered punch for one chosen employee. The
 * constructor lays out the fields and builds the department picker from the operator's department
 * rights. When that succeeds, it restores the remembered department and fills U_Code through
 * U_DeptChange. The first showEvent applies the screen texts and fills U_type with the manual
 * punch types. S_OKClick turns the chosen employee, date, time and type into a ManualPunch and
 * hands it to addForgottenPunch with a reason text and the operator's name. On success it disables
 * S_OK until the enableOK connections switch it back on.
 */
#include "frm_finout.h"

#include "apply_texts.h"
#include "dept_tree_widgets.h"
#include "employee_choices.h"
#include "finout_store.h"
#include "message_box.h"
#include "named_widgets.h"
#include "punch_types.h"
#include "rights.h"
#include "sys_config.h"
#include "texts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace kelvork::finout {

namespace {

using ui::named;
using ui::namedLabel;

} // namespace

TFrmFInout::TFrmFInout(Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db)
{
    setObjectName(QStringLiteral("FrmFInout"));
    setWindowTitle(QStringLiteral("忘记签到/签退处理"));

    Label1 = namedLabel(this, "Label1", QStringLiteral("工作部门:"));
    U_Dept = named<ui::DeptPicker>(this, "U_Dept");
    U_Dept->setProperty(texts::kNoTextsProperty, true);
    Label2 = namedLabel(this, "Label2", QStringLiteral("员工编号:"));
    U_Code = named<QComboBox>(this, "U_Code");
    U_Code->setProperty(texts::kNoTextsProperty, true); // employees from the database
    U_Code->setMaxVisibleItems(16);
    Label3 = namedLabel(this, "Label3", QStringLiteral("考勤状态:"));
    U_type = named<QComboBox>(this, "U_type");
    U_type->setProperty(texts::kNoTextsProperty, true); // its entries are the key UType
    Label4 = namedLabel(this, "Label4", QStringLiteral("考勤时间:"));
    U_date = named<QDateEdit>(this, "U_date");
    U_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    U_date->setCalendarPopup(true);
    U_date->setDate(QDate::currentDate());
    U_time = named<QTimeEdit>(this, "U_time");
    U_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // New punches default to 08:00:00 on today's date.
    U_time->setTime(QTime(8, 0, 0));
    S_OK = named<QPushButton>(this, "S_OK");
    S_OK->setText(QStringLiteral("增加(&A)"));
    S_Exit = named<QPushButton>(this, "S_Exit");
    S_Exit->setText(QStringLiteral("关闭(&C)"));

    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(U_Dept, 0, 1, 1, 2);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(U_Code, 1, 1, 1, 2);
    fields->addWidget(Label3, 2, 0);
    fields->addWidget(U_type, 2, 1, 1, 2);
    fields->addWidget(Label4, 3, 0);
    fields->addWidget(U_date, 3, 1);
    fields->addWidget(U_time, 3, 2);
    fields->setColumnMinimumWidth(1, 130);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(S_OK);
    buttons->addWidget(S_Exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog take its layout's size hint and keeps the user from resizing
    // it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(S_OK, &QPushButton::clicked, this, &TFrmFInout::S_OKClick);
    connect(S_Exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(U_Dept, &ui::DeptPicker::deptChosen, this, [this] { U_DeptChange(); });
    // Another employee or moment is another punch; another type of the same punch is not.
    const auto enableOK = [this] { S_OK->setEnabled(true); };
    connect(U_Code, &QComboBox::currentIndexChanged, this, enableOK);
    connect(U_date, &QDateEdit::dateChanged, this, enableOK);
    connect(U_time, &QTimeEdit::timeChanged, this, enableOK);

    // Only when the tree is built are the remembered department restored and U_Code filled.
    // Otherwise U_Code stays empty, and S_OKClick answers with the SelectUser warning.
    if (U_Dept->buildGuarded(this, db_,
                             {ui::DeptTreeKind::Permitted, operators::CZY().deptRights, {}, false})) {
        U_Dept->restoreRemembered(config::selinfo().dept);
        U_DeptChange();
    }
}

void TFrmFInout::preset(const QString& userid, const QDate& date)
{
    // findData matches the Userid stored as item data at addItem. When the list lacks that
    // employee, the result is -1 and the current choice stays.
    if (const int at = U_Code->findData(userid); at >= 0)
        U_Code->setCurrentIndex(at);
    // A default-constructed QDate is invalid, so a caller can pass one to keep today's date.
    if (date.isValid())
        U_date->setDate(date);
}

void TFrmFInout::showEvent(QShowEvent* event)
{
    // shown_ makes this run on the first show only, so showing the dialog again keeps the
    // operator's chosen punch type.
    if (!shown_) {
        shown_ = true;
        texts::applyToScreen(this, QStringLiteral("FrmFInout"));
        U_type->clear();
        U_type->addItems(records::manualPunchTypeNames());
        U_type->setCurrentIndex(0);
    }
    QDialog::showEvent(event);
}

void TFrmFInout::U_DeptChange()
{
    // The picker's choice is narrowed to the operator's own department list. When nothing is left,
    // U_Code keeps its previous entries.
    const QList<int> deptids = U_Dept->filter(operators::CZY().deptList);
    if (deptids.isEmpty())
        return;
    std::vector<records::EmployeeChoice> employees;
    // A failed read still shows its warning, and the list is then refilled from whatever
    // `employees` holds.
    if (DbStatus st = records::readEmployeeChoices(db_, deptids, employees); !st.ok())
        ui::showWarning(this, st.message());
    U_Code->clear();
    for (const records::EmployeeChoice& e : employees)
        U_Code->addItem(records::employeeEntry(e), e.Userid);
    // Each index change here (clear, the first addItem, this reset) fires enableOK, so choosing a
    // new department also re-enables S_OK.
    U_Code->setCurrentIndex(-1); // the operator picks the employee
}

void TFrmFInout::S_OKClick()
{
    if (U_Code->currentIndex() < 0) {
        ui::showWarning(this,
                        texts::resource(QStringLiteral("SelectUser"),
                                        QStringLiteral("请选择要进行 “忘签到/签退处理” 的员工！")));
        return;
    }
    // Checktime is the date and the time joined by one space, e.g. a time of 08:00:00 gives
    // "<yyyy-MM-dd> 08:00:00".
    const ManualPunch punch {U_Code->currentData().toString(),
                             U_date->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                                 U_time->time().toString(QStringLiteral("HH:mm:ss")),
                             records::manualPunchTypeCode(U_type->currentIndex())};
    // When the type code for the current U_type index is empty, the click ends without a message
    // and nothing is written.
    if (punch.Checktype.isEmpty())
        return;
    const AddResult r = addForgottenPunch(
        db_, punch, texts::resource(QStringLiteral("RecordEditWhys1"), QStringLiteral("忘记签到/签退处理")),
        operators::CZY().name);
    // Every outcome other than Added gets the same "may already exist" text, with the store's own
    // message on a second line when it has one.
    if (r.outcome != AddOutcome::Added) {
        QString text = texts::resource(QStringLiteral("AddError"),
                                       QStringLiteral("增加记录失败，可能是该记录已经存在！"));
        if (!r.message.isEmpty())
            text += QLatin1Char('\n') + r.message;
        ui::showWarning(this, text);
        return;
    }
    // Stays disabled until U_Code, U_date or U_time changes. A change of U_type alone does not
    // re-enable it.
    S_OK->setEnabled(false);
}

} // namespace kelvork::finout
