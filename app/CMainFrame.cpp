/*
 * Builds and runs the main window. Actions keyed by command id feed the menus, toolbar buttons and
 * shortcuts, and two nested splitters hold an upper-left view, a communications view below it and
 * a right view. Every command, including ones arriving as app messages, goes through OnCommand.
 * OnCommand checks IsCommandEnabled, then hands the command to a view switch, a popup menu, a
 * local handler, the application or a registered hook. Views are swapped through ReplacePane, and
 * while either view has a modal open the switch is held in m_heldSwitch and retried on a
 * single-shot timer. Closing is ruled by DecideClose, and the window placement is loaded from and
 * saved to the profile.
 */
#include "app/CMainFrame.h"

#include "app/AppObjects.h"
#include "app/CPaneView.h"
#include "app/CWFApp.h"
#include "app/CWFDoc.h"
#include "app/CloseGuard.h"
#include "app/RunState.h"
#include "app/ShellHooks.h"
#include "app/ShellIcons.h"
#include "app/StatusClock.h"
#include "app/TaskState.h"
#include "app/ViewCommands.h"
#include "app/ViewFactory.h"
#include "common/CommandIds.h"
#include "common/ICommControlForm.h"
#include "common/SharedHelpers.h"
#include "platform/Clock.h"
#include "platform/LockKeys.h"
#include "platform/MessageBox.h"
#include "platform/OpenModals.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QToolButton>

namespace {

using namespace CommandId;

// Profile section and key holding the saved window placement.
const QString kSettingsSection = QStringLiteral("Settings");
const QString kWindowPosKey = QStringLiteral("WindowPos");
// Privilege SwitchView checks for views that need the configure right.
constexpr int kPrivilegeConfigure = 4;
// Upper-left pane height, in pixels, used when no application object is available.
constexpr int kDefaultUpperHeight = 360;
// The first window size, before the profile holds a placement.
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 720;
// Toolbar button width limits, in pixels, so long labels don't widen buttons without end.
constexpr int kToolButtonMinWidth = 50;
constexpr int kToolButtonMaxWidth = 150;
constexpr int kToolIconSize = 32;
// File menu slots for recent files. Files beyond this count are not shown.
constexpr int kRecentFileSlots = 4;
// Room either side of a lock indicator's label.
constexpr int kLockPanePadding = 8;
// Tooltip of the tray icon shown while data waits to be programmed.
const char* const kDataToProgramTip = "Wardix has data to program to the network";
// The lock indicators' labels, in the order the status bar shows them.
const char* const kLockLabels[] = {"CAP", "NUM", "SCRL"};

// A command's prompt: the status-bar text while its button or menu item is
// under the pointer, a line break, then its tooltip.
struct CommandPrompt
{
    unsigned command;
    const char* prompt;
};

// A prompt that starts with the line break gives an empty status tip and only a tooltip.
const CommandPrompt kPrompts[] = {
    {NavigationView, "\nNavigation"},
    {CardholdersView, "\nCardholders"},
    {MonitorView, "\nMonitor and Control"},
    {ReportsMenu, "\nReports"},
    {SetupMenu, "\nSetup"},
    {BackupRestoreMenu, "\nBackup and Restore"},
    {SetInstallationTime, "\nSet Installation Time"},
    {ClearLastViolated, "\nClear Last Violated"},
    {UnhandledToolbarButton, "\nReset"},
    {PriorityAccess, "Trigger all priority access relays in this installation\nPriority Access"},
};

void SetPrompt(QAction* action, const QString& prompt)
{
    // With "\nSetup", the status tip is empty and the tooltip is "Setup". With no line break,
    // indexOf gives -1, so left(-1) and mid(0) both give the whole prompt.
    const qsizetype lineBreak = prompt.indexOf(QLatin1Char('\n'));
    action->setStatusTip(prompt.left(lineBreak));
    action->setToolTip(prompt.mid(lineBreak + 1));
}

// Commands that wait for the network queue to be idle.
bool NeedsIdleQueue(unsigned command)
{
    return command == BackupRestoreMenu || command == SetInstallationTime || command == FileNew || command == FileOpen;
}

// A view may be replaced from inside one of its own handlers, so it goes once
// that handler has returned.
void Discard(QWidget* view)
{
    // A missing view is ignored.
    if (!view)
        return;
    view->hide();
    // Detached from its parent, so it leaves the splitter's children while it waits to be deleted.
    view->setParent(nullptr);
    view->deleteLater();
}

ICommControlForm* CommForm()
{
    return GetCommControlForm();
}

bool Connected()
{
    const ICommControlForm* form = CommForm();
    // False when there is no comm form.
    return form && form->IsConnected();
}

} // namespace

