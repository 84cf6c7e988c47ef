/*
 * Lets the operator add or change one terminal entry and checks it before handing it back. The
 * constructor creates the named widgets, lays them out as a form above an OK/Cancel row, fills
 * them from `entry` and connects the kind box and the buttons. KindChange enables the port and
 * phone fields to match the chosen kind. S_OKClick checks the serial number, its uniqueness
 * against `taken_` and, for dial-up, the phone text, then writes `entry_` and accepts. The caller
 * reads entry() only after acceptance.
 */
#include "frm_terminal.h"

#include "apply_texts.h"
#include "message_box.h"
#include "named_widgets.h"
#include "texts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

namespace termdesk {

using kelvork::ui::named;

TFrmTerminal::TFrmTerminal(const TerminalEntry& entry, std::set<std::uint32_t> taken, QWidget* parent)
    : QDialog(parent)
    , entry_(entry)
    , taken_(std::move(taken))
{
    setObjectName(QStringLiteral("FrmTerminal"));
    setWindowTitle(QStringLiteral("终端"));
    K_Kind = named<QComboBox>(this, "K_Kind");
    // The combo index is cast to TerminalKind here and in both slots, so these three items must
    // stay in the enum's order.
    K_Kind->addItems({QStringLiteral("串口"), QStringLiteral("网络"), QStringLiteral("拨号")});
    U_Sno = named<QLineEdit>(this, "U_Sno");
    // Ten characters fit the largest accepted serial, 4294967295.
    U_Sno->setMaxLength(10);
    U_Port = named<QSpinBox>(this, "U_Port");
    U_Port->setRange(1, 9);
    U_Phone = named<QLineEdit>(this, "U_Phone");
    U_Phone->setMaxLength(40);
    U_Sensorid = named<QLineEdit>(this, "U_Sensorid");
    U_Sensorid->setMaxLength(kSensoridWidth);
    S_OK = named<QPushButton>(this, "S_OK");
    S_OK->setText(QStringLiteral("确定"));
    S_OK->setDefault(true);
    S_Cancel = named<QPushButton>(this, "S_Cancel");
    S_Cancel->setText(QStringLiteral("取消"));

    auto* form = new QFormLayout;
    const auto label = [this](const char* name, const QString& text) {
        auto* l = named<QLabel>(this, name);
        l->setText(text);
        return l;
    };
    form->addRow(label("Lb_Kind", QStringLiteral("类型")), K_Kind);
    form->addRow(label("Lb_Sno", QStringLiteral("序列号")), U_Sno);
    form->addRow(label("Lb_Port", QStringLiteral("串口 COM")), U_Port);
    form->addRow(label("Lb_Phone", QStringLiteral("电话号码")), U_Phone);
    form->addRow(label("Lb_Sensorid", QStringLiteral("机号")), U_Sensorid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(S_OK);
    buttons->addWidget(S_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    K_Kind->setCurrentIndex(static_cast<int>(entry.kind));
    // A zero serial leaves the field blank instead of showing "0", which S_OKClick would reject
    // anyway.
    if (entry.sno != 0)
        U_Sno->setText(QString::number(entry.sno));
    // TCP entries are stored with port 0, which is below the spin box range of 1..9, so they fall
    // back to 1.
    U_Port->setValue(entry.port > 0 ? entry.port : 1);
    U_Phone->setText(entry.phone);
    U_Sensorid->setText(entry.sensorid);
    // Connected after setCurrentIndex above, so filling the form does not call KindChange; the
    // explicit call at the end sets the first enabled states.
    connect(K_Kind, &QComboBox::currentIndexChanged, this, &TFrmTerminal::KindChange);
    connect(S_OK, &QPushButton::clicked, this, &TFrmTerminal::S_OKClick);
    connect(S_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    kelvork::texts::applyToScreen(this, objectName());
    // Without this call, a dial-up entry would open with its phone field enabled only by chance,
    // since KindChange has not yet run.
    KindChange();
}

void TFrmTerminal::KindChange()
{
    const auto kind = static_cast<TerminalKind>(K_Kind->currentIndex());
    // Serial and dial-up terminals both use a COM port; a TCP terminal has none.
    U_Port->setEnabled(kind != TerminalKind::Tcp);
    U_Phone->setEnabled(kind == TerminalKind::Dialup);
}

void TFrmTerminal::S_OKClick()
{
    using kelvork::texts::resource;
    bool ok = false;
    // Empty, negative or non-numeric text leaves `ok` false.
    const qulonglong sno = U_Sno->text().trimmed().toULongLong(&ok);
    // "4294967296" parses but is above the 32-bit range and "0" is refused, so only 1..4294967295
    // passes.
    if (!ok || sno == 0 || sno > 0xFFFFFFFFull) {
        kelvork::ui::showWarning(
            this,
            resource(QStringLiteral("BadSno"), QStringLiteral("序列号必须是 1 到 4294967295 之间的整数。")));
        U_Sno->setFocus();
        return;
    }
    // `taken_` holds only the other terminals, so keeping an entry's own serial passes.
    if (taken_.count(static_cast<std::uint32_t>(sno)) > 0) {
        kelvork::ui::showWarning(
            this,
            resource(QStringLiteral("SnoTaken"), QStringLiteral("序列号 %1 已在终端列表中。")).arg(sno));
        U_Sno->setFocus();
        return;
    }
    const auto kind = static_cast<TerminalKind>(K_Kind->currentIndex());
    const QString phone = U_Phone->text().trimmed();
    // What a modem dials: digits, the dial modifiers and separators; nothing that ends the command.
    static const QRegularExpression dialable(QStringLiteral("^[0-9*#,WwPpTt+ -]+$"));
    if (kind == TerminalKind::Dialup && !dialable.match(phone).hasMatch()) {
        kelvork::ui::showWarning(
            this,
            resource(QStringLiteral("BadPhone"),
                     QStringLiteral("请输入拨号终端的电话号码（数字、逗号、W、P、*、#）。")));
        U_Phone->setFocus();
        return;
    }
    entry_.kind = kind;
    entry_.sno = static_cast<std::uint32_t>(sno);
    // Fields that do not apply to the kind are cleared, so a terminal switched to TCP keeps no
    // stale port or phone.
    entry_.port = kind == TerminalKind::Tcp ? 0 : U_Port->value();
    entry_.phone = kind == TerminalKind::Dialup ? phone : QString();
    const QString sensorid = U_Sensorid->text().trimmed();
    // A blank terminal number is derived from the serial.
    entry_.sensorid = sensorid.isEmpty() ? defaultSensorid(entry_.sno) : sensorid;
    // Existing check types are kept; only an empty list gets the defaults.
    if (entry_.checktypes.isEmpty())
        entry_.checktypes = defaultChecktypes();
    accept();
}

} // namespace termdesk
