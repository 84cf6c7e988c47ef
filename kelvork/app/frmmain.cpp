/*
 * The main window builds its menu and picture buttons from two tables, then serves as the registry
 * for the features. Each feature registers an opener under a menu item name, which enables that
 * item, and both runItem and pictureButtonClick look the opener up in screens_. FormCreate must
 * run after the wiring: it reads the configuration and texts, opens the connection, runs the
 * bootstrap and login seams, and then reloadLoggedInState applies rights, parameters and hooks.
 * The first show runs FormShow exactly once, for the skin, the translated texts, the clock and the
 * button layout. changeConnection repeats the connection and logged-in steps without a login.
 */
#include "frmmain.h"

#include "apply_texts.h"
#include "builtin_pictures.h"
#include "button_layout.h"
#include "connection_string.h"
#include "data_module.h"
#include "frm_about.h"
#include "frm_datalink.h"
#include "main_surface.h"
#include "menu_items.h"
#include "message_box.h"
#include "picture_button.h"
#include "rights.h"
#include "texts.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

namespace kelvork::shell {
namespace {

// The leading space lets the version be appended directly to a caption.
const QString kVersion = QStringLiteral(" V4.4.5");

// One row of the menu: an item, a separator (name only, no caption) or the start of a menu.
struct MenuRow {
    const char* name;
    const char* caption; // nullptr: a separator
    // An empty string means no shortcut (buildMenu tests its first character).
    const char* shortcut;
    bool topLevel;
};

const MenuRow kMenu[] = {
    {menu::kSystemMenu, "系统(&S)", "", true},
    {menu::kParameters, "参数设定(&C)", "", false},
    {"N1", nullptr, "", false},
    {menu::kOperators, "管理员设置(&O)", "", false},
    {menu::kPassword, "管理员设置密码(&P)", "", false},
    {"N15", nullptr, "", false},
    {menu::kRecordEditLog, "记录修改日志(&M)", "", false},
    {menu::kOperationLog, "管理员操作日志(&Z)", "", false},
    {"N14", nullptr, "", false},
    {menu::kConnection, "设置数据库连接(&L)", "", false},
    {"N2", nullptr, "", false},
    {menu::kExit, "退出系统", "Ctrl+X", false},
    {menu::kPersonnelMenu, "人事管理(&R)", "", true},
    {menu::kDepartments, "部门管理", "Ctrl+D", false},
    {menu::kEmployees, "员工维护", "Ctrl+G", false},
    {menu::kAttendanceMenu, "考勤管理(&C)", "", true},
    {menu::kHolidays, "节假日设定(&H)", "", false},
    {"N7", nullptr, "", false},
    {menu::kShifts, "班次设定", "Ctrl+B", false},
    {menu::kScheduling, "员工排班", "Ctrl+P", false},
    {"N6", nullptr, "", false},
    {menu::kRecords, "出勤记录(&R)", "", false},
    {menu::kReports, "考勤统计报表", "Ctrl+R", false},
    {menu::kExceptionsMenu, "异常处理(&Y)", "", true},
    {menu::kLeaves, "员工公出/请假", "Ctrl+L", false},
    {"N4", nullptr, "", false},
    {menu::kForgottenPunches, "忘记签到/签退处理", "Ctrl+W", false},
    {menu::kGroupPunches, "集体签到/签退处理(&T)", "", false},
    {menu::kGroupLateEarly, "集体迟到/早退处理(&J)", "", false},
    {menu::kMaintenanceMenu, "数据维护(&W)", "", true},
    {menu::kEmployeeImport, "导入人员名单", "Ctrl+Y", false},
    {menu::kRecordImport, "导入考勤记录", "Ctrl+I", false},
    {"N12", nullptr, "", false},
    {menu::kClearData, "清除过期数据(&C)", "", false},
    {"N13", nullptr, "", false},
    {menu::kCompact, "压缩和修复数据库(&Y)", "", false},
    {menu::kBackup, "备份数据库(&B)", "", false},
    {menu::kInitialise, "初始化系统(&X)", "", false},
    {menu::kExternalMenu, "外接程序(&O)", "", true},
    {menu::kExternalPrograms, "外接程序管理(&S)", "", false},
    {"N8", nullptr, "", false},
    {menu::kTerminalProgram, "连接考勤机(&L)", "", false},
    {menu::kHelpMenu, "帮助(&H)", "", true},
    {menu::kAbout, "关于(&A)...", "", false},
};

// The picture buttons: name, designed position, label, label text, the menu item it acts as
// (empty for PNG_Close), and the right checked on click (0: none).
struct ButtonRow {
    const char* name;
    int x, y;
    const char* label;
    const char* text;
    const char* item;
    int right;
};

// The coordinates are the designed layout. layoutButtons moves the whole group by the offset that
// PNG_User's position needs, so the buttons keep their places relative to one another.
const ButtonRow kButtons[] = {
    {"PNG_User", 132, 84, "S_User", "员工维护", menu::kEmployees, operators::right::kEmployees},
    {"PNG_Class", 222, 84, "S_Class", "班次设定", menu::kShifts, operators::right::kShifts},
    {"PNG_UClass", 313, 84, "S_UClass", "员工排班", menu::kScheduling, operators::right::kScheduling},
    {"PNG_Record", 313, 252, "S_Record", "出勤记录", menu::kRecords, operators::right::kRecords},
    {"PNG_Report", 405, 252, "S_Report", "统计报表", menu::kReports, operators::right::kReports},
    {"PNG_ClearData", 575, 251, "S_ClearData", "清除数据", menu::kClearData, operators::right::kClearData},
    {"PNG_NoIn", 224, 426, "S_NoIn", "忘记考勤", menu::kForgottenPunches,
     operators::right::kForgottenPunches},
    {"PNG_Free", 313, 426, "S_Free", "员工请假", menu::kLeaves, operators::right::kLeaves},
    {"PNG_ShrinkData", 578, 364, "S_ShrinkData", "压缩数据库", menu::kCompact, 0},
    {"PNG_Close", 671, 364, "S_Close", "退出系统", "", 0},
};

// A linear search over the ten rows. An unknown name gives null.
const ButtonRow* buttonRow(const QString& name)
{
    for (const ButtonRow& b : kButtons)
        if (name == QLatin1String(b.name))
            return &b;
    return nullptr;
}

// Items the main window handles itself; every other item needs a registered screen.
bool handledByMainWindow(const QString& item)
{
    // These three items are enabled from the start, and applyMenuRights never disables them.
    static const QStringList own = {menu::kConnection, menu::kExit, menu::kAbout};
    return own.contains(item);
}

// A picture file of the skin: relative to the current directory as the skin always was, then
// beside the program.
QString skinFile(const QString& relative)
{
    // The current directory wins when a file exists in both places. Neither place gives an empty
    // string.
    if (QFileInfo::exists(relative))
        return QDir::current().absoluteFilePath(relative);
    const QString beside = config::programFolder() + relative;
    return QFileInfo::exists(beside) ? beside : QString();
}

// An empty path gives a null pixmap, which the callers read as "keep what is there".
QPixmap loadPicture(const QString& path) { return path.isEmpty() ? QPixmap() : QPixmap(path); }

} // namespace

// The constructor only builds widgets. Configuration, texts, the connection and the skin wait for
// FormCreate and the first show.
Frmmain::Frmmain(TDM& dm, QWidget* parent)
    : QMainWindow(parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("Frmmain"));
    baseCaption_ = QStringLiteral("指纹考勤管理系统");
    setWindowTitle(baseCaption_ + kVersion);
    setWindowIcon(QIcon(ui::programIcon(64)));
    resize(1024, 738);
    buildMenu();
    buildButtons();
    buildStatusBar();
}