// Actions must exist before the menus and toolbar use them. A failed CreatePanes is recorded in
// m_created, and construction carries on.
CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Wardix"));
    setWindowIcon(CommandIcon(NavigationView));
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    m_created = CreatePanes();
    m_heldSwitchTimer.setSingleShot(true);
    m_heldSwitchTimer.setInterval(kHeldSwitchRetryMs);
    connect(&m_heldSwitchTimer, &QTimer::timeout, this, &CMainFrame::OnHeldSwitchTimer);
    // The Navigation button starts checked.
    CheckToolbarButton(NavigationView);
    resize(kDefaultWidth, kDefaultHeight);
    // Registers this window as the main window and message-box owner. The destructor undoes each
    // one only if it still points here.
    SetMainWindow(this);
    SetMessageBoxOwner(this);
    UpdateCommandUI();
}

CMainFrame::~CMainFrame()
{
    if (GetMainWindow() == this)
        SetMainWindow(nullptr);
    if (MessageBoxOwner() == this)
        SetMessageBoxOwner(nullptr);
}

QAction* CMainFrame::AddAction(unsigned command, const QString& text, const QKeySequence& key)
{
    // Each action is stored in m_actions by command id, and its trigger runs through OnCommand.
    // Menus, toolbar and shortcuts therefore pass the same enabling check. An empty key sequence
    // sets no shortcut.
    auto* action = new QAction(CommandIcon(command), text, this);
    if (!key.isEmpty())
        action->setShortcut(key);
    connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    m_actions.insert(command, action);
    return action;
}

void CMainFrame::CreateActions()
{
    AddAction(FileNew, tr("&New"), QKeySequence::New);
    AddAction(FileOpen, tr("&Open..."), QKeySequence::Open);
    AddAction(FileSaveAs, tr("Save &As..."));
    AddAction(FilePrintSetup, tr("&Printer"));
    AddAction(AppExit, tr("E&xit"));
    AddAction(NavigationView, tr("&Navigation"));
    AddAction(NetworkView, tr("&Network"), Qt::Key_F2);
    AddAction(MonitorView, tr("&Monitor and Control"), Qt::Key_F3);
    AddAction(CredentialsView, tr("&Credentials"), Qt::Key_F4);
    AddAction(CardholdersView, tr("C&ardholders"), Qt::Key_F5);
    AddAction(EventLogReport, tr("&Event Log Report"), Qt::Key_F6);
    AddAction(PrintReports, tr("&Various Reports"));
    AddAction(GlobalSettings, tr("&Global  network settings"), Qt::Key_F7);
    AddAction(TimeAndCalendar, tr("&Time and Calendar"));
    AddAction(OnOffLine, tr("On-line / Off-line"), Qt::Key_F8);
    AddAction(TestModeToggle, tr("&Test Mode"), Qt::Key_F9);
    AddAction(BackupWarningToggle, tr("Backup &Warning"), Qt::Key_F10);
    AddAction(SetupSheet, tr("&Wardenfold"));
    AddAction(Backup, tr("&Backup..."));
    AddAction(Restore, tr("&Restore..."));
    AddAction(ReportsMenu, tr("Reports"));
    AddAction(SetupMenu, tr("Setup"));
    AddAction(BackupRestoreMenu, tr("Backup and Restore"));
    AddAction(SetInstallationTime, tr("Set Installation &Time"));
    AddAction(ClearLastViolated, tr("Clear &Last Violated"));
    AddAction(UnhandledToolbarButton, QString());
    AddAction(PriorityAccess, tr("&Priority Access"));
    AddAction(AppAbout, tr("&About Wardenfold..."));
    // Recent-file actions take consecutive ids from FileMruFirst, so with four slots these are
    // FileMruFirst to FileMruFirst + 3. They start without text and are filled by
    // RebuildRecentFiles.
    for (int i = 0; i < kRecentFileSlots; ++i) {
        const unsigned id = FileMruFirst + static_cast<unsigned>(i);
        m_recentActions << AddAction(id, QString());
    }
    // These view commands are made checkable so the current view can show as checked.
    for (unsigned id : {NavigationView, NetworkView, MonitorView, CredentialsView, CardholdersView, EventLogReport,
                        PrintReports, GlobalSettings, TimeAndCalendar})
        m_actions[id]->setCheckable(true);
    // Only commands listed in kPrompts get a status tip and tooltip.
    for (const CommandPrompt& p : kPrompts)
        SetPrompt(m_actions[p.command], QString::fromLatin1(p.prompt));
}

