// The window driven by its named controls against two simulated terminals (TCP and a serial
// line): the terminal list and its file, the clock, persons, templates, and downloading records
// with progress into the database, clearing only after a confirmed download.
#include "frm_termdesk.h"
#include "frm_terminal.h"
#include "job_runner.h"
#include "message_box.h"
#include "simulated_site.h"
#include "summary_text.h"
#include "terminal_commands.h"
#include "terminal_link.h"
#include "texts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace termdesk {
namespace {

using namespace testing;
using kelvork::ui::MessageKind;

class Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        kelvork::texts::configure(site.folder(), 1, QStringLiteral("Termdesk"));
        window = std::make_unique<TFrmTermdesk>(site.folder());
        ASSERT_TRUE(waitFor([&] { return state(kNetSno) == QStringLiteral("已连接"); }))
            << "the TCP terminal did not connect";
    }
    void TearDown() override { window.reset(); }

    int rowOf(std::uint32_t sno) const
    {
        auto* m = window->DB_Terminal->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == QString::number(sno))
                return r;
        return -1;
    }
    QString state(std::uint32_t sno) const
    {
        const int r = rowOf(sno);
        return r < 0 ? QString() : window->DB_Terminal->model()->index(r, 4).data().toString();
    }
    void choose(std::uint32_t sno)
    {
        const int r = rowOf(sno);
        ASSERT_GE(r, 0);
        window->DB_Terminal->setCurrentIndex(window->DB_Terminal->model()->index(r, 0));
    }
    // Clicks and waits until the work it started has ended.
    void run(QPushButton* b)
    {
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        b->click();
        ASSERT_TRUE(waitFor([&] { return !window->runner().busy(); }, 60000));
    }
    // Answers every message box; collects their texts.
    kelvork::ui::ScopedMessageBoxHook answer(bool ok)
    {
        return kelvork::ui::ScopedMessageBoxHook(
            [this, ok](MessageKind, const QString&, const QString& text) {
                messages << text;
                return ok;
            });
    }
    // Fills and accepts the terminal dialog that `open` shows.
    void inDialog(QAction* open, const std::function<void(TFrmTerminal&)>& fill)
    {
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<TFrmTerminal*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            fill(*d);
            d->S_OK->click();
            if (d->isVisible())
                d->reject(); // refused: the message was collected
        });
        open->trigger();
    }
    std::vector<TerminalEntry> savedTerminals() const
    {
        QString error;
        return readTermdeskConfig(configPath(site.folder()), &error)->terminals;
    }

    SimulatedSite site;
    std::unique_ptr<TFrmTermdesk> window;
    QStringList messages;
};

TEST_F(Window, TerminalListFromTheFileAndChangedThroughTheDialog)
{
    EXPECT_EQ(window->DB_Terminal->model()->rowCount(), 2);
    EXPECT_EQ(window->DB_Terminal->model()->index(rowOf(kLineSno), 2).data().toString(),
              QStringLiteral("COM3"));

    // A TCP terminal that connects without being in the list shows up and is added as it is.
    auto stranger = std::make_shared<termsim::TerminalState>(888001);
    termsim::TcpEndpoint strangerLine(stranger, site.port);
    ASSERT_TRUE(waitFor([&] { return state(888001) == QStringLiteral("已连接，未登记"); }));
    choose(888001);
    inDialog(window->N_AddTerminal, [](TFrmTerminal&) {});
    ASSERT_EQ(savedTerminals().size(), 3u);
    EXPECT_EQ(savedTerminals()[2].kind, TerminalKind::Tcp);
    EXPECT_EQ(savedTerminals()[2].sensorid, QStringLiteral("88001"));

    // A dial-up terminal by phone number; a bad number and a serial number already listed are
    // refused with a message and change nothing.
    auto hook = answer(true);
    window->DB_Terminal->clearSelection();
    window->DB_Terminal->setCurrentIndex({});
    const auto dialup = [](const char* sno, const char* phone) {
        return [=](TFrmTerminal& d) {
            d.K_Kind->setCurrentIndex(2);
            d.U_Sno->setText(QString::fromLatin1(sno));
            d.U_Port->setValue(4);
            d.U_Phone->setText(QString::fromLatin1(phone));
        };
    };
    inDialog(window->N_AddTerminal, dialup("555", "12;ATH"));
    inDialog(window->N_AddTerminal, dialup("777001", "5551234"));
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(savedTerminals().size(), 3u);
    inDialog(window->N_AddTerminal, dialup("555", "555,1234"));
    ASSERT_EQ(savedTerminals().size(), 4u);
    EXPECT_EQ(savedTerminals()[3].phone, QStringLiteral("555,1234"));
    EXPECT_EQ(savedTerminals()[3].port, 4);

    // Change the serial terminal's port, then remove it (confirmed).
    choose(kLineSno);
    inDialog(window->N_EditTerminal, [](TFrmTerminal& d) { d.U_Port->setValue(5); });
    EXPECT_EQ(savedTerminals()[1].port, 5);
    choose(kLineSno);
    window->N_RemoveTerminal->trigger();
    EXPECT_EQ(savedTerminals().size(), 3u);
    EXPECT_EQ(rowOf(kLineSno), -1);
}