// Both flags hold only when FormCreate finished without a refused login and the window was shown
// at least once.
Frmmain::~Frmmain()
{
    // The remembered selection reaches the file only through the normal shutdown.
    if (created_ && shown_)
        config::writeSelinfo(config::programFolder(), config::selinfo());
}

// Separators are stored in items_ as well, but they get no handler and no enabled state.
void Frmmain::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* menu = nullptr;
    for (const MenuRow& row : kMenu) {
        const QString name = QString::fromLatin1(row.name);
        if (row.topLevel) {
            menu = bar->addMenu(QString::fromUtf8(row.caption));
            menu->setObjectName(name);
            continue;
        }
        QAction* a = row.caption ? menu->addAction(QString::fromUtf8(row.caption)) : menu->addSeparator();
        a->setObjectName(name);
        if (*row.shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        if (row.caption) {
            // Captioned items start disabled unless the window handles them itself. registerScreen
            // enables them later.
            a->setEnabled(handledByMainWindow(name));
            // Each lambda captures its own copy of the name.
            connect(a, &QAction::triggered, this, [this, name] { runItem(name); });
        }
        items_.insert(name, a);
    }
}

void Frmmain::buildButtons()
{
    // Buttons, labels and Image1 are children of surface_, so their positions are relative to the
    // central widget, not to the window.
    surface_ = new MainSurface(this);
    surface_->setObjectName(QStringLiteral("MainSurface"));
    setCentralWidget(surface_);
    Image1 = new QLabel(surface_);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->hide();
    for (const ButtonRow& row : kButtons) {
        const QString name = QString::fromLatin1(row.name);
        auto* b = new PictureButton(name, surface_);
        b->move(row.x, row.y);
        // The built-in pictures for states 1 to 3 come first. loadPictures may replace them with
        // skin files.
        for (int state = 1; state <= 3; ++state)
            b->setPicture(state, ui::buttonPicture(name, state));
        connect(b, &QAbstractButton::clicked, this, [this, name] { pictureButtonClick(name); });
        auto* label = new QLabel(QString::fromUtf8(row.text), surface_);
        label->setObjectName(QString::fromLatin1(row.label));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // The label is 120 wide, starts 20 left of the button and 80 below its top. For example,
        // PNG_User at (132, 84) gets a label at (112, 164, 120, 22).
        label->setGeometry(row.x - 20, row.y + 80, 120, 22);
        buttons_ << b;
        labels_ << label;
    }
    surface_->setButtons(buttons_);
}