void CMainFrame::CreateMenus()
{
    m_fileMenu = menuBar()->addMenu(tr("&File"));
    m_fileMenu->addAction(m_actions[FileNew]);
    m_fileMenu->addAction(m_actions[FileOpen]);
    m_fileMenu->addAction(m_actions[FileSaveAs]);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_actions[FilePrintSetup]);
    m_fileMenu->addSeparator();
    m_fileMenu->addActions(m_recentActions);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_actions[AppExit]);
    // The recent-file entries are refreshed each time the File menu opens.
    connect(m_fileMenu, &QMenu::aboutToShow, this, &CMainFrame::RebuildRecentFiles);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    for (unsigned id : {NavigationView, CardholdersView, CredentialsView, NetworkView, MonitorView, EventLogReport,
                        PrintReports})
        view->addAction(m_actions[id]);

    QMenu* setup = menuBar()->addMenu(tr("&Setup"));
    for (unsigned id : {GlobalSettings, CredentialsView, NetworkView, SetupSheet, FilePrintSetup})
        setup->addAction(m_actions[id]);
    // Kept in m_popups so the Setup button and the Setup command drop down this same menu.
    m_popups.insert(SetupMenu, setup);

    QMenu* tools = menuBar()->addMenu(tr("&Tools"));
    for (unsigned id : {SetInstallationTime, ClearLastViolated, PriorityAccess, TestModeToggle, BackupWarningToggle})
        tools->addAction(m_actions[id]);
    tools->addSeparator();
    tools->addAction(m_actions[Backup]);
    tools->addAction(m_actions[Restore]);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(m_actions[AppAbout]);

    // The Reports and Backup menus are not in the menu bar. They exist only as popups for their
    // buttons and commands.
    auto* reports = new QMenu(this);
    reports->addAction(m_actions[EventLogReport]);
    reports->addAction(m_actions[PrintReports]);
    m_popups.insert(ReportsMenu, reports);
    auto* backup = new QMenu(this);
    backup->addAction(m_actions[Backup]);
    backup->addAction(m_actions[Restore]);
    m_popups.insert(BackupRestoreMenu, backup);
    // Enabled states are refreshed just before each of these menus shows. The File menu gets the
    // same through RebuildRecentFiles.
    for (QMenu* menu : {view, setup, tools, reports, backup})
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
}

