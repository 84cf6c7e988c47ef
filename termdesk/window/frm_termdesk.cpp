/*
 * Main window of the terminal manager: a terminal list merged from Termdesk.dat and the library's
 * connection report, tab pages for clock and network, persons and fingerprint templates, and
 * clocking records, plus a progress bar and a log. Each terminal command goes through runner_: the
 * job runs as a runner job, reaches the terminal, does its work, releases the terminal, and
 * returns an Apply closure that updates the widgets afterwards. While runner_ is busy,
 * WorkingChange disables the controls and the one-second connection refresh is skipped. Realtime
 * collection polls through a second runner on a 500 ms timer. List edits go through saveConfig,
 * which refuses them while the file could not be read.
 */
#include "frm_termdesk.h"

#include "apply_texts.h"
#include "collector.h"
#include "frm_terminal.h"
#include "message_box.h"
#include "named_widgets.h"
#include "realtime_collector.h"
#include "summary_text.h"
#include "sys_config.h"
#include "table_models.h"
#include "terminal_link.h"
#include "texts.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace termdesk {

using kelvork::texts::resource;
using kelvork::ui::named;
using kelvork::ui::namedAction;
using kelvork::ui::namedButton;
using kelvork::ui::namedLabel;

namespace {

// Used as the window's object name, and so as the section applyToScreen looks up.
constexpr auto kSection = "FrmTermdesk";

QString nowText() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// A read-only table that selects whole rows, one at a time; both the terminal list and the person
// list use it.
QTableView* grid(QWidget* parent, const char* name)
{
    auto* v = named<QTableView>(parent, name);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->verticalHeader()->hide();
    v->horizontalHeader()->setStretchLastSection(true);
    return v;
}

} // namespace

TFrmTermdesk::TFrmTermdesk(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent)
    , folder_(programFolder)
{
    // Set before FormShow, because applyToScreen is passed objectName().
    setObjectName(QString::fromLatin1(kSection));
    const QString connection = kelvork::config::readSysConfig(folder_).dbConnection;
    // Two runners on one connection: runner_ drives the busy state through busyChanged, while
    // realtimeRunner_ has no such connection, so realtime polls never disable the operator's
    // controls.
    runner_ = std::make_unique<JobRunner>(connection);
    realtimeRunner_ = std::make_unique<JobRunner>(connection);
    buildControls();
    connect(runner_.get(), &JobRunner::busyChanged, this, &TFrmTermdesk::WorkingChange);
    connect(runner_.get(), &JobRunner::progress, this, [this](int done, int total) {
        // A maximum of 0 (with a minimum of 0) makes QProgressBar show a busy indicator, not a
        // percentage.
        P_Progress->setMaximum(total > 0 ? total : 0); // 0: busy without a known end
        P_Progress->setValue(done);
    });
    FormShow();
}

TFrmTermdesk::~TFrmTermdesk()
{
    // The timers stop first, so neither RefreshConnections nor RealtimeTick starts work while the
    // runners are destroyed. The collector is stopped and the terminals are disconnected only
    // after that.
    connectionTimer_->stop();
    realtimeTimer_->stop();
    realtimeRunner_.reset();
    runner_.reset();
    if (realtime_)
        realtime_->stop();
    disconnectTerminals();
}