TEST(DriftText, SignHoursAndDaysOfAClockAgainstThePc)
{
    kelvork::texts::configure(QString(), 1, QStringLiteral("Termdesk"));
    const std::pair<qint64, const char*> cases[] = {
        {0, "+00:00:00"},
        {5, "+00:00:05"},
        {-3725, "-01:02:05"},
        {86399, "+23:59:59"},
        {-(2 * 86400 + 3661), "-2天 01:01:01"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(driftText(seconds), QString::fromUtf8(text)) << seconds;
}

TEST_F(Window, ClockReadAndSetToThePcTimeOverBothLines)
{
    for (const std::uint32_t sno : {kNetSno, kLineSno}) {
        SCOPED_TRACE(sno);
        auto& terminal = sno == kNetSno ? site.netTerminal : site.lineTerminal;
        terminal->setClock({2001, 2, 3, 4, 5, 6}, true);
        choose(sno);
        run(window->B_ReadClock);
        EXPECT_TRUE(window->L_Clock->text().startsWith(QStringLiteral("2001-02-03 04:05:0")))
            << window->L_Clock->text().toStdString();
        run(window->B_SetClock);
        const auto c = terminal->clock();
        const QDateTime set(QDate(c.year, c.month, c.day), QTime(c.hour, c.minute, c.second));
        EXPECT_LE(std::abs(set.secsTo(QDateTime::currentDateTime())), 2) << set.toString().toStdString();
    }
}

// The PC's midnight passing between reading its time and the check afterwards: the clock is set
// again, so the terminal does not keep yesterday's date with today's time.
TEST_F(Window, ClockSetAcrossThePcsMidnightIsSetAgain)
{
    const TerminalEntry line = SimulatedSite::entry(TerminalKind::Serial, kLineSno, 3);
    QString error;
    ASSERT_TRUE(reachTerminal(line, &error)) << error.toStdString();
    const QDateTime before(QDate(2026, 3, 31), QTime(23, 59, 59));
    const QDateTime after(QDate(2026, 4, 1), QTime(0, 0, 0));
    int calls = 0;
    ASSERT_TRUE(setTerminalClock(line, [&] { return ++calls == 1 ? before : after; }));
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(site.lineTerminal->clock() == (termsim::DateTime {2026, 4, 1, 0, 0, 0}));
}

TEST_F(Window, PersonsListedAddedChangedAndDeleted)
{
    site.lineTerminal->setPersons({{1, "Li", 0, 0, 0, 0, 0}, {2, "Wu", 7, 8, 9, 0, 0}});
    choose(kLineSno);
    run(window->B_ListPersons);
    ASSERT_EQ(window->DB_Person->model()->rowCount(), 2);

    auto hook = answer(true);
    window->U_PersonId->setValue(5);
    window->U_PersonName->setText(QStringLiteral("Zhao"));
    run(window->B_SavePerson);
    ASSERT_TRUE(site.lineTerminal->person(5).has_value());
    EXPECT_EQ(site.lineTerminal->person(5)->name, "Zhao");
    EXPECT_EQ(window->DB_Person->model()->rowCount(), 3);

    // Changing a person keeps the values the terminal holds for it.
    window->DB_Person->setCurrentIndex(window->DB_Person->model()->index(1, 0));
    EXPECT_EQ(window->U_PersonId->value(), 2);
    window->U_PersonName->setText(QStringLiteral("Wu Ming"));
    run(window->B_SavePerson);
    EXPECT_EQ(site.lineTerminal->person(2)->name, "Wu Ming");
    EXPECT_EQ(site.lineTerminal->person(2)->value1, 7);
    EXPECT_EQ(site.lineTerminal->person(2)->value3, 9);

    // A name the request cannot carry is refused before anything is sent.
    window->U_PersonName->setText(QStringLiteral("Wu,Ming"));
    site.line->clearRequests();
    window->B_SavePerson->click();
    EXPECT_FALSE(window->runner().busy());
    EXPECT_TRUE(site.line->requests().empty());
    EXPECT_EQ(messages.size(), 1);

    // Delete: nothing when the question is refused; gone when it is confirmed.
    window->DB_Person->setCurrentIndex(window->DB_Person->model()->index(0, 0));
    {
        auto no = answer(false);
        window->B_DeletePerson->click();
        EXPECT_FALSE(window->runner().busy());
    }
    EXPECT_TRUE(site.lineTerminal->person(1).has_value());
    run(window->B_DeletePerson);
    EXPECT_FALSE(site.lineTerminal->person(1).has_value());
    EXPECT_EQ(window->DB_Person->model()->rowCount(), 2);
}

TEST_F(Window, FingerprintTemplateToAFileAndBack)
{
    site.netTerminal->setPersons({{1, "Li", 0, 0, 0, 0, 0}, {2, "Wu", 0, 0, 0, 0, 0}});
    site.netTerminal->setTemplateRaw(1, 0, std::string(338, '\x5a'));
    const QString file = site.home.filePath(QStringLiteral("1_0.qvf"));
    QFile old(file); // an older file is replaced whole
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(2000, 'x'));
    old.close();
    choose(kNetSno);
    auto hook = answer(true);
    window->U_PersonId->setValue(1);
    window->U_Finger->setValue(0);
    window->U_TemplateFile->setText(file);
    run(window->B_TemplateToFile);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toStdString(), *site.netTerminal->templateFrames(1, 0));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".part")));

    window->U_PersonId->setValue(2);
    run(window->B_TemplateFromFile);
    EXPECT_EQ(site.netTerminal->templateFrames(2, 0), site.netTerminal->templateFrames(1, 0));

    // A template the terminal does not have leaves the file as it was.
    window->U_PersonId->setValue(2);
    window->U_Finger->setValue(1);
    run(window->B_TemplateToFile);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(QFileInfo(file).size(), qint64(site.netTerminal->templateFrames(1, 0)->size()));
}