void Frmmain::buildStatusBar()
{
    QStatusBar* sb = statusBar();
    sb->setObjectName(QStringLiteral("SB_"));
    sb->setSizeGripEnabled(false);
    sb->setStyleSheet(QStringLiteral(
        "QStatusBar { background: #eef2f7; border-top: 1px solid #c9d4e0; }"
        "QStatusBar::item { border: none; }"
        "QStatusBar QLabel { padding: 2px 6px; color: #1f3a5f; border-right: 1px solid #c9d4e0; }"));
    const int widths[4] = {135, 150, 280, 50};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(sb);
        panels_[i]->setObjectName(QStringLiteral("SB_Panel%1").arg(i));
        panels_[i]->setMinimumWidth(widths[i]);
        // The panels are marked to be left alone by the texts. Panels 2 and 3 get their texts
        // through explicit lookups in FormShow instead.
        panels_[i]->setProperty(texts::kNoTextsProperty, true);
        // Only the last panel stretches, so it takes up any spare width.
        sb->addWidget(panels_[i], i == 3 ? 1 : 0);
    }
    panels_[2]->setText(QStringLiteral("Kelvork 指纹考勤管理系统"));
    panels_[3]->setText(QStringLiteral("技术支持：请联系系统管理员"));
    // The timer is only created here. FormShow starts it and closeEvent stops it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Frmmain::Timer1Timer);
}

QString Frmmain::panelText(int panel) const
{
    // An out-of-range panel gives an empty string rather than an out-of-bounds index.
    return panel >= 0 && panel < 4 ? panels_[panel]->text() : QString();
}

QAction* Frmmain::item(const QString& name) const { return items_.value(name); }