void TFrmTermdesk::buildControls()
{
    setWindowTitle(QStringLiteral("Termdesk 终端管理"));
    N_System = named<QMenu>(this, "N_System");
    N_System->setTitle(QStringLiteral("系统(&S)"));
    N_CollectAll = namedAction(this, "N_CollectAll", QStringLiteral("采集全部终端(&C)"));
    N_Realtime = namedAction(this, "N_Realtime", QStringLiteral("实时采集(&R)"));
    // Being checkable, the action emits toggled(bool), and N_RealtimeToggle both starts and stops
    // realtime mode with it.
    N_Realtime->setCheckable(true);
    N_Exit = namedAction(this, "N_Exit", QStringLiteral("退出(&X)"));
    N_System->addActions({N_CollectAll, N_Realtime});
    N_System->addSeparator();
    N_System->addAction(N_Exit);
    N_Terminal = named<QMenu>(this, "N_Terminal");
    N_Terminal->setTitle(QStringLiteral("终端(&T)"));
    N_AddTerminal = namedAction(this, "N_AddTerminal", QStringLiteral("添加终端(&A)"));
    N_EditTerminal = namedAction(this, "N_EditTerminal", QStringLiteral("修改终端(&M)"));
    N_RemoveTerminal = namedAction(this, "N_RemoveTerminal", QStringLiteral("删除终端(&D)"));
    N_Terminal->addActions({N_AddTerminal, N_EditTerminal, N_RemoveTerminal});
    menuBar()->addMenu(N_System);
    menuBar()->addMenu(N_Terminal);

    auto* central = new QWidget(this);
    DB_Terminal = grid(central, "DB_Terminal");
    terminals_ = new TerminalListModel(this);
    DB_Terminal->setModel(terminals_);

    PC_Terminal = named<QTabWidget>(central, "PC_Terminal");
    // The clock, identity and network page
    auto* clockPage = named<QWidget>(PC_Terminal, "TS_Clock");
    L_Clock = namedLabel(clockPage, "L_Clock", QString());
    L_Clock->setProperty(kelvork::texts::kNoTextsProperty, true);
    B_ReadClock = namedButton(clockPage, "B_ReadClock", QStringLiteral("读取时钟(&R)"));
    B_SetClock = namedButton(clockPage, "B_SetClock", QStringLiteral("同步电脑时间(&S)"));
    L_Info = namedLabel(clockPage, "L_Info", QString());
    L_Info->setProperty(kelvork::texts::kNoTextsProperty, true);
    L_Info->setWordWrap(true);
    B_ReadInfo = namedButton(clockPage, "B_ReadInfo", QStringLiteral("读取信息(&I)"));
    U_IP = named<QLineEdit>(clockPage, "U_IP");
    U_Mask = named<QLineEdit>(clockPage, "U_Mask");
    U_Gateway = named<QLineEdit>(clockPage, "U_Gateway");
    U_Server = named<QLineEdit>(clockPage, "U_Server");
    U_MAC = named<QLineEdit>(clockPage, "U_MAC");
    for (QLineEdit* e : {U_IP, U_Mask, U_Gateway, U_Server})
        e->setMaxLength(15);
    U_MAC->setMaxLength(17);
    B_ReadNet = namedButton(clockPage, "B_ReadNet", QStringLiteral("读取网络设置(&N)"));
    B_SetNet = namedButton(clockPage, "B_SetNet", QStringLiteral("写入网络设置(&W)"));
    {
        auto* clockBox = named<QGroupBox>(clockPage, "G_Clock");
        clockBox->setTitle(QStringLiteral("时钟"));
        auto* c = new QGridLayout(clockBox);
        c->addWidget(namedLabel(clockBox, "Lb_Clock", QStringLiteral("终端时间")), 0, 0);
        c->addWidget(L_Clock, 0, 1, 1, 2);
        c->addWidget(B_ReadClock, 1, 1);
        c->addWidget(B_SetClock, 1, 2);
        auto* infoBox = named<QGroupBox>(clockPage, "G_Info");
        infoBox->setTitle(QStringLiteral("终端信息"));
        auto* i = new QVBoxLayout(infoBox);
        i->addWidget(L_Info);
        i->addWidget(B_ReadInfo, 0, Qt::AlignLeft);
        auto* netBox = named<QGroupBox>(clockPage, "G_Net");
        netBox->setTitle(QStringLiteral("网络设置"));
        auto* n = new QFormLayout(netBox);
        n->addRow(namedLabel(netBox, "Lb_IP", QStringLiteral("IP 地址")), U_IP);
        n->addRow(namedLabel(netBox, "Lb_Mask", QStringLiteral("子网掩码")), U_Mask);
        n->addRow(namedLabel(netBox, "Lb_Gateway", QStringLiteral("网关")), U_Gateway);
        n->addRow(namedLabel(netBox, "Lb_Server", QStringLiteral("服务器 IP")), U_Server);
        n->addRow(namedLabel(netBox, "Lb_MAC", QStringLiteral("MAC 地址")), U_MAC);
        auto* nb = new QHBoxLayout;
        nb->addWidget(B_ReadNet);
        nb->addWidget(B_SetNet);
        n->addRow(nb);
        auto* page = new QVBoxLayout(clockPage);
        page->addWidget(clockBox);
        page->addWidget(infoBox);
        page->addWidget(netBox);
        page->addStretch();
    }
    PC_Terminal->addTab(clockPage, QStringLiteral("时钟与设置"));

    // The persons and templates page
    auto* personPage = named<QWidget>(PC_Terminal, "TS_Persons");
    DB_Person = grid(personPage, "DB_Person");
    persons_ = new PersonListModel(this);
    DB_Person->setModel(persons_);
    U_PersonId = named<QSpinBox>(personPage, "U_PersonId");
    // Person ids from 1 up to the largest 32-bit signed value.
    U_PersonId->setRange(1, 2147483647);
    U_PersonName = named<QLineEdit>(personPage, "U_PersonName");
    U_PersonName->setMaxLength(15);
    B_ListPersons = namedButton(personPage, "B_ListPersons", QStringLiteral("读取人员(&L)"));
    B_SavePerson = namedButton(personPage, "B_SavePerson", QStringLiteral("添加或修改(&V)"));
    B_DeletePerson = namedButton(personPage, "B_DeletePerson", QStringLiteral("删除人员(&E)"));
    U_Finger = named<QSpinBox>(personPage, "U_Finger");
    // Finger numbers 0 to 9.
    U_Finger->setRange(0, 9);
    U_TemplateFile = named<QLineEdit>(personPage, "U_TemplateFile");
    B_Browse = namedButton(personPage, "B_Browse", QStringLiteral("浏览(&B)..."));
    B_TemplateToFile = namedButton(personPage, "B_TemplateToFile", QStringLiteral("指纹存为文件(&F)"));
    B_TemplateFromFile = namedButton(personPage, "B_TemplateFromFile", QStringLiteral("从文件写入指纹(&P)"));
    {
        auto* form = new QFormLayout;
        form->addRow(namedLabel(personPage, "Lb_PersonId", QStringLiteral("编号")), U_PersonId);
        form->addRow(namedLabel(personPage, "Lb_PersonName", QStringLiteral("姓名")), U_PersonName);
        auto* pb = new QHBoxLayout;
        pb->addWidget(B_ListPersons);
        pb->addWidget(B_SavePerson);
        pb->addWidget(B_DeletePerson);
        form->addRow(pb);
        auto* tBox = named<QGroupBox>(personPage, "G_Template");
        tBox->setTitle(QStringLiteral("指纹模板"));
        auto* t = new QGridLayout(tBox);
        t->addWidget(namedLabel(tBox, "Lb_Finger", QStringLiteral("手指")), 0, 0);
        t->addWidget(U_Finger, 0, 1);
        t->addWidget(namedLabel(tBox, "Lb_TemplateFile", QStringLiteral("文件")), 1, 0);
        t->addWidget(U_TemplateFile, 1, 1);
        t->addWidget(B_Browse, 1, 2);
        t->addWidget(B_TemplateToFile, 2, 1);
        t->addWidget(B_TemplateFromFile, 2, 2);
        auto* page = new QVBoxLayout(personPage);
        page->addWidget(DB_Person, 1);
        page->addLayout(form);
        page->addWidget(tBox);
    }
    PC_Terminal->addTab(personPage, QStringLiteral("人员与指纹"));

    // The clocking records page
    auto* recordPage = named<QWidget>(PC_Terminal, "TS_Records");
    B_Download = namedButton(recordPage, "B_Download", QStringLiteral("下载记录(&D)"));
    B_Clear = namedButton(recordPage, "B_Clear", QStringLiteral("清除终端记录(&C)"));
    U_RecallCount = named<QSpinBox>(recordPage, "U_RecallCount");
    // From 1 to 100000 records may be recalled; 100 is preset.
    U_RecallCount->setRange(1, 100000);
    U_RecallCount->setValue(100);
    B_Recall = namedButton(recordPage, "B_Recall", QStringLiteral("找回记录(&R)"));
    L_DownloadResult = namedLabel(recordPage, "L_DownloadResult", QString());
    L_DownloadResult->setProperty(kelvork::texts::kNoTextsProperty, true);
    L_DownloadResult->setWordWrap(true);
    {
        auto* page = new QGridLayout(recordPage);
        page->addWidget(B_Download, 0, 0);
        page->addWidget(B_Clear, 0, 1);
        page->addWidget(namedLabel(recordPage, "Lb_RecallCount", QStringLiteral("找回条数")), 1, 0);
        page->addWidget(U_RecallCount, 1, 1);
        page->addWidget(B_Recall, 1, 2);
        page->addWidget(L_DownloadResult, 2, 0, 1, 3);
        page->setRowStretch(3, 1);
    }
    PC_Terminal->addTab(recordPage, QStringLiteral("考勤记录"));

    P_Progress = named<QProgressBar>(central, "P_Progress");
    P_Progress->setValue(0);
    B_Cancel = namedButton(central, "B_Cancel", QStringLiteral("取消"));
    // Enabled only while runner_ works; WorkingChange keeps it that way.
    B_Cancel->setEnabled(false);
    L_Log = named<QListWidget>(central, "L_Log");
    L_Log->setProperty(kelvork::texts::kNoTextsProperty, true);

    auto* split = new QSplitter(Qt::Horizontal, central);
    split->addWidget(DB_Terminal);
    split->addWidget(PC_Terminal);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    split->setSizes({480, 560});
    // Terminal columns take the width of their contents instead of fixed widths.
    DB_Terminal->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* progress = new QHBoxLayout;
    progress->addWidget(P_Progress, 1);
    progress->addWidget(B_Cancel);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(split, 3);
    layout->addLayout(progress);
    layout->addWidget(L_Log, 1);
    setCentralWidget(central);
    resize(1080, 660);

    connect(N_CollectAll, &QAction::triggered, this, &TFrmTermdesk::N_CollectAllClick);
    connect(N_Realtime, &QAction::toggled, this, &TFrmTermdesk::N_RealtimeToggle);
    connect(N_Exit, &QAction::triggered, this, &QWidget::close);
    connect(N_AddTerminal, &QAction::triggered, this, &TFrmTermdesk::N_AddTerminalClick);
    connect(N_EditTerminal, &QAction::triggered, this, &TFrmTermdesk::N_EditTerminalClick);
    connect(N_RemoveTerminal, &QAction::triggered, this, &TFrmTermdesk::N_RemoveTerminalClick);
    connect(DB_Terminal->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmTermdesk::CurrentTerminalChange);
    connect(DB_Person->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmTermdesk::PersonRowChange);
    connect(B_ReadClock, &QPushButton::clicked, this, &TFrmTermdesk::B_ReadClockClick);
    connect(B_SetClock, &QPushButton::clicked, this, &TFrmTermdesk::B_SetClockClick);
    connect(B_ReadInfo, &QPushButton::clicked, this, &TFrmTermdesk::B_ReadInfoClick);
    connect(B_ReadNet, &QPushButton::clicked, this, &TFrmTermdesk::B_ReadNetClick);
    connect(B_SetNet, &QPushButton::clicked, this, &TFrmTermdesk::B_SetNetClick);
    connect(B_ListPersons, &QPushButton::clicked, this, &TFrmTermdesk::B_ListPersonsClick);
    connect(B_SavePerson, &QPushButton::clicked, this, &TFrmTermdesk::B_SavePersonClick);
    connect(B_DeletePerson, &QPushButton::clicked, this, &TFrmTermdesk::B_DeletePersonClick);
    connect(B_Browse, &QPushButton::clicked, this, &TFrmTermdesk::B_BrowseClick);
    connect(B_TemplateToFile, &QPushButton::clicked, this, &TFrmTermdesk::B_TemplateToFileClick);
    connect(B_TemplateFromFile, &QPushButton::clicked, this, &TFrmTermdesk::B_TemplateFromFileClick);
    connect(B_Download, &QPushButton::clicked, this, &TFrmTermdesk::B_DownloadClick);
    connect(B_Clear, &QPushButton::clicked, this, &TFrmTermdesk::B_ClearClick);
    connect(B_Recall, &QPushButton::clicked, this, &TFrmTermdesk::B_RecallClick);
    // Cancel reaches only runner_; a realtime poll on realtimeRunner_ cannot be cancelled from
    // here.
    connect(B_Cancel, &QPushButton::clicked, this, [this] { runner_->cancel(); });

    // Neither timer starts here: the connection timer starts in FormShow, and the realtime timer
    // starts once a collector has started.
    connectionTimer_ = new QTimer(this);
    connectionTimer_->setInterval(1000);
    connect(connectionTimer_, &QTimer::timeout, this, &TFrmTermdesk::RefreshConnections);
    realtimeTimer_ = new QTimer(this);
    realtimeTimer_->setInterval(500);
    connect(realtimeTimer_, &QTimer::timeout, this, &TFrmTermdesk::RealtimeTick);
}