// A slow download: its progress shows while the window stays usable; the records reach the
// database and stay on the terminal; clearing is offered only then, asks, stores again and clears.
TEST_F(Window, DownloadWithProgressThenClearOnlyAfterConfirmation)
{
    std::vector<termsim::ClockingRecord> records;
    for (int day = 1; day <= 25; ++day)
        for (int person = 1; person <= 40; ++person) {
            records.push_back(punch(person, day, 8, person));
            records.push_back(punch(person, day, 17, person, 1));
        }
    site.netTerminal->setRecords(records);
    termsim::SimOptions slow;
    slow.reconnect = true;
    slow.pieceBytes = 2048;
    slow.splitPauseMs = 20;
    site.net->setOptions(slow);

    choose(kNetSno);
    EXPECT_FALSE(window->B_Clear->isEnabled());
    window->B_Download->click();
    EXPECT_FALSE(window->B_Download->isEnabled());
    EXPECT_TRUE(window->B_Cancel->isEnabled());
    EXPECT_FALSE(window->close()); // closing waits for the work
    int highest = 0, maximum = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            highest = std::max(highest, window->P_Progress->value());
            maximum = std::max(maximum, window->P_Progress->maximum());
            return !window->runner().busy();
        },
        60000));
    EXPECT_EQ(maximum, 2000);
    EXPECT_GT(highest, 0);
    EXPECT_EQ(site.stored(), 2000);
    EXPECT_EQ(site.netTerminal->recordCount(), 2000u);
    EXPECT_TRUE(window->L_DownloadResult->text().contains(QStringLiteral("下载 2000 条，新存 2000，重复 0")))
        << window->L_DownloadResult->text().toStdString();

    // A punch taken after the download; clearing refused first, then confirmed.
    site.netTerminal->addRecord(punch(3, 26, 8, 0));
    site.net->setOptions({});
    ASSERT_TRUE(window->B_Clear->isEnabled());
    {
        auto no = answer(false);
        window->B_Clear->click();
        EXPECT_FALSE(window->runner().busy());
    }
    EXPECT_EQ(site.netTerminal->recordCount(), 2001u);
    {
        auto yes = answer(true);
        run(window->B_Clear);
    }
    EXPECT_EQ(site.netTerminal->recordCount(), 0u);
    EXPECT_EQ(site.stored(), 2001);
    EXPECT_FALSE(window->B_Clear->isEnabled());
}

