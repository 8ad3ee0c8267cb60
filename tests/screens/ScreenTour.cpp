/*
 * Drives the application's main window for screen tests. The constructor registers the view
 * factories and link form hooks, Start initializes the application and shows its frame, and the
 * destructor exits the instance and resets shared globals so a later tour starts clean. Navigation
 * helpers send commands, select tree items, click buttons by caption or switch tabs, and each
 * settles the event queue afterward. Stops lists named places in the window, each a function that
 * moves the tour there and reports whether it arrived.
 */
#include "tests/screens/ScreenTour.h"

#include "app/CLineButton.h"
#include "app/CMainFrame.h"
#include "app/RunState.h"
#include "app/ShellHooks.h"
#include "app/ViewCommands.h"
#include "cardholders/CMenuMedias.h"
#include "cardholders/CMenuUsers.h"
#include "cardholders/CRPUser.h"
#include "cardholders/CardholderViews.h"
#include "common/CommandIds.h"
#include "common/SharedHelpers.h"
#include "config/ConfigViews.h"
#include "database/GlobalRecordsets.h"
#include "image/NetworkPasswords.h"
#include "linkforms/LinkFormHooks.h"
#include "linkforms/LinkViews.h"
#include "platform/WindowMessages.h"
#include "reports/ReportViews.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// The credential menu's buttons, in their order on the menu.
constexpr int kCredentialButtons[] = {1338, 1339, 1337, 1341, 1340, 1343};
// The controller stops open nodes 1 to this count on network 1.
constexpr int kControllers = 3;

// A prefix match, so an item whose text adds more after the set's name still matches. The first
// match wins, and null is returned when none starts with the prefix.
QTreeWidgetItem* SetItem(QTreeWidget* tree, const QString& prefix)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->text(0).startsWith(prefix))
            return tree->topLevelItem(i);
    }
    return nullptr;
}

QTabWidget* TabsOf(QWidget* view)
{
    return view ? view->findChild<QTabWidget*>() : nullptr;
}

// False when there is no view, no tab widget in it, or the index is not below the page count; the
// page is not settled here.
bool ShowTab(QWidget* view, int index)
{
    QTabWidget* tabs = TabsOf(view);
    if (!tabs || index >= tabs->count())
        return false;
    tabs->setCurrentIndex(index);
    return true;
}

// The record must be found first, because its m_VestrelID is read from the record g_setVestrels is
// positioned on. Success is judged by the right view's object name after the replacement.
bool OpenController(ScreenTour& tour, int node)
{
    if (!g_setVestrels.FindByAddress(1, node))
        return false;
    tour.Frame()->ReplaceRightView(PaneKind::NetworkSettings, QStringLiteral("CSingleVLSettingForm"),
                                   Msg::LoadController, static_cast<quintptr>(g_setVestrels.m_VestrelID));
    return tour.Frame()->RightView()->objectName() == QLatin1String("CSingleVLSettingForm");
}

} // namespace

ScreenTour::ScreenTour()
{
    RegisterReportViews();
    RegisterConfigViews();
    RegisterCardholderViews();
    RegisterLinkViews();
    InstallLinkFormHooks();
}

// ExitInstance runs only when Start got a frame. The hooks, counters, pending node request and
// network passwords are then reset, so that none leak into the next tour in the same process.
ScreenTour::~ScreenTour()
{
    if (m_frame)
        m_app->ExitInstance();
    Hooks() = ShellHooks{};
    QueueBeingCreated = 0;
    HasControllers = 0;
    g_pendingNodeRequest = {};
    NetworkPasswords::Reset();
}

bool ScreenTour::Start()
{
    if (!m_app->InitInstance({}))
        return false;
    m_frame = m_app->MainFrame();
    if (!m_frame)
        return false;
    m_frame->show();
    Settle();
    return true;
}

// The old instance is exited and destroyed before a new CWFApp is made, then started as in the
// constructor's case.
bool ScreenTour::Restart()
{
    if (m_frame)
        m_app->ExitInstance();
    m_frame = nullptr;
    m_app.reset();
    m_app = std::make_unique<CWFApp>();
    return Start();
}