void TFrmTermdesk::FormShow()
{
    // Texts are applied before the model's status and kind strings are fetched, so all of them
    // come from the same configured language.
    kelvork::texts::applyToScreen(this, objectName());
    terminals_->connectedText = resource(QStringLiteral("Connected"), QStringLiteral("已连接"));
    terminals_->notConnectedText = resource(QStringLiteral("NotConnected"), QStringLiteral("未连接"));
    terminals_->notConfiguredText =
        resource(QStringLiteral("NotConfigured"), QStringLiteral("已连接，未登记"));
    // Index 0 is serial, 1 TCP and 2 dialup.
    terminals_->kindTexts[0] = resource(QStringLiteral("KindSerial"), QStringLiteral("串口"));
    terminals_->kindTexts[1] = resource(QStringLiteral("KindTcp"), QStringLiteral("网络"));
    terminals_->kindTexts[2] = resource(QStringLiteral("KindDialup"), QStringLiteral("拨号"));
    QString error;
    // A server that fails to start is only logged; the list and the serial and dialup commands
    // stay usable.
    if (!startTcpServer(&error))
        log(resource(QStringLiteral("ServerFailed"), QStringLiteral("网络终端服务无法启动：%1")).arg(error));
    reloadList();
    connectionTimer_->start();
    // Sets the controls' initial enabled state for an idle window.
    WorkingChange(false);
}

void TFrmTermdesk::reloadList()
{
    QString error;
    const auto config = readTermdeskConfig(configPath(folder_), &error);
    // Remembered for saveConfig: while false, every edit of the list is refused.
    configReadable_ = config.has_value();
    if (!config) {
        // The file is kept as it is: saving over it would lose what the operator has to repair.
        kelvork::ui::showWarning(this,
                                 resource(QStringLiteral("ConfigUnreadable"),
                                          QStringLiteral("终端配置文件无法读取，列表不能修改：%1"))
                                     .arg(error));
        // The list then shows only terminals that connected on their own, all of them as
        // unconfigured.
        config_ = {};
    } else {
        config_ = *config;
    }
    RefreshConnections();
}