void CMainFrame::CreateToolBar()
{
    m_toolBar = addToolBar(tr("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("Toolbar"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(kToolIconSize, kToolIconSize));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A 0 marks a separator.
    const unsigned kButtons[] = {NavigationView, CardholdersView, MonitorView, 0, ReportsMenu, 0, SetupMenu, 0,
                                 BackupRestoreMenu, 0, SetInstallationTime, 0, ClearLastViolated,
                                 UnhandledToolbarButton, PriorityAccess};
    const QHash<unsigned, QString> labels = {
        {NavigationView, tr("Navigation")}, {CardholdersView, tr("Cardholders")}, {MonitorView, tr("Monitor")},
        {ReportsMenu, tr("Reports")},       {SetupMenu, tr("Setup")},             {BackupRestoreMenu, tr("Backup")},
        {SetInstallationTime, tr("Set Time")}, {ClearLastViolated, tr("Clear Violated")},
        {UnhandledToolbarButton, tr("Reset")}, {PriorityAccess, tr("Priority Access")}};
    for (unsigned id : kButtons) {
        if (id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        // A button takes its action's icon text again at every change of the
        // action, so a label set on the button alone gave way to the menu text
        // when F3 checked it, and the buttons after it moved.
        m_actions[id]->setIconText(labels.value(id));
        auto* button = new QToolButton(m_toolBar);
        button->setDefaultAction(m_actions[id]);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(kToolIconSize, kToolIconSize));
        button->setAutoRaise(true);
        button->setMinimumWidth(kToolButtonMinWidth);
        button->setMaximumWidth(kToolButtonMaxWidth);
        // The name ToolButton<id> lets PopupBelowButton find the button again.
        button->setObjectName(QStringLiteral("ToolButton%1").arg(id));
        if (QMenu* popup = m_popups.value(id)) {
            // The arrow and the button both drop the menu down.
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->setMenu(popup);
        }
        m_toolBar->addWidget(button);
    }
}

void CMainFrame::CreateStatusBar()
{
    for (const char* label : kLockLabels) {
        auto* pane = new QLabel(this);
        pane->setObjectName(QString::fromLatin1(label));
        pane->setAlignment(Qt::AlignCenter);
        // The fixed width fits the label text plus margins and padding, so the pane keeps its size
        // while its text is cleared.
        pane->setFixedWidth(pane->fontMetrics().horizontalAdvance(QString::fromLatin1(label)) + pane->margin() * 2 +
                            kLockPanePadding);
        statusBar()->addPermanentWidget(pane);
        m_lockPanes << pane;
    }
    UpdateLockIndicators();
    // The keys reach whichever widget has the focus.
    qApp->installEventFilter(this);
    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("Clock"));
    statusBar()->addPermanentWidget(m_clock);
    statusBar()->showMessage(tr("Ready"));
    // The clock text is refreshed on each timer tick, and once straight away so it is not blank
    // until the first tick.
    m_clockTimer.setInterval(kClockIntervalMs);
    connect(&m_clockTimer, &QTimer::timeout, this, &CMainFrame::UpdateClock);
    m_clockTimer.start();
    UpdateClock();
}

bool CMainFrame::CreatePanes()
{
    // Each view is created only if the one before it was. The first failure returns false before
    // any pane is added or made central.
    m_outer = new QSplitter(Qt::Horizontal, this);
    m_inner = new QSplitter(Qt::Vertical, m_outer);
    QWidget* upper = CreateView(QStringLiteral("CRPBlankPane"), m_inner);
    QWidget* comm = upper ? CreateView(QStringLiteral("CCommControlForm"), m_inner) : nullptr;
    QWidget* right = comm ? CreateView(QStringLiteral("CRPNavigationHelp"), m_outer) : nullptr;
    if (!right)
        return false;
    m_inner->addWidget(upper);
    m_inner->addWidget(comm);
    m_outer->addWidget(m_inner);
    m_outer->addWidget(right);
    // Extra width goes to the right view and extra height to the comm view. The left column may
    // collapse to nothing.
    m_outer->setStretchFactor(1, 1);
    m_outer->setCollapsible(0, true);
    m_inner->setStretchFactor(1, 1);
    m_outer->setMinimumWidth(0);
    setCentralWidget(m_outer);
    return true;
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_panesSized)
        return;
    // Sized on the first show only, so later shows keep the sizes the operator set.
    m_panesSized = true;
    // Splitter sizes only hold once the shown window has laid out its panes.
    QTimer::singleShot(0, this, [this] {
        int upper = kDefaultUpperHeight;
        if (const CWFApp* app = GetApp())
            upper = app->Settings().m_splitterPanePos;
        // With an upper height of 360 and an inner height of 700, the panes get 360 and 340. qMax
        // keeps each second pane at least 1 pixel high or wide when the first size exceeds the
        // splitter.
        m_inner->setSizes({upper, qMax(1, m_inner->height() - upper)});
        m_outer->setSizes({kLeftColumnWidth, qMax(1, m_outer->width() - kLeftColumnWidth)});
    });
}

QWidget* CMainFrame::UpperLeftView() const
{
    // The upper-left view is index 0 of the inner splitter. Index 0 of the outer splitter is the
    // inner splitter itself.
    return m_inner->widget(0);
}

QWidget* CMainFrame::CommView() const
{
    return m_inner->widget(1);
}

QWidget* CMainFrame::RightView() const
{
    return m_outer->widget(1);
}

// A command has a handler when it is a view command, one that OnCommand handles here, one the
// application handles, or one registered in Hooks().commands.
bool CMainFrame::HasHandler(unsigned command) const
{
    if (FindViewCommand(command))
        return true;
    switch (command) {
    case ReportsMenu:
    case SetupMenu:
    case BackupRestoreMenu:
    case SetInstallationTime:
    case TestModeToggle:
    case BackupWarningToggle:
    case OnOffLine:
    case AppExit:
        return true;
    default:
        break;
    }
    const CWFApp* app = GetApp();
    return (app && app->HandlesCommand(command)) || Hooks().commands.count(command) != 0;
}