PictureButton* Frmmain::pictureButton(const QString& name) const
{
    for (PictureButton* b : buttons_)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

// Registering the same name again replaces the opener. A name without a menu item is still stored,
// so a picture button can reach it.
void Frmmain::registerScreen(const QString& itemName, Opener open)
{
    screens_.insert(itemName, std::move(open));
    if (QAction* a = item(itemName))
        a->setEnabled(true);
}

void Frmmain::setOperatorSeams(ui::OperatorSeams seams)
{
    seams_ = std::move(seams);
    // Each of the two items is registered only when the seam supplies its opener.
    if (seams_.openOperators)
        registerScreen(QLatin1String(menu::kOperators), seams_.openOperators);
    if (seams_.openPassword)
        registerScreen(QLatin1String(menu::kPassword), seams_.openPassword);
}

// The order matters: the configuration gives the language for texts::configure, and the texts must
// be loaded before the title lookup.
bool Frmmain::FormCreate()
{
    // The date formats are the program's constants (config::kDateFormat); the program folder
    // was settled by the program entry. Here: the configuration and the texts of its language.
    const QString folder = config::programFolder();
    config_ = config::readSysConfig(folder);
    config::selinfo() = config::readSelinfo(folder);
    texts::configure(folder, config_.language);
    // The folder of the fingerprint template files.
    QDir().mkpath(folder + QStringLiteral("Template"));
    // The application's title; the language's font was read by texts::configure.
    baseCaption_ = texts::lookup("System", "Application.Title", "指纹考勤管理系统");
    setWindowTitle(baseCaption_ + kVersion);
    // created_ is set before the connection attempt, so an unconnected window still counts as
    // created.
    created_ = true;

    // The connection. A failure ends the creation here: no upgrade, no login; the window
    // opens with its menu enabled and L1 is the way forward.
    connectionString_ = config_.dbConnection;
    const bool linked = openConnection();
    if (linked) {
        // The schema upgrade ran inside the data module's open. Then the built-in operator Admin,
        // and the login.
        if (seams_.bootstrap)
            seams_.bootstrap();
        // A missing login seam counts as a passed login. A refused login clears created_, so the
        // destructor writes nothing.
        if (seams_.login && !seams_.login(this)) {
            created_ = false;
            return false;
        }
        // The logged-in state: the menu by the operator's rights, the attendance parameters and
        // what the features do after every connection.
        reloadLoggedInState();
    } else {
        ui::showWarning(this, texts::resource("LinkDBError", "数据库连接失败，请重新配置数据库！"));
    }
    // The external-program items are added by their module's registration; L4 as configured.
    if (QAction* l4 = item(QLatin1String(menu::kTerminalProgram)))
        l4->setVisible(config_.viewMenuConnDev == 1);
    return true;
}

bool Frmmain::openConnection()
{
    // connected_ is cleared first, so a failed reopen leaves the window unconnected even after an
    // earlier success.
    connected_ = false;
    const DbStatus st = dm_.open(connectionString_);
    if (!st.ok()) {
        qWarning("kelvork: %s", qPrintable(st.message()));
        return false;
    }
    connected_ = true;
    // The file-only items follow each successful open. A failed open keeps their previous
    // visibility.
    updateFileDatabaseItems();
    return true;
}

// Compaction, backup and initialisation apply to a database file only.
void Frmmain::updateFileDatabaseItems()
{
    const bool file = isFileConnection(connectionString_);
    for (const char* name : {menu::kCompact, menu::kBackup, menu::kInitialise})
        if (QAction* a = item(QString::fromLatin1(name)))
            a->setVisible(file);
}

void Frmmain::applyMenuRights()
{
    // The seam runs first. Then every item without an opener is forced off, so the seam cannot
    // enable an unregistered item.
    if (seams_.applyMenuRights)
        seams_.applyMenuRights(this);
    for (auto it = items_.constBegin(); it != items_.constEnd(); ++it)
        if (!it.value()->isSeparator() && !handledByMainWindow(it.key()) && !screens_.contains(it.key()))
            it.value()->setEnabled(false);
}

void Frmmain::reloadLoggedInState()
{
    // The order is rights, then the parameter loader, then the connected hooks in registration
    // order.
    applyMenuRights();
    if (loadParameters_)
        loadParameters_();
    for (const auto& hook : connectedHooks_)
        hook();
}

void Frmmain::setMenuTail(const QString& menuName, std::vector<MenuEntry> entries)
{
    // The menu is found by object name. An unknown name does nothing.
    auto* menu = menuBar()->findChild<QMenu*>(menuName);
    if (!menu)
        return;
    // Taking the old list out means a second call replaces the tail instead of adding to it.
    // deleteLater defers the deletion, so an action whose trigger led here is not destroyed inside
    // its own signal.
    for (QAction* old : menuTails_.take(menuName)) {
        menu->removeAction(old);
        old->deleteLater();
    }
    // operator[] creates the list, so even an empty `entries` leaves an (empty) tail on record.
    QList<QAction*>& tail = menuTails_[menuName];
    for (MenuEntry& entry : entries) {
        QAction* a = menu->addAction(entry.caption);
        connect(a, &QAction::triggered, this, std::move(entry.run));
        tail << a;
    }
}

void Frmmain::changeConnection(const QString& newConnection)
{
    // The Cancel path of L1 passes the current string back, so it ends here with nothing written
    // and no reconnect.
    if (newConnection == connectionString_)
        return;
    QString error;
    // A failed write is only logged, and the reconnect still goes ahead.
    if (!config::writeDbConnection(config::programFolder(), newConnection, &error))
        qWarning("kelvork: Pendrix.dat not written: %s", qPrintable(error));
    // The logger runs while the data module still holds the old connection. It runs only when that
    // connection was open.
    if (connected_ && logConnectionChange_)
        logConnectionChange_(databaseFilePath(newConnection));
    connectionString_ = newConnection;
    // On failure connectionString_ already holds the new string and connected_ is false, so a
    // later L1 starts from the new string.
    if (!openConnection()) {
        ui::showWarning(this, texts::resource("LinkDBError", "数据库连接失败，请重新配置数据库！"));
        return;
    }
    reloadLoggedInState();
}

void Frmmain::openItem(const QString& itemName)
{
    // Unknown or disabled items are ignored. trigger() runs the same handler as a menu click.
    if (QAction* a = item(itemName); a && a->isEnabled())
        a->trigger();
}

void Frmmain::runItem(const QString& name)
{
    if (name == QLatin1String(menu::kExit)) {
        close();
    } else if (name == QLatin1String(menu::kConnection)) {
        L1Click();
    } else if (name == QLatin1String(menu::kAbout)) {
        A1Click();
    } else if (auto it = screens_.constFind(name); it != screens_.constEnd()) {
        // An opener is called with the main window as its parent widget.
        it.value()(this);
        if (name == QLatin1String(menu::kOperators)) // the operator may have renamed himself
            panels_[1]->setText(QStringLiteral("  ") +
                                (seams_.operatorName ? seams_.operatorName() : QString()));
    }
}

void Frmmain::pictureButtonClick(const QString& buttonName)
{
    const ButtonRow* row = buttonRow(buttonName);
    if (!row)
        return;
    if (!*row->item) {
        close();
        return;
    }
    // The right is checked only for rows with a right above 0 and only when the hasRight seam is
    // set; without that seam every button is allowed.
    if (row->right > 0 && seams_.hasRight && !seams_.hasRight(row->right)) {
        ui::showNotice(this, texts::resource("NoRight", "您没有该功能的使用权限，请与管理员联系！"));
        return;
    }
    // A button acts as its menu item even when that item is hidden or disabled by the rights.
    const QString name = QString::fromLatin1(row->item);
    // An item with no registered opener makes its button do nothing.
    if (auto it = screens_.constFind(name); it != screens_.constEnd())
        it.value()(this);
}

void Frmmain::L1Click()
{
    const QString chosen = TFrmDataLink::getConnectionString(this, connectionString_);
    changeConnection(chosen);
}

void Frmmain::A1Click()
{
    TFrmAbout about(this);
    about.exec();
}

void Frmmain::showEvent(QShowEvent* event)
{
    // shown_ makes FormShow run once. Later shows, such as after a restore, skip it.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QMainWindow::showEvent(event);
}

void Frmmain::FormShow()
{
    loadPictures();
    panels_[1]->setText(QStringLiteral("  ") + (seams_.operatorName ? seams_.operatorName() : QString()));
    // Caption, labels, buttons and menu items from section "Frmmain" (the caption's key lives in
    // section "FrmMain", the same section to the profile rules); the current texts are defaults.
    setWindowTitle(baseCaption_);
    texts::applyToScreen(this, QStringLiteral("Frmmain"));
    // The version is appended after the texts are applied, so a translated caption still ends with
    // it.
    setWindowTitle(windowTitle() + kVersion);
    QFont labelFont = texts::screenFont();
    for (QLabel* l : labels_)
        l->setFont(labelFont);
    panels_[2]->setText(texts::lookup("Frmmain", "SB_.Panels[2].Text", panels_[2]->text()));
    panels_[3]->setText(texts::lookup("Frmmain", "SB_.Panels[3].Text", panels_[3]->text()));
    // Filling the clock panel at once avoids an empty panel during the timer's first second.
    Timer1Timer();
    Timer1->start();
    // The group is laid out on the first show, when the frame geometry is known.
    layoutButtons();
}

void Frmmain::loadPictures()
{
    surface_->setLayers(loadPicture(skinFile(QStringLiteral("pngbmp/back.png"))),
                        loadPicture(skinFile(QStringLiteral("pngbmp/backleft.png"))),
                        loadPicture(skinFile(QStringLiteral("pngbmp/backright.png"))), baseCaption_);
    for (PictureButton* b : buttons_) {
        for (int state = 1; state <= 3; ++state) {
            const QPixmap pm =
                loadPicture(skinFile(QStringLiteral("pngbmp/%1%2.png").arg(b->objectName()).arg(state)));
            // A missing skin file keeps the picture already set for that state.
            if (!pm.isNull())
                b->setPicture(state, pm);
        }
    }
    const QPixmap main = loadPicture(QFileInfo::exists(config::programFolder() + QStringLiteral("main.jpg"))
                                         ? config::programFolder() + QStringLiteral("main.jpg")
                                         : QString());
    if (!main.isNull()) {
        Image1->setPixmap(main);
        // Image1 covers the whole surface and is lowered beneath the buttons and labels, which
        // share its parent.
        Image1->setGeometry(surface_->rect());
        Image1->show();
        Image1->lower();
    }
}

void Frmmain::Timer1Timer()
{
    panels_[0]->setText(QStringLiteral("  ") +
                        QDateTime::currentDateTime().toString(QString::fromLatin1(config::kDateTimeFormat)));
}

void Frmmain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Image1 is null until buildButtons has run.
    if (Image1)
        Image1->setGeometry(surface_->rect());
    layoutButtons();
}