void TFrmTermdesk::RefreshConnections()
{
    // The connection list waits for the library's lock; while work runs the list stays as it is.
    if (runner_->busy())
        return;
    std::int32_t* list = nullptr;
    // The library fills `list` with `n` serial numbers; they are copied into a set before the
    // memory is handed back to CKT_FreeMemory. A count of zero or less adds nothing.
    const std::int32_t n = CKT_ReportConnections(&list);
    std::set<std::uint32_t> connected;
    for (std::int32_t i = 0; i < n; ++i)
        connected.insert(static_cast<std::uint32_t>(list[i]));
    CKT_FreeMemory(list);

    std::vector<TerminalRow> rows;
    for (const TerminalEntry& t : config_.terminals) {
        // Configured terminals come first, in file order. Each one found connected is removed from
        // the set, so what remains are connections not listed in the file.
        rows.push_back({t, true, connected.count(t.sno) > 0});
        connected.erase(t.sno);
    }
    // Unlisted connections are shown as unconfigured TCP rows with the default Sensorid and check
    // types, in ascending serial-number order because the set is ordered.
    for (std::uint32_t sno : connected) {
        TerminalRow r;
        r.entry.kind = TerminalKind::Tcp;
        r.entry.sno = sno;
        r.entry.sensorid = defaultSensorid(sno);
        r.entry.checktypes = defaultChecktypes();
        r.configured = false;
        r.connected = true;
        rows.push_back(r);
    }
    // Only a changed list is shown again: a reset would lose the operator's selection each second.
    const auto same = [](const TerminalRow& a, const TerminalRow& b) {
        // Check types are not compared, so a change that touches only them leaves the shown rows
        // as they are.
        return a.entry.sno == b.entry.sno && a.entry.kind == b.entry.kind && a.entry.port == b.entry.port &&
            a.entry.phone == b.entry.phone && a.entry.sensorid == b.entry.sensorid &&
            a.configured == b.configured && a.connected == b.connected;
    };
    const auto& old = terminals_->rows();
    if (old.size() == rows.size() && std::equal(old.begin(), old.end(), rows.begin(), same))
        return;
    const auto chosen = currentTerminal();
    terminals_->setRows(std::move(rows));
    // The chosen terminal stays chosen; with none, the first one is, so its commands are at hand.
    int row = terminals_->rows().empty() ? -1 : 0;
    for (int r = 0; chosen && r < int(terminals_->rows().size()); ++r)
        if (terminals_->rows()[r].entry.sno == chosen->sno)
            row = r;
    if (row >= 0)
        DB_Terminal->setCurrentIndex(terminals_->index(row, 0));
    // Called in every case that changed the rows, so the pages clear if the chosen serial number
    // differs and the buttons follow the new selection.
    CurrentTerminalChange();
}

std::optional<TerminalEntry> TFrmTermdesk::currentTerminal() const
{
    // No current row, or a row past the end of the model's rows, gives nullopt.
    const int row = DB_Terminal->currentIndex().row();
    if (row < 0 || row >= int(terminals_->rows().size()))
        return std::nullopt;
    return terminals_->rows()[row].entry;
}

void TFrmTermdesk::CurrentTerminalChange()
{
    const auto t = currentTerminal();
    // No terminal counts as serial number 0.
    const std::uint32_t sno = t ? t->sno : 0;
    // Pages are cleared only when the serial number changes, so a list refresh that keeps the same
    // terminal keeps the results already read.
    if (sno != shownSno_) {
        shownSno_ = sno;
        persons_->setRows({});
        L_Clock->clear();
        L_Info->clear();
        L_DownloadResult->clear();
        for (QLineEdit* e : {U_IP, U_Mask, U_Gateway, U_Server, U_MAC})
            e->clear();
        // A network write then needs a fresh read of the newly chosen terminal.
        lastNet_.reset();
    }
    WorkingChange(runner_->busy());
}

void TFrmTermdesk::PersonRowChange()
{
    const int row = DB_Person->currentIndex().row();
    if (row < 0 || row >= int(persons_->rows().size()))
        return;
    U_PersonId->setValue(persons_->rows()[row].id);
    U_PersonName->setText(persons_->rows()[row].name);
}

void TFrmTermdesk::WorkingChange(bool working)
{
    const auto t = currentTerminal();
    // Terminal commands need both a chosen terminal and an idle runner.
    const bool chosen = t.has_value() && !working;
    for (QWidget* w : std::initializer_list<QWidget*> {
             B_ReadClock, B_SetClock, B_ReadInfo, B_ReadNet, B_SetNet, B_ListPersons, B_SavePerson,
             B_DeletePerson, B_TemplateToFile, B_TemplateFromFile, B_Download, B_Recall})
        w->setEnabled(chosen);
    // `t` is dereferenced only when `chosen` is true, so it holds a value. Clear is offered only
    // after a committed download of this terminal during this session.
    B_Clear->setEnabled(chosen && confirmedDownloads_.count(t->sno) > 0);
    // The pages show the terminal the work started on until it ended.
    DB_Terminal->setEnabled(!working);
    N_CollectAll->setEnabled(!working);
    N_AddTerminal->setEnabled(!working);
    N_EditTerminal->setEnabled(chosen);
    N_RemoveTerminal->setEnabled(chosen);
    // Exit stays disabled during work; closeEvent also refuses to close while runner_ is busy.
    N_Exit->setEnabled(!working);
    B_Cancel->setEnabled(working);
    // After work ends, the bar returns to a 0-of-100 scale with its text hidden.
    P_Progress->setTextVisible(working); // an idle "0%" would read as a stalled download
    if (!working) {
        P_Progress->setMaximum(100);
        P_Progress->setValue(0);
    }
}