// A command is enabled only with a handler, the privilege it needs, and an idle queue where it
// needs one.
bool CMainFrame::IsCommandEnabled(unsigned command) const
{
    if (!HasHandler(command))
        return false;
    const int privilege = CommandPrivilege(command);
    if (privilege != kNoPrivilegeNeeded && !OperatorHasPrivilege(privilege))
        return false;
    // File New needs both the right and an idle queue.
    return !(NeedsIdleQueue(command) && IsNetworkQueueBusy());
}

void CMainFrame::UpdateCommandUI()
{
    // Every action is re-evaluated, so a changed privilege or queue state shows on the next
    // refresh.
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(IsCommandEnabled(it.key()));
    UpdateLockIndicators();
}

void CMainFrame::UpdateLockIndicators()
{
    const std::optional<LockKeyStates> states = QueryLockKeys();
    // A failed query shows all three as off. The order matches kLockLabels and m_lockPanes.
    const bool on[] = {states && states->capsLock, states && states->numLock, states && states->scrollLock};
    for (int i = 0; i < m_lockPanes.size(); ++i)
        m_lockPanes[i]->setText(on[i] ? QString::fromLatin1(kLockLabels[i]) : QString());
}

bool CMainFrame::OnCommand(unsigned command)
{
    // Whatever its source (menu, toolbar, key, navigation help, a sent message),
    // a command runs only where its button would be enabled.
    if (!IsCommandEnabled(command))
        return false;
    // Branches are tried in this order, and the first that matches runs.
    if (const ViewCommand* view = FindViewCommand(command)) {
        SwitchView(*view);
    } else if (m_popups.contains(command)) {
        PopupBelowButton(command);
    } else if (command == SetInstallationTime) {
        OnSetInstallationTime();
    } else if (command == TestModeToggle) {
        OnTestMode();
    } else if (command == BackupWarningToggle) {
        OnBackupWarning();
    } else if (command == OnOffLine) {
        SendAppMessage(dynamic_cast<QObject*>(CommForm()), Msg::WM_COMMAND, OnOffLine);
    } else if (command == AppExit) {
        close();
    } else if (CWFApp* app = GetApp(); app && app->HandlesCommand(command)) {
        app->OnCommand(command);
    } else {
        // Reached only when HasHandler found the command among the hooks, so at() finds it.
        Hooks().commands.at(command)();
    }
    // States are refreshed after each command, because a command may change privileges, views or
    // the queue.
    UpdateCommandUI();
    return true;
}

// Switches straight to the network view, without OnCommand's enabling check.
void CMainFrame::OnConfigureNetwork()
{
    SwitchView(*FindViewCommand(NetworkView));
    UpdateCommandUI();
}

void CMainFrame::SwitchView(const ViewCommand& view)
{
    // While either view has a modal open, the switch is held and replayed later with the same
    // view.
    if (HoldWhileBusy([this, view] { SwitchView(view); }))
        return;
    // The message is shown, but the switch still goes ahead.
    if (view.needsConfigurePrivilege && !OperatorHasPrivilege(kPrivilegeConfigure))
        ShowMessageBox(tr("User does not have privileges to configure the network."));
    ReplaceLeftView(QString::fromLatin1(view.leftClass));
    ReplaceRightView(view.rightKind, QString::fromLatin1(view.rightClass));
    CheckToolbarButton(view.command);
    SetCaption(view.captionKind);
}

// Rebuilds only when the upper-left view's object name is the monitor command's left class,
// meaning the monitor is showing.
void CMainFrame::RecreateMonitorViews()
{
    const ViewCommand* monitor = FindViewCommand(CommandId::MonitorView);
    const QWidget* left = UpperLeftView();
    if (monitor && left && left->objectName() == QLatin1String(monitor->leftClass))
        SwitchView(*monitor);
}

void CMainFrame::ShowNetworkStatusPanes()
{
    const QString blank = QStringLiteral("CRPBlankPane");
    const QString status = QStringLiteral("CRPNetworkStatusForm");
    // The operator's place in a status pane shown already stays, and a
    // switch that changes nothing is not kept to take away a view the
    // operator opens later.
    const QWidget* left = UpperLeftView();
    const QWidget* right = RightView();
    if (left && right && left->objectName() == blank && right->objectName() == status)
        return;
    if (HoldWhileBusy([this] { ShowNetworkStatusPanes(); }))
        return;
    // What the operator typed in an editor is not thrown away by the link:
    // the switch is made once it is applied or cancelled.
    if (const auto* editor = qobject_cast<const CPaneView*>(right); editor && editor->HoldsUnappliedChanges()) {
        Hold([this] { ShowNetworkStatusPanes(); });
        return;
    }
    ReplaceLeftView(blank);
    ReplaceRightView(PaneKind::NetworkSettings, status);
}

