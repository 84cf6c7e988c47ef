#pragma once
// Termdesk's window: the terminal list of Termdesk.dat, and for the chosen terminal its clock,
// identity and counts, network settings, persons, fingerprint templates and clocking records.
// Controls and handlers only: the terminal work runs on the job runner's thread through the
// collecting core and the terminal commands; the window shows progress and results.

#include "job_runner.h"
#include "terminal_commands.h"
#include "terminal_config.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <set>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTimer;

namespace termdesk {

struct TerminalSummary;

class PersonListModel;
class RealtimeCollector;
class TerminalListModel;

class TFrmTermdesk : public QMainWindow {
    Q_OBJECT
public:
    // `programFolder` holds Pendrix.dat (the database) and Termdesk.dat (the terminals).
    explicit TFrmTermdesk(const QString& programFolder, QWidget* parent = nullptr);
    ~TFrmTermdesk() override;

    // Menus and actions
    QMenu* N_System;
    QAction* N_CollectAll;
    QAction* N_Realtime;
    QAction* N_Exit;
    QMenu* N_Terminal;
    QAction* N_AddTerminal;
    QAction* N_EditTerminal;
    QAction* N_RemoveTerminal;
    // The list and the chosen terminal's pages
    QTableView* DB_Terminal;
    QTabWidget* PC_Terminal;
    QLabel* L_Clock;
    QPushButton* B_ReadClock;
    QPushButton* B_SetClock;
    QLabel* L_Info;
    QPushButton* B_ReadInfo;
    QLineEdit* U_IP;
    QLineEdit* U_Mask;
    QLineEdit* U_Gateway;
    QLineEdit* U_Server;
    QLineEdit* U_MAC;
    QPushButton* B_ReadNet;
    QPushButton* B_SetNet;
    QTableView* DB_Person;
    QSpinBox* U_PersonId;
    QLineEdit* U_PersonName;
    QPushButton* B_ListPersons;
    QPushButton* B_SavePerson;
    QPushButton* B_DeletePerson;
    QSpinBox* U_Finger;
    QLineEdit* U_TemplateFile;
    QPushButton* B_Browse;
    QPushButton* B_TemplateToFile;
    QPushButton* B_TemplateFromFile;
    QPushButton* B_Download;
    QPushButton* B_Clear;
    QSpinBox* U_RecallCount;
    QPushButton* B_Recall;
    QLabel* L_DownloadResult;
    // Work in progress and the log
    QProgressBar* P_Progress;
    QPushButton* B_Cancel;
    QListWidget* L_Log;

    JobRunner& runner() { return *runner_; }
    JobRunner& realtimeRunner() { return *realtimeRunner_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void FormShow();
    void reloadList();
    void RefreshConnections();
    std::optional<TerminalEntry> currentTerminal() const;
    void CurrentTerminalChange();
    void PersonRowChange();
    void WorkingChange(bool working);
    void log(const QString& line);
    // Runs `job` for the chosen terminal, reached first and released afterwards.
    void runForTerminal(std::function<JobRunner::Apply(const TerminalEntry&, JobContext&)> job);
    bool saveConfig(const TermdeskConfig& changed);
    // Collects `terminal` into the database on the worker (keeping its records, or with `clear`
    // storing them again and then clearing them), shows the summary, then hands it to `done`.
    void collectOnWorker(const TerminalEntry& terminal, bool clear,
                         std::function<void(const TerminalSummary&)> done);
    // What the window does when the worker could not open the database.
    JobRunner::Apply databaseUnreadable(const QString& error);

    void N_AddTerminalClick();
    void N_EditTerminalClick();
    void N_RemoveTerminalClick();
    void N_CollectAllClick();
    void N_RealtimeToggle(bool on);
    void RealtimeTick();
    void B_ReadClockClick();
    void B_SetClockClick();
    void B_ReadInfoClick();
    void B_ReadNetClick();
    void B_SetNetClick();
    void B_ListPersonsClick();
    void B_SavePersonClick();
    void B_DeletePersonClick();
    void B_BrowseClick();
    void B_TemplateToFileClick();
    void B_TemplateFromFileClick();
    void B_DownloadClick();
    void B_ClearClick();
    void B_RecallClick();

    QString folder_;
    TermdeskConfig config_;
    bool configReadable_ = true;
    TerminalListModel* terminals_;
    PersonListModel* persons_;
    std::unique_ptr<JobRunner> runner_;
    std::unique_ptr<JobRunner> realtimeRunner_;
    std::shared_ptr<RealtimeCollector> realtime_;
    QTimer* connectionTimer_;
    QTimer* realtimeTimer_;
    std::set<std::uint32_t> confirmedDownloads_; // committed to the database, may be cleared
    std::optional<NetworkSettings> lastNet_;
    std::uint32_t lastNetSno_ = 0; // the terminal lastNet_ was read from
    std::uint32_t shownSno_ = 0;   // the terminal the pages show
};

} // namespace termdesk