void TFrmTermdesk::closeEvent(QCloseEvent* event)
{
    // Only runner_ is checked; a realtime poll in work does not hold the window open.
    if (runner_->busy()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TFrmTermdesk::log(const QString& line)
{
    L_Log->addItem(nowText() + u' ' + line);
    L_Log->scrollToBottom();
}

void TFrmTermdesk::runForTerminal(std::function<JobRunner::Apply(const TerminalEntry&, JobContext&)> job)
{
    // The entry is captured by value when the click happens, so the job uses that terminal even if
    // the list changes later.
    const auto t = currentTerminal();
    if (!t)
        return;
    runner_->start([this, terminal = *t, job = std::move(job)](JobContext& c) -> JobRunner::Apply {
        QString error;
        // A terminal that cannot be reached is still released, and the Apply both logs the failure
        // and shows a warning.
        if (!reachTerminal(terminal, &error)) {
            releaseTerminal(terminal);
            return [this, terminal, error] {
                const QString text =
                    resource(QStringLiteral("NotReached"), QStringLiteral("终端 %1 无法连接：%2"))
                        .arg(terminal.sno)
                        .arg(error);
                log(text);
                kelvork::ui::showWarning(this, text);
            };
        }
        JobRunner::Apply apply = job(terminal, c);
        // The terminal is released right after the job's own work, before its Apply runs.
        releaseTerminal(terminal);
        return apply;
    });
}

// ---- The terminal list --------------------------------------------------------------------------

bool TFrmTermdesk::saveConfig(const TermdeskConfig& changed)
{
    // An unreadable file is read again; reloadList shows the warning, and the edit is dropped.
    if (!configReadable_) {
        reloadList();
        return false;
    }
    QString error;
    if (!writeTermdeskConfig(configPath(folder_), changed, &error)) {
        kelvork::ui::showWarning(
            this,
            resource(QStringLiteral("ConfigNotSaved"), QStringLiteral("终端配置文件无法保存：%1"))
                .arg(error));
        return false;
    }
    // config_ takes the new list only after the file was written, and RefreshConnections then
    // shows it.
    config_ = changed;
    RefreshConnections();
    return true;
}

void TFrmTermdesk::N_AddTerminalClick()
{
    TerminalEntry entry;
    entry.checktypes = defaultChecktypes();
    // A TCP terminal that connected without being in the list is added as it is.
    const int row = DB_Terminal->currentIndex().row();
    // A connected but unlisted terminal chosen in the list prefills the dialog with its TCP kind,
    // serial number and defaults; otherwise a new serial terminal is offered.
    if (row >= 0 && row < int(terminals_->rows().size()) && !terminals_->rows()[row].configured)
        entry = terminals_->rows()[row].entry;
    else
        entry.kind = TerminalKind::Serial;
    // The serial numbers already in the file go to the dialog as the ones in use.
    std::set<std::uint32_t> taken;
    for (const TerminalEntry& t : config_.terminals)
        taken.insert(t.sno);
    TFrmTerminal dialog(entry, taken, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    TermdeskConfig changed = config_;
    changed.terminals.push_back(dialog.entry());
    saveConfig(changed);
}

void TFrmTermdesk::N_EditTerminalClick()
{
    const auto t = currentTerminal();
    const int row = DB_Terminal->currentIndex().row();
    // An unconfigured row, or no row at all, turns editing into adding. When `t` holds a value,
    // `row` is in range.
    if (!t || !terminals_->rows()[row].configured)
        return N_AddTerminalClick();
    std::set<std::uint32_t> taken;
    // The edited terminal's own number is left out, so it may keep it.
    for (const TerminalEntry& other : config_.terminals)
        if (other.sno != t->sno)
            taken.insert(other.sno);
    TFrmTerminal dialog(*t, taken, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    TermdeskConfig changed = config_;
    // The entry is found by serial number; the reader refuses duplicates, so at most one entry
    // matches.
    for (TerminalEntry& e : changed.terminals)
        if (e.sno == t->sno)
            e = dialog.entry();
    saveConfig(changed);
}

void TFrmTermdesk::N_RemoveTerminalClick()
{
    const auto t = currentTerminal();
    const int row = DB_Terminal->currentIndex().row();
    if (!t || !terminals_->rows()[row].configured)
        return;
    // Only the list entry is removed; the terminal itself is not told anything.
    if (!kelvork::ui::confirm(
            this,
            resource(QStringLiteral("RemoveTerminal"), QStringLiteral("从列表中删除终端 %1？")).arg(t->sno)))
        return;
    TermdeskConfig changed = config_;
    std::erase_if(changed.terminals, [&](const TerminalEntry& e) { return e.sno == t->sno; });
    saveConfig(changed);
}

// ---- Clock, identity, network ------------------------------------------------------------------

void TFrmTermdesk::B_ReadClockClick()
{
    runForTerminal([this](const TerminalEntry& t, JobContext&) -> JobRunner::Apply {
        const auto clock = terminalClock(t);
        // The PC time is taken right after the read, and secsTo gives a positive drift when the
        // terminal is ahead. For example, PC 08:00:00 and terminal 08:00:05 give 5.
        const QDateTime pc = QDateTime::currentDateTime();
        return [this, clock, pc] {
            if (!clock) {
                kelvork::ui::showWarning(
                    this, resource(QStringLiteral("ClockUnreadable"), QStringLiteral("终端时钟无法读取。")));
                return;
            }
            L_Clock->setText(resource(QStringLiteral("ClockText"), QStringLiteral("%1（与电脑相差 %2）"))
                                 .arg(clock->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                      driftText(pc.secsTo(*clock))));
        };
    });
}

void TFrmTermdesk::B_SetClockClick()
{
    runForTerminal([this](const TerminalEntry& t, JobContext&) -> JobRunner::Apply {
        // The clock is set from a function that gives the current PC time, and it is read back
        // only when setting it succeeded.
        const bool set = setTerminalClock(t, [] { return QDateTime::currentDateTime(); });
        const auto clock = set ? terminalClock(t) : std::nullopt;
        const QDateTime pc = QDateTime::currentDateTime();
        return [this, set, clock, pc, sno = t.sno] {
            if (!set) {
                kelvork::ui::showWarning(
                    this, resource(QStringLiteral("ClockNotSet"), QStringLiteral("终端时钟设置失败。")));
                return;
            }
            log(resource(QStringLiteral("ClockSet"), QStringLiteral("终端 %1 的时钟已与电脑同步。"))
                    .arg(sno));
            // A set that succeeded but could not be read back still logs success and leaves the
            // clock label as it was.
            if (clock)
                L_Clock->setText(resource(QStringLiteral("ClockText"), QStringLiteral("%1（与电脑相差 %2）"))
                                     .arg(clock->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                          driftText(pc.secsTo(*clock))));
        };
    });
}

void TFrmTermdesk::B_ReadInfoClick()
{
    runForTerminal([this](const TerminalEntry& t, JobContext&) -> JobRunner::Apply {
        const auto info = terminalIdentity(t);
        return [this, info] {
            if (!info) {
                kelvork::ui::showWarning(
                    this, resource(QStringLiteral("InfoUnreadable"), QStringLiteral("终端信息无法读取。")));
                return;
            }
            // Firmware major.minor, then three counts reported by the terminal.
            L_Info->setText(
                resource(QStringLiteral("InfoText"), QStringLiteral("固件版本 %1.%2；计数 %3 / %4 / %5"))
                    .arg(info->majorVersion)
                    .arg(info->minorVersion)
                    .arg(info->counts[0])
                    .arg(info->counts[1])
                    .arg(info->counts[2]));
        };
    });
}

void TFrmTermdesk::B_ReadNetClick()
{
    runForTerminal([this](const TerminalEntry& t, JobContext&) -> JobRunner::Apply {
        const auto net = networkSettings(t);
        return [this, net, sno = t.sno] {
            if (!net) {
                kelvork::ui::showWarning(
                    this,
                    resource(QStringLiteral("NetUnreadable"), QStringLiteral("终端网络设置无法读取。")));
                return;
            }
            // The settings that were read become the baseline for B_SetNetClick, tied to this
            // serial number.
            lastNet_ = net;
            lastNetSno_ = sno;
            U_IP->setText(net->ip);
            U_Mask->setText(net->mask);
            U_Gateway->setText(net->gateway);
            U_Server->setText(net->server);
            U_MAC->setText(net->mac);
        };
    });
}

void TFrmTermdesk::B_SetNetClick()
{
    const auto t = currentTerminal();
    if (!t)
        return;
    // Writing requires a read from this same terminal, so settings read from one terminal are
    // never used as the baseline for another.
    if (!lastNet_ || lastNetSno_ != t->sno) {
        kelvork::ui::showWarning(
            this, resource(QStringLiteral("ReadNetFirst"), QStringLiteral("请先读取终端的网络设置。")));
        return;
    }
    // The edited fields go together with the values read earlier to setNetworkSettings; on
    // failure, `field` receives the name shown in the warning.
    const NetworkSettings after {U_IP->text(), U_Mask->text(), U_Gateway->text(), U_Server->text(),
                                 U_MAC->text()};
    runForTerminal(
        [this, before = *lastNet_, after](const TerminalEntry& term, JobContext&) -> JobRunner::Apply {
            QString field;
            const bool ok = setNetworkSettings(term, before, after, &field);
            // After a successful write, the settings are read again and replace the baseline.
            const auto now = ok ? networkSettings(term) : std::nullopt;
            return [this, ok, field, now] {
                if (!ok) {
                    kelvork::ui::showWarning(
                        this,
                        resource(QStringLiteral("NetNotSet"), QStringLiteral("网络设置“%1”无效或写入失败。"))
                            .arg(field));
                    return;
                }
                if (now)
                    lastNet_ = now;
                kelvork::ui::showNotice(
                    this, resource(QStringLiteral("NetSet"), QStringLiteral("网络设置已写入终端。")));
            };
        });
}

// ---- Persons and templates ----------------------------------------------------------------------

void TFrmTermdesk::B_ListPersonsClick()
{
    runForTerminal([this](const TerminalEntry& t, JobContext& c) -> JobRunner::Apply {
        bool cancelled = false;
        // Progress and cancellation of the runner are passed through; a list that was cancelled
        // shows no warning.
        const auto list = listPersons(
            t, [&c](int done, int total) { c.progress(done, total); }, [&c] { return c.cancelled(); },
            &cancelled);
        return [this, list, cancelled, sno = t.sno] {
            if (!list) {
                if (!cancelled)
                    kelvork::ui::showWarning(
                        this,
                        resource(QStringLiteral("PersonsUnreadable"), QStringLiteral("人员列表无法读取。")));
                return;
            }
            persons_->setRows(*list);
            log(resource(QStringLiteral("PersonsRead"), QStringLiteral("终端 %1：%2 人。"))
                    .arg(sno)
                    .arg(list->size()));
        };
    });
}

void TFrmTermdesk::B_SavePersonClick()
{
    TerminalPerson person;
    person.id = U_PersonId->value();
    person.name = U_PersonName->text();
    // Checked before any job runs; only whether a problem exists is used, and a fixed message is
    // shown.
    const QString problem = personNameProblem(person.name);
    if (!problem.isEmpty()) {
        kelvork::ui::showWarning(this,
                                 resource(QStringLiteral("BadPersonName"),
                                          QStringLiteral("姓名最多 15 个字节，且不能含逗号、括号或换行。")));
        return;
    }
    // A changed person keeps the values the terminal holds for it.
    for (const TerminalPerson& p : persons_->rows())
        if (p.id == person.id)
            std::copy(p.values, p.values + 5, person.values);
    runForTerminal([this, person](const TerminalEntry& t, JobContext&) -> JobRunner::Apply {
        const PersonWrite w = writePerson(t, person);
        bool cancelled = false;
        // The list is read again only after an add or a change; after a full terminal or a
        // failure, the shown list stays as it was.
        const auto list = w == PersonWrite::Added || w == PersonWrite::Changed
            ? listPersons(t, {}, {}, &cancelled)
            : std::nullopt;
        return [this, w, list, person] {
            if (list)
                persons_->setRows(*list);
            switch (w) {
            case PersonWrite::Added:
                log(resource(QStringLiteral("PersonAdded"), QStringLiteral("人员 %1 已添加。"))
                        .arg(person.id));
                break;
            case PersonWrite::Changed:
                log(resource(QStringLiteral("PersonChanged"), QStringLiteral("人员 %1 已修改。"))
                        .arg(person.id));
                break;
            case PersonWrite::TerminalFull:
                kelvork::ui::showWarning(
                    this,
                    resource(QStringLiteral("TerminalFull"), QStringLiteral("终端人员已满，无法添加。")));
                break;
            case PersonWrite::Failed:
                kelvork::ui::showWarning(
                    this, resource(QStringLiteral("PersonNotSaved"), QStringLiteral("人员无法写入终端。")));
                break;
            }
        };
    });
}

void TFrmTermdesk::B_DeletePersonClick()
{
    const int row = DB_Person->currentIndex().row();
    if (row < 0 || row >= int(persons_->rows().size()))
        return;
    const TerminalPerson person = persons_->rows()[row];
    // The dialog defaults to cancel, because the person's fingerprints are deleted too.
    if (!kelvork::ui::confirmWithCancelDefault(
            this,
            resource(QStringLiteral("DeletePerson"), QStringLiteral("从终端删除人员 %1 %2 及其指纹？"))
                .arg(person.id)
                .arg(person.name)))
        return;
    runForTerminal([this, person](const TerminalEntry& t, JobContext&) -> JobRunner::Apply {
        const PersonDelete d = deletePerson(t, person.id);
        bool cancelled = false;
        // The list is read again whatever the outcome, so it matches the terminal even after
        // NotFound.
        const auto list = listPersons(t, {}, {}, &cancelled);
        return [this, d, list, person] {
            if (list)
                persons_->setRows(*list);
            if (d == PersonDelete::Deleted)
                log(resource(QStringLiteral("PersonDeleted"), QStringLiteral("人员 %1 已删除。"))
                        .arg(person.id));
            else
                kelvork::ui::showWarning(
                    this,
                    d == PersonDelete::NotFound
                        ? resource(QStringLiteral("PersonMissing"), QStringLiteral("终端上没有人员 %1。"))
                              .arg(person.id)
                        : resource(QStringLiteral("PersonNotDeleted"),
                                   QStringLiteral("人员无法从终端删除。")));
        };
    });
}

void TFrmTermdesk::B_BrowseClick()
{
    // Overwriting is not confirmed, because the chosen name also serves as a file to read when a
    // template is written to the terminal.
    const QString file = QFileDialog::getSaveFileName(this, QString(), U_TemplateFile->text(), QString(),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (!file.isEmpty())
        U_TemplateFile->setText(file);
}

namespace {

QString templateMessage(int code)
{
    // CKT_OK gives an empty string, and unknown codes fall back to a general transfer-failure
    // text.
    switch (code) {
    case CKT_OK:
        return {};
    case CKT_NOT_FOUND:
        return resource(QStringLiteral("NoTemplate"), QStringLiteral("终端上没有这枚指纹。"));
    case CKT_TEMPLATE_REFUSED:
        return resource(QStringLiteral("TemplateRefused"), QStringLiteral("终端拒绝了这个指纹模板。"));
    case CKT_NO_FILE_NAME:
        return resource(QStringLiteral("NoTemplateFile"), QStringLiteral("请输入指纹模板文件名。"));
    case CKT_FILE_NOT_OPENED:
        return resource(QStringLiteral("TemplateFileUnreadable"), QStringLiteral("指纹模板文件无法打开。"));
    default:
        return resource(QStringLiteral("TemplateFailed"), QStringLiteral("指纹模板传送失败。"));
    }
}

} // namespace

void TFrmTermdesk::B_TemplateToFileClick()
{
    const int person = U_PersonId->value();
    const int finger = U_Finger->value();
    // Surrounding spaces are trimmed, and an empty name is refused before any job starts.
    const QString path = U_TemplateFile->text().trimmed();
    if (path.isEmpty()) {
        kelvork::ui::showWarning(this, templateMessage(CKT_NO_FILE_NAME));
        return;
    }
    runForTerminal([this, person, finger, path](const TerminalEntry& t, JobContext&) -> JobRunner::Apply {
        const int r = templateToFile(t, person, finger, path);
        return [this, r, path] {
            if (r == CKT_OK)
                log(resource(QStringLiteral("TemplateSaved"), QStringLiteral("指纹已存入 %1。")).arg(path));
            else
                kelvork::ui::showWarning(this,
                                         r == CKT_FILE_NOT_WRITTEN
                                             ? resource(QStringLiteral("TemplateFileNotWritten"),
                                                        QStringLiteral("指纹模板文件无法写入：%1"))
                                                   .arg(path)
                                             : templateMessage(r));
        };
    });
}

void TFrmTermdesk::B_TemplateFromFileClick()
{
    const int person = U_PersonId->value();
    const int finger = U_Finger->value();
    const QString path = U_TemplateFile->text().trimmed();
    if (path.isEmpty()) {
        kelvork::ui::showWarning(this, templateMessage(CKT_NO_FILE_NAME));
        return;
    }
    runForTerminal([this, person, finger, path](const TerminalEntry& t, JobContext&) -> JobRunner::Apply {
        const int r = templateFromFile(t, person, finger, path);
        return [this, r, person] {
            if (r == CKT_OK)
                log(resource(QStringLiteral("TemplateSent"), QStringLiteral("指纹已写入人员 %1。"))
                        .arg(person));
            else
                kelvork::ui::showWarning(this, templateMessage(r));
        };
    });
}

// ---- Clocking records ---------------------------------------------------------------------------

void TFrmTermdesk::B_DownloadClick()
{
    const auto t = currentTerminal();
    if (!t)
        return;
    // Clear stays off until this download commits; a download that fails or is cancelled leaves it
    // off.
    confirmedDownloads_.erase(t->sno);
    collectOnWorker(*t, false, [this](const TerminalSummary& s) {
        if (s.committed)
            confirmedDownloads_.insert(s.sno);
        // A warning appears when the terminal was not reached, the database failed, or nothing was
        // committed without a cancel; a plain success is only logged.
        if (!s.reached || s.dbFailed || (!s.committed && !s.cancelled))
            kelvork::ui::showWarning(this, summaryText(s));
    });
}

void TFrmTermdesk::B_ClearClick()
{
    const auto t = currentTerminal();
    if (!t || confirmedDownloads_.count(t->sno) == 0)
        return;
    if (!kelvork::ui::confirmWithCancelDefault(
            this,
            resource(QStringLiteral("ClearRecords"),
                     QStringLiteral("清除终端 %1 上的考勤记录？\r\n清除前会再次下载并保存，"
                                    "确认已存入数据库后才清除。"))
                .arg(t->sno)))
        return;
    // The records are downloaded once more and stored before the clear: a punch taken since the
    // confirmed download is stored too instead of being cleared away.
    collectOnWorker(*t, true, [this](const TerminalSummary& s) {
        // After any clear attempt the confirmation is dropped, so a later clear needs another
        // committed download.
        confirmedDownloads_.erase(s.sno);
        if (!s.cleared && !s.cancelled)
            kelvork::ui::showWarning(this, summaryText(s));
    });
}

void TFrmTermdesk::collectOnWorker(const TerminalEntry& terminal, bool clear,
                                   std::function<void(const TerminalSummary&)> done)
{
    // Records collectTerminal will not store go to this file in the program folder.
    const QString rejected = folder_ + QStringLiteral("Termdesk.rejected");
    // collectTerminal reaches and releases the terminal itself.
    runner_->start([this, terminal, clear, rejected, done](JobContext& c) -> JobRunner::Apply {
        QString error;
        // The database comes from the job context; when it cannot be opened, the job ends with a
        // warning and the terminal is not contacted.
        kelvork::Database* db = c.database(&error);
        if (!db)
            return databaseUnreadable(error);
        // Forwards the download's progress to the bar and checks Cancel between reads.
        const DownloadWatch watch {[&c](int read, int total) { c.progress(read, total); },
                                   [&c] { return c.cancelled(); }};
        const TerminalSummary s = collectTerminal(*db, terminal, rejected, CollectMode {clear, &watch});
        return [this, s, done] {
            L_DownloadResult->setText(summaryText(s));
            log(summaryText(s));
            done(s);
        };
    });
}

JobRunner::Apply TFrmTermdesk::databaseUnreadable(const QString& error)
{
    return [this, error] {
        kelvork::ui::showWarning(
            this, resource(QStringLiteral("DbUnreadable"), QStringLiteral("数据库无法打开：%1")).arg(error));
    };
}

void TFrmTermdesk::B_RecallClick()
{
    const int number = U_RecallCount->value();
    runForTerminal([this, number](const TerminalEntry& t, JobContext&) -> JobRunner::Apply {
        const bool ok = recallRecords(t, number);
        return [this, ok, number, sno = t.sno] {
            if (!ok) {
                kelvork::ui::showWarning(
                    this, resource(QStringLiteral("RecallFailed"), QStringLiteral("终端未能找回记录。")));
                return;
            }
            // Recalled records mean the terminal holds more than the last download saw, so Clear
            // is withheld until the next download.
            confirmedDownloads_.erase(sno);
            log(resource(QStringLiteral("Recalled"), QStringLiteral("终端 %1 已找回 %2 条记录，请重新下载。"))
                    .arg(sno)
                    .arg(number));
        };
    });
}

void TFrmTermdesk::N_CollectAllClick()
{
    if (config_.terminals.empty())
        return;
    if (!kelvork::ui::confirm(this,
                              resource(QStringLiteral("CollectAll"),
                                       QStringLiteral("下载全部终端的记录，存入数据库后清除终端记录？"))))
        return;
    // The job works on a copy of the list, so edits saved during the run do not affect it.
    const auto terminals = config_.terminals;
    const QString rejected = folder_ + QStringLiteral("Termdesk.rejected");
    runner_->start([this, terminals, rejected](JobContext& c) -> JobRunner::Apply {
        QString error;
        kelvork::Database* db = c.database(&error);
        QStringList lines;
        if (!db)
            return databaseUnreadable(error);
        int done = 0;
        for (const TerminalEntry& t : terminals) {
            // Cancel is checked only between terminals; the progress reported is the number of
            // terminals finished out of all.
            if (c.cancelled())
                break;
            c.progress(done, int(terminals.size()));
            lines << summaryText(collectTerminal(*db, t, rejected));
            ++done;
        }
        return [this, lines] {
            for (const QString& line : lines)
                log(line);
        };
    });
}

// ---- Realtime -----------------------------------------------------------------------------------

void TFrmTermdesk::N_RealtimeToggle(bool on)
{
    if (on) {
        // The collector is built from the terminals in config_ at this moment; terminals added
        // later are not included until realtime is switched off and on again.
        auto collector = std::make_shared<RealtimeCollector>(config_.terminals);
        realtime_ = collector;
        realtimeRunner_->start([this, collector](JobContext&) -> JobRunner::Apply {
            const QStringList problems = collector->start();
            return [this, problems] {
                log(resource(QStringLiteral("RealtimeOn"), QStringLiteral("实时采集已开始。")));
                for (const QString& p : problems)
                    log(resource(QStringLiteral("RealtimeNotOn"), QStringLiteral("终端 %1 未进入实时模式"))
                            .arg(p));
                // Polling starts only once start() has returned, so no poll runs before the
                // terminals were asked into realtime mode.
                realtimeTimer_->start();
            };
        });
        return;
    }
    // The timer stops first, so no new poll begins; moving the pointer out of realtime_ also makes
    // RealtimeTick return at once.
    realtimeTimer_->stop();
    if (!realtime_)
        return;
    auto collector = std::move(realtime_);
    // The last punches that arrived are stored before the terminals leave realtime mode.
    const auto finish = [this, collector](JobContext& c) -> JobRunner::Apply {
        QString error;
        // When the database cannot be opened, the last punches are not stored, but the terminals
        // still leave realtime mode.
        if (kelvork::Database* db = c.database(&error))
            collector->takeAndStore(*db);
        collector->stop();
        return [this] { log(resource(QStringLiteral("RealtimeOff"), QStringLiteral("实时采集已停止。"))); };
    };
    // start() refuses while a poll is running; a 50 ms timer retries until the stop job is
    // accepted and then deletes itself.
    if (!realtimeRunner_->start(finish)) {
        // A poll is in work: stop once it ended.
        auto* once = new QTimer(this);
        connect(once, &QTimer::timeout, this, [this, once, finish] {
            if (realtimeRunner_->start(finish))
                once->deleteLater();
        });
        once->start(50);
    }
}

void TFrmTermdesk::RealtimeTick()
{
    // A tick that comes while a poll is still running is dropped, so polls never pile up.
    if (!realtime_ || realtimeRunner_->busy())
        return;
    // The collector's shared pointer is captured, so it lives through the poll even if realtime is
    // switched off meanwhile.
    realtimeRunner_->start([this, collector = realtime_](JobContext& c) -> JobRunner::Apply {
        QString error;
        kelvork::Database* db = c.database(&error);
        if (!db)
            return [this, error] {
                log(resource(QStringLiteral("DbUnreadable"), QStringLiteral("数据库无法打开：%1"))
                        .arg(error));
            };
        const RealtimeResult r = collector->takeAndStore(*db);
        // With nothing received and nothing pending, an empty Apply is returned and no log line is
        // written.
        if (r.received == 0 && r.pending == 0)
            return {};
        return [this, r] {
            QString line = resource(QStringLiteral("RealtimeStored"),
                                    QStringLiteral("实时记录：收到 %1，新存 %2，重复 %3，未知人员 %4"))
                               .arg(r.received)
                               .arg(r.stored)
                               .arg(r.duplicates)
                               .arg(r.unknownPersons.size());
            // A failed store adds the pending count and the database message; the punches stay
            // pending, and a later poll that reaches the database stores them.
            if (!r.status.ok())
                line += u' ' +
                    resource(QStringLiteral("RealtimePending"), QStringLiteral("（%1 条待存：%2）"))
                        .arg(r.pending)
                        .arg(r.status.message());
            log(line);
            // Malformed lines are logged one per line after the summary.
            for (const QString& m : r.malformed)
                log(m);
        };
    });
}

} // namespace termdesk