// Runs a held switch at once instead of waiting for the timer. Returns false when none is held.
bool CMainFrame::MakeHeldSwitch()
{
    if (!m_heldSwitch)
        return false;
    m_heldSwitchTimer.stop();
    OnHeldSwitchTimer();
    return true;
}

bool CMainFrame::HoldWhileBusy(std::function<void()> request)
{
    if (!HasOpenModal(UpperLeftView()) && !HasOpenModal(RightView()))
        return false;
    Hold(std::move(request));
    return true;
}

void CMainFrame::Hold(std::function<void()> request)
{
    // Only one switch is held at a time: a later one replaces it, and the single-shot timer
    // restarts.
    m_heldSwitch = std::move(request);
    m_heldSwitchTimer.start();
}

void CMainFrame::OnHeldSwitchTimer()
{
    if (!m_heldSwitch)
        return;
    // Cleared before running, because the request may hold itself again if a modal is still open.
    std::function<void()> request = std::exchange(m_heldSwitch, {});
    request();
}

void CMainFrame::ReplaceRightView(int kind, const QString& className, unsigned msg, quintptr wParam, qintptr lParam)
{
    if (HoldWhileBusy([=, this] { ReplaceRightView(kind, className, msg, wParam, lParam); }))
        return;
    if (!CheckViewClass(className))
        return;
    QWidget* view = ReplacePane(m_outer, 1, className);
    // A nonzero msg is sent to the new view right after it is created.
    if (msg != 0)
        SendAppMessage(view, msg, wParam, lParam);
    SetCaption(kind);
}

void CMainFrame::ReplaceLeftView(const QString& className)
{
    if (HoldWhileBusy([this, className] { ReplaceLeftView(className); }))
        return;
    if (!CheckViewClass(className))
        return;
    QWidget* view = ReplacePane(m_inner, 0, className);
    view->setFocus();
    // With m_administrator at 0, the toolbar and comm controls are hidden while CMenuUsers is on
    // the left, and shown for any other view.
    if (m_administrator == 0) {
        const bool show = className != QLatin1String("CMenuUsers");
        m_toolBar->setVisible(show);
        ShowCommControls(show);
    }
}

QWidget* CMainFrame::ReplacePane(QSplitter* splitter, int index, const QString& className)
{
    // A closed view is hidden, and the splitter gives a hidden pane no size
    // and keeps its successor hidden: the sizes are read before the close and
    // set again once the new view shows.
    const QList<int> sizes = splitter->sizes();
    // Focus moves to the comm view first, so it does not stay in the view about to close.
    if (QWidget* comm = CommView())
        comm->setFocus();
    // A view chosen after a switch was held replaces the held one.
    m_heldSwitch = {};
    m_heldSwitchTimer.stop();
    QWidget* old = splitter->widget(index);
    // The old view gets WM_CLOSE before its replacement is created.
    SendAppMessage(old, Msg::WM_CLOSE);
    QWidget* view = CreateView(className, nullptr);
    splitter->replaceWidget(index, view);
    view->show();
    splitter->setSizes(sizes);
    Discard(old);
    return view;
}

void CMainFrame::ShowCommControls(bool show)
{
    // ShowControls is called by name and takes 0 to show and 1 to hide.
    QMetaObject::invokeMethod(CommView(), "ShowControls", Q_ARG(int, show ? 0 : 1));
}

void CMainFrame::SetCaption(int kind)
{
    m_captionKind = kind;
    const CWFDoc* doc = GetInstallationDoc();
    const QString name = doc ? doc->m_strInstallationName : QString();
    // For example, a name "Main" and a caption "Network" give "Main - Network - Wardix". With no
    // document, the name part is empty.
    setWindowTitle(QStringLiteral("%1 - %2 - Wardix").arg(name, PaneCaption(kind)));
}

void CMainFrame::CheckToolbarButton(unsigned command)
{
    // Unchecks every check-group command, then checks the given one if it has an action. An id
    // without an action leaves all of them unchecked.
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        if (IsCheckGroupCommand(it.key()))
            it.value()->setChecked(false);
    }
    if (QAction* action = m_actions.value(command))
        action->setChecked(true);
}