// A cancelled download stores nothing and offers no clearing.
TEST_F(Window, CancelledDownloadStoresNothing)
{
    std::vector<termsim::ClockingRecord> records;
    for (int person = 1; person <= 40; ++person)
        for (int day = 1; day <= 10; ++day)
            records.push_back(punch(person, day, 8, 0));
    site.netTerminal->setRecords(records);
    termsim::SimOptions slow;
    slow.reconnect = true;
    slow.pieceBytes = 1024;
    slow.splitPauseMs = 20;
    site.net->setOptions(slow);
    choose(kNetSno);
    window->B_Download->click();
    ASSERT_TRUE(waitFor([&] { return window->P_Progress->value() > 0; }));
    window->B_Cancel->click();
    ASSERT_TRUE(waitFor([&] { return !window->runner().busy(); }, 60000));
    EXPECT_EQ(site.stored(), 0);
    EXPECT_FALSE(window->B_Clear->isEnabled());
    EXPECT_EQ(site.netTerminal->recordCount(), 400u);
    EXPECT_TRUE(window->L_DownloadResult->text().contains(QStringLiteral("下载已取消")));
}

TEST_F(Window, InformationAndNetworkSettings)
{
    site.lineTerminal->setFirmware(4, 7);
    choose(kLineSno);
    run(window->B_ReadInfo);
    EXPECT_TRUE(window->L_Info->text().contains(QStringLiteral("4.7")))
        << window->L_Info->text().toStdString();

    auto hook = answer(true);
    window->B_SetNet->click(); // nothing read yet: nothing to compare the fields with
    EXPECT_EQ(messages.size(), 1);
    run(window->B_ReadNet);
    EXPECT_EQ(window->U_IP->text(), QStringLiteral("192.168.1.201"));
    EXPECT_EQ(window->U_MAC->text(), QStringLiteral("00:12:34:56:78:9A"));

    // One field that is not an address: the terminal is left as it was, the good field included.
    const termsim::NetSettings before = site.lineTerminal->net();
    window->U_IP->setText(QStringLiteral("10.0.0.7"));
    window->U_Gateway->setText(QStringLiteral("10.0.0"));
    run(window->B_SetNet);
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(site.lineTerminal->net() == before);

    window->U_Gateway->setText(QStringLiteral("10.0.0.1"));
    window->U_MAC->setText(QStringLiteral("00:12:34:56:78:AB"));
    run(window->B_SetNet);
    const termsim::NetSettings after = site.lineTerminal->net();
    EXPECT_EQ(after.ip, (std::array<std::uint8_t, 4> {10, 0, 0, 7}));
    EXPECT_EQ(after.gateway, (std::array<std::uint8_t, 4> {10, 0, 0, 1}));
    EXPECT_EQ(after.mask, before.mask);
    EXPECT_EQ(after.mac[5], 0xAB);
}