void ScreenTour::Settle()
{
    // Several rounds give events posted while earlier ones are handled a chance to be delivered
    // before the caller inspects the window.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

void ScreenTour::Command(unsigned command)
{
    SendAppMessage(m_frame, Msg::WM_COMMAND, command);
    Settle();
}

// The cardholders view is opened only when the upper left view is not already the cardholder menu.
// Row indexes the set's children, and null is returned when the menu, the set or the row is
// missing.
CRPUser* ScreenTour::CardholderForm(const QString& set, int row)
{
    auto* menu = qobject_cast<CMenuUsers*>(m_frame->UpperLeftView());
    if (!menu) {
        Command(CommandId::CardholdersView);
        menu = qobject_cast<CMenuUsers*>(m_frame->UpperLeftView());
    }
    QTreeWidgetItem* item = menu ? SetItem(menu->Tree(), set) : nullptr;
    if (!item || row >= item->childCount())
        return nullptr;
    menu->Tree()->setCurrentItem(item->child(row));
    Settle();
    return qobject_cast<CRPUser*>(m_frame->RightView());
}

// The caption must match exactly, including any '&', and only the first matching button is
// clicked.
bool ScreenTour::ClickLeft(const QString& caption)
{
    QWidget* left = m_frame->UpperLeftView();
    if (!left)
        return false;
    for (QAbstractButton* button : left->findChildren<QAbstractButton*>()) {
        if (button->text() == caption) {
            button->click();
            Settle();
            return true;
        }
    }
    return false;
}

// Settles even when the tab could not be shown, so the window is quiet either way.
bool ScreenTour::RightTab(int index)
{
    const bool shown = ShowTab(m_frame->RightView(), index);
    Settle();
    return shown;
}

bool ScreenTour::LeftTab(int index)
{
    const bool shown = ShowTab(m_frame->UpperLeftView(), index);
    Settle();
    return shown;
}

std::vector<ScreenTour::Stop> ScreenTour::Stops()
{
    using namespace CommandId;
    // Wraps a command id into a stop that always reports it was reached.
    const auto command = [](unsigned id) {
        return [id](ScreenTour& t) {
            t.Command(id);
            return true;
        };
    };
    std::vector<Stop> stops = {
        {QStringLiteral("navigation"), command(NavigationView)},
        {QStringLiteral("cardholder sets"), command(CardholdersView)},
        {QStringLiteral("cardholder set"),
         [](ScreenTour& t) {
             t.Command(CardholdersView);
             auto* menu = qobject_cast<CMenuUsers*>(t.Frame()->UpperLeftView());
             QTreeWidgetItem* item = menu ? SetItem(menu->Tree(), QStringLiteral("Office Staff")) : nullptr;
             if (!item)
                 return false;
             menu->Tree()->setCurrentItem(item);
             Settle();
             return true;
         }},
        {QStringLiteral("cardholder"),
         [](ScreenTour& t) { return t.CardholderForm(QStringLiteral("Office Staff"), 1) != nullptr; }},
    };
    // The four cardholder pages, chosen by index through PageButton.
    const char* pages[] = {"Transmitters", "Cards", "Directory Codes", "Entry Codes"};
    for (int p = 0; p < 4; ++p) {
        stops.push_back({QStringLiteral("cardholder, %1 page").arg(QLatin1String(pages[p])), [p](ScreenTour& t) {
                             CRPUser* form = t.CardholderForm(QStringLiteral("Office Staff"), 1);
                             if (!form)
                                 return false;
                             form->PageButton(p)->click();
                             Settle();
                             return true;
                         }});
    }
    // Row 0 must start with "never expires" checked. Clicking it clears the box, and the stop
    // counts only when the expiration picker then shows.
    stops.push_back({QStringLiteral("cardholder with an expiry date"), [](ScreenTour& t) {
                         CRPUser* form = t.CardholderForm(QStringLiteral("Office Staff"), 0);
                         if (!form || !form->NeverExpires()->isChecked())
                             return false;
                         form->NeverExpires()->click();
                         Settle();
                         return form->ExpirationPicker()->isVisible();
                     }});
    // One stop per credential menu button, named by its id.
    for (int id : kCredentialButtons) {
        stops.push_back({QStringLiteral("credentials %1").arg(id), [id](ScreenTour& t) {
                             t.Command(CredentialsView);
                             auto* menu = qobject_cast<CMenuMedias*>(t.Frame()->UpperLeftView());
                             if (!menu || !menu->Button(id))
                                 return false;
                             menu->Button(id)->click();
                             Settle();
                             return true;
                         }});
    }
    stops.push_back({QStringLiteral("network status"), command(NetworkView)});
    for (int node = 1; node <= kControllers; ++node) {
        stops.push_back({QStringLiteral("controller %1").arg(node), [node](ScreenTour& t) {
                             t.Command(NetworkView);
                             return OpenController(t, node);
                         }});
    }
    stops.push_back({QStringLiteral("monitor"), command(MonitorView)});
    stops.push_back({QStringLiteral("event log"), command(EventLogReport)});
    stops.push_back({QStringLiteral("event log report"), [](ScreenTour& t) {
                         t.Command(EventLogReport);
                         return t.ClickLeft(QStringLiteral("All Event Report"));
                     }});
    // The '&' marks tell apart buttons with the same word, e.g. "&Blocks" and "Bl&ocks", since
    // ClickLeft matches the full text.
    for (const char* report : {"&Blocks", "&All", "Bl&ocks", "A&ll", "&Cardholders", "&Entry Codes",
                               "&Directory Codes", "&System Report"}) {
        stops.push_back({QStringLiteral("report %1").arg(QLatin1String(report)), [report](ScreenTour& t) {
                             t.Command(PrintReports);
                             return t.ClickLeft(QString::fromLatin1(report));
                         }});
    }
    stops.push_back({QStringLiteral("network settings"), command(GlobalSettings)});
    return stops;
}