void CMainFrame::PopupBelowButton(unsigned command)
{
    QMenu* menu = m_popups.value(command);
    const auto* button = m_toolBar->findChild<QToolButton*>(QStringLiteral("ToolButton%1").arg(command));
    UpdateCommandUI();
    // Opens one pixel below the button's bottom edge, or at the pointer when the button is hidden
    // or cannot be found.
    if (button && button->isVisible())
        menu->popup(button->mapToGlobal(QPoint(0, button->height() + 1)));
    else
        menu->popup(QCursor::pos());
}

void CMainFrame::OnSetInstallationTime()
{
    // The warning does not stop the request: times are queued for all networks whether or not a
    // network is connected.
    if (!Connected())
        ShowMessageBox(tr("Network is not connected. Please connect to the network."), MbButtons::Ok,
                       MbIcon::Information);
    if (CWFApp* app = GetApp())
        app->QueueSetTimeForAllNetworks();
}

void CMainFrame::OnTestMode()
{
    QObject* form = dynamic_cast<QObject*>(CommForm());
    // Turning Test Mode off always succeeds. Turning it on is refused while connected.
    if (TestMode) {
        ShowMessageBox(tr("Test Mode disabled."), MbButtons::Ok, MbIcon::Information);
        TestMode = 0;
        if (form)
            QMetaObject::invokeMethod(form, "ClearErrorText");
    } else if (!Connected()) {
        ShowMessageBox(tr("Test Mode enabled."), MbButtons::Ok, MbIcon::Information);
        TestMode = 1;
    } else {
        ShowMessageBox(tr("You must be disconnected when Test Mode is invoked.\n"), MbButtons::Ok,
                       MbIcon::Information);
    }
}

void CMainFrame::OnBackupWarning()
{
    CWFApp* app = GetApp();
    if (!app)
        return;
    // Any value other than 1 counts as off, so it turns the warning on.
    if (app->GetBackupWarning() == 1) {
        ShowMessageBox(tr("Disable backup warning."), MbButtons::Ok, MbIcon::Information);
        app->SetBackupWarning(0);
    } else {
        ShowMessageBox(tr("Enable backup warning."), MbButtons::Ok, MbIcon::Information);
        app->SetBackupWarning(1);
    }
}

void CMainFrame::RebuildRecentFiles()
{
    const CWFApp* app = GetApp();
    const QStringList files = app ? app->RecentFiles() : QStringList();
    // With two recent files, the first two slots read "&1 <path>" and "&2 <path>" and the other
    // two are hidden. Hidden slots keep their old text.
    for (int i = 0; i < m_recentActions.size(); ++i) {
        QAction* action = m_recentActions[i];
        action->setVisible(i < files.size());
        if (i < files.size())
            action->setText(QStringLiteral("&%1 %2").arg(QString::number(i + 1), files[i]));
    }
    UpdateCommandUI();
}

void CMainFrame::ShowDataToProgramIcon()
{
    // The flag is set even when the system has no tray.
    m_dataIconShown = true;
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    // The icon is created once and reused for later shows.
    if (!m_trayIcon) {
        m_trayIcon = new QSystemTrayIcon(CommandIcon(ProgramNetwork), this);
        m_trayIcon->setToolTip(QString::fromLatin1(kDataToProgramTip));
    }
    m_trayIcon->show();
}

void CMainFrame::RemoveDataToProgramIcon()
{
    m_dataIconShown = false;
    if (m_trayIcon)
        m_trayIcon->hide();
}

void CMainFrame::UpdateClock()
{
    const QString text = ClockText(Clock::Current().NowLocal().time());
    // The width is refitted to the text on each tick.
    m_clock->setFixedWidth(m_clock->fontMetrics().horizontalAdvance(text) + m_clock->margin() * 2);
    m_clock->setText(text);
    CWFApp* app = GetApp();
    // Each clock tick also checks for a daylight-saving change, but only once the application is
    // initialised and no task is running.
    if (app && app->IsInitialised() && CurrentTaskMode() == TaskMode::None)
        app->CheckDaylightSavingChange(false);
}

QString CMainFrame::ClockPaneText() const
{
    return m_clock->text();
}

std::optional<WindowPlacement> CMainFrame::LoadWindowPlacement() const
{
    // An unreadable entry gives nullopt. A parsed placement is clamped to the primary screen's
    // available area.
    auto placement = WindowPlacement::Parse(Profile::GetString(kSettingsSection, kWindowPosKey));
    if (placement) {
        const QScreen* screen = QApplication::primaryScreen();
        if (screen)
            placement->ClampTo(screen->availableGeometry());
    }
    return placement;
}