// Collecting every terminal from the menu: stored, then cleared; recalled records come back as
// duplicates.
TEST_F(Window, CollectAllThenRecallGivesDuplicates)
{
    site.netTerminal->setRecords({punch(1, 2, 8, 0), punch(1, 2, 17, 0, 1)});
    site.lineTerminal->setRecords({punch(2, 2, 8, 0), punch(99, 2, 9, 0)});
    {
        auto yes = answer(true);
        window->N_CollectAll->trigger();
        ASSERT_TRUE(waitFor([&] { return !window->runner().busy(); }, 60000));
    }
    EXPECT_EQ(site.stored(), 4);
    EXPECT_EQ(site.netTerminal->recordCount(), 0u);
    EXPECT_EQ(site.lineTerminal->recordCount(), 0u);
    ASSERT_EQ(window->L_Log->count(), 2);
    EXPECT_TRUE(window->L_Log->item(1)->text().contains(QStringLiteral("未知人员 1 人（99）")));

    choose(kLineSno);
    window->U_RecallCount->setValue(2);
    run(window->B_Recall);
    EXPECT_EQ(site.lineTerminal->recordCount(), 2u);
    run(window->B_Download);
    EXPECT_TRUE(window->L_DownloadResult->text().contains(QStringLiteral("下载 2 条，新存 0，重复 2")))
        << window->L_DownloadResult->text().toStdString();
    EXPECT_EQ(site.stored(), 4);
}

// A dial-up terminal added by its phone number: each command dials, and the line is hung up after.
TEST_F(Window, DialupTerminalIsDialledForACommandAndHungUp)
{
    auto remote = std::make_shared<termsim::TerminalState>(555001);
    remote->setClock({2025, 12, 24, 18, 30, 0});
    termsim::SimOptions modem;
    modem.modem = true;
    termsim::PtyEndpoint modemLine(remote, modem);
    ::setenv("TERMLINK_COM4", modemLine.devicePath().c_str(), 1);
    inDialog(window->N_AddTerminal, [](TFrmTerminal& d) {
        d.K_Kind->setCurrentIndex(2);
        d.U_Sno->setText(QStringLiteral("555001"));
        d.U_Port->setValue(4);
        d.U_Phone->setText(QStringLiteral("0571,88001234"));
    });
    choose(555001);
    run(window->B_ReadClock);
    EXPECT_TRUE(window->L_Clock->text().startsWith(QStringLiteral("2025-12-24 18:30:00")))
        << window->L_Clock->text().toStdString();
    const auto requests = modemLine.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front(), "ATD0571,88001234\r");
    EXPECT_EQ(requests.back(), "ATD\r");
}

TEST_F(Window, RealtimeCollectionStoresPunchesAsTheyHappen)
{
    window->N_Realtime->setChecked(true);
    ASSERT_TRUE(waitFor([&] {
        return site.netTerminal->realtimeMode() == 1 && site.lineTerminal->realtimeMode() == 1 &&
            !window->realtimeRunner().busy();
    }));
    site.net->punch(punch(7, 9, 8, 0));
    site.line->punch(punch(8, 9, 8, 0));
    EXPECT_TRUE(waitFor([&] { return site.stored() == 2; }));
    window->N_Realtime->setChecked(false);
    EXPECT_TRUE(waitFor(
        [&] { return site.netTerminal->realtimeMode() == 0 && site.lineTerminal->realtimeMode() == 0; }));
}

} // namespace
} // namespace termdesk