void Frmmain::layoutButtons()
{
    PictureButton* user = pictureButton(QStringLiteral("PNG_User"));
    if (!user)
        return;
    const QRect frame = frameGeometry();
    // The outer size includes the window frame. For a 1024 x 738 outer size, a = (1024 - 647) / 2
    // - 132 = 56 and b = (738 - 455) / 2 - 84 = 57, so the whole group moves 56 right and 57 down.
    const QSize outer = frame.isValid() && frame.width() >= width() ? frame.size() : size();
    const QPoint shift = buttonShift(outer, user->pos());
    // Once PNG_User is at its target, a repeat call for the same size yields a null shift, so
    // nothing moves and nothing is repainted.
    if (shift.isNull())
        return;
    for (PictureButton* b : buttons_)
        b->move(b->pos() + shift);
    for (QLabel* l : labels_)
        l->move(l->pos() + shift);
    // surface_ was given the buttons through setButtons, so it is repainted after they move.
    surface_->update();
}

void Frmmain::closeEvent(QCloseEvent* event)
{
    // Exit, PNG_Close and the window's own close all pass this confirmation. Declining keeps the
    // window open and the clock running.
    if (!ui::confirm(this, texts::resource("ExitSystem", "确定要退出考勤管理系统吗？   "))) {
        event->ignore();
        return;
    }
    Timer1->stop();
    event->accept();
}

} // namespace kelvork::shell