void CMainFrame::SaveWindowPlacement() const
{
    WindowPlacement p;
    // normalGeometry is used when valid, so a maximized window saves the size it restores to.
    p.normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    if (isMaximized())
        p.flags = WindowPlacement::kRestoreToMaximized;
    if (isMinimized())
        p.showCommand = WindowPlacement::kShow;
    else if (isMaximized())
        p.showCommand = WindowPlacement::kShowMaximized;
    else
        p.showCommand = WindowPlacement::kShowNormal;
    // Nothing is left to do at close with a placement the settings refuse:
    // their own box tells it, and the next start takes the one they hold.
    Profile::WriteString(kSettingsSection, kWindowPosKey, p.Format());
}

// seen is stored in m_seen. When false, the saved placement is neither loaded here nor written at
// close, and the window is not raised.
void CMainFrame::ActivateFrame(int showCommand, bool seen)
{
    m_seen = seen;
    int command = showCommand;
    // kShowDefault becomes kRestore when minimized and kShowNormal otherwise.
    if (command == kShowDefault)
        command = isMinimized() ? WindowPlacement::kRestore : WindowPlacement::kShowNormal;
    if (const auto placement = seen ? LoadWindowPlacement() : std::nullopt) {
        // A command other than default or normal overrides the saved one. Otherwise the saved one
        // wins, so kShowDefault with a saved kShowMaximized opens maximized.
        if (showCommand != kShowDefault && showCommand != WindowPlacement::kShowNormal)
            command = showCommand;
        else
            command = static_cast<int>(placement->showCommand);
        setGeometry(placement->normal);
    }
    // Any command other than minimized or maximized shows the window normally.
    switch (command) {
    case WindowPlacement::kShowMinimized:
        showMinimized();
        break;
    case WindowPlacement::kShowMaximized:
        showMaximized();
        break;
    default:
        showNormal();
        break;
    }
    if (seen) {
        raise();
        activateWindow();
    }
}

bool CMainFrame::event(QEvent* e)
{
    // Events that are not app messages go to the normal handling.
    if (e->type() != AppMessageEvent::Type())
        return QMainWindow::event(e);
    auto* m = static_cast<AppMessageEvent*>(e);
    if (m->msg == Msg::WM_CLOSE)
        close();
    else if (m->msg == Msg::WM_COMMAND)
        m->result = OnCommand(static_cast<unsigned>(m->wParam)) ? 1 : 0;
    // Every app message is reported as handled, including ones with other msg values.
    return true;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* e)
{
    // Installed on the whole application, so it sees key releases for every widget. It never
    // consumes an event.
    if (e->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock)
            UpdateLockIndicators();
    } else if (e->type() == QEvent::WindowActivate && watched == this) {
        UpdateLockIndicators(); // a lock may have changed in another window
    }
    return QMainWindow::eventFilter(watched, e);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // A refused close and an asked close both ignore this close event.
    switch (DecideClose(QueueBeingCreated, IsNetworkQueueBusy(), m_closeConfirmed)) {
    case CloseDecision::RefuseWhileProgramming:
        ShowMessageBox(QString::fromLatin1(kCloseRefusedText));
        event->ignore();
        return;
    case CloseDecision::AskToInterrupt:
        // On Yes, the stop hook is called if one is set and m_closeConfirmed is set. This close is
        // still ignored, so a later close decides again with the flag set.
        if (ShowMessageBox(QString::fromLatin1(kCloseAskText), MbButtons::YesNo, MbIcon::Question) == IDYES) {
            if (Hooks().requestStopAndClose)
                Hooks().requestStopAndClose();
            m_closeConfirmed = true;
        }
        event->ignore();
        return;
    case CloseDecision::Close:
        break;
    }
    // On close: disconnect if connected, remove the tray icon, send WM_CLOSE to the right,
    // upper-left and comm views in that order, then save the placement only if the frame was
    // activated as seen.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (ICommControlForm* form = CommForm(); form && form->IsConnected())
        form->Disconnect();
    RemoveDataToProgramIcon();
    SendAppMessage(RightView(), Msg::WM_CLOSE);
    SendAppMessage(UpperLeftView(), Msg::WM_CLOSE);
    SendAppMessage(CommView(), Msg::WM_CLOSE);
    if (m_seen)
        SaveWindowPlacement();
    QApplication::restoreOverrideCursor();
    event->accept();
}
