/*
 * Builds the twelve installation-wide settings pages into one tabbed view and drives how they are
 * stored. Apply stores each page in m_storeOrder, commits the door schedules for writing, and
 * marks data to program when they or a display message changed. Its result is the document's
 * global-settings exchange. A close after an Apply stores the pages again and asks about
 * door-schedule changes twice through SaveWithQuestions. Cancel sets m_cancelled, which makes
 * HoldsUnappliedChanges false from then on, and stops the door-schedules page from committing when
 * it is destroyed. Without an installation document no page is built, OnApply returns false and a
 * close stores nothing.
 */
#include "config/CNetworkSettingDlg.h"

#include "app/AppObjects.h"
#include "app/CMainFrame.h"
#include "app/CWFApp.h"
#include "app/CWFDoc.h"
#include "common/CommandIds.h"
#include "common/SharedHelpers.h"
#include "config/CRPFloorGrid.h"
#include "config/CTabAntiPassDlg.h"
#include "config/CTabButtonSchedule.h"
#include "config/CTabDoorSchedules.h"
#include "config/CTabFacilityCodes.h"
#include "config/CTabFloorNames.h"
#include "config/CTabTelephoneDirectory.h"
#include "config/CTabTimeCalendar.h"
#include "config/CTabTimeZones.h"
#include "config/CTabValGroups.h"
#include "config/TabbedSheet.h"
#include "database/WaitCursor.h"
#include "platform/MessageBox.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace {

// The time zones each of the two time-zone pages covers, matching their tab titles "Time Zones
// 1-15" and "Time Zones 16-31".
constexpr int kFirstZonesPageFirst = 1;
constexpr int kFirstZonesPageLast = 15;
constexpr int kSecondZonesPageFirst = 16;
constexpr int kSecondZonesPageLast = 31;

} // namespace

// m_doc may be null. Then m_storeOrder stays empty and m_doorSchedules stays null, so every later
// step checks one of them first.
CNetworkSettingDlg::CNetworkSettingDlg(QWidget* parent) : CPaneView(parent), m_doc(GetInstallationDoc())
{
    setObjectName(QStringLiteral("CNetworkSettingDlg"));
    const TabbedSheet sheet = BuildTabbedSheet(this);
    m_tabs = sheet.tabs;
    m_apply = sheet.apply;
    m_cancel = sheet.cancel;
    // Both buttons are connected before any page exists, so OnApply must check m_doc itself.
    connect(m_apply, &QPushButton::clicked, this, &CNetworkSettingDlg::OnApply);
    connect(m_cancel, &QPushButton::clicked, this, &CNetworkSettingDlg::OnCancel);
    if (m_doc)
        BuildPages();
}

CNetworkSettingDlg::~CNetworkSettingDlg() = default;

void CNetworkSettingDlg::BuildPages()
{
    CWFDoc& doc = *m_doc;
    // Both validation-group pages and both time-zone pages are given the same m_bars.
    auto* doorGroups = new CTabValGroups(doc, kDoorValGroupKind, m_bars);
    auto* floorGroups = new CTabValGroups(doc, kFloorValGroupKind, m_bars);
    auto* zones1 = new CTabTimeZones(doc, "CTabTimeZones1", kFirstZonesPageFirst, kFirstZonesPageLast, m_bars);
    auto* zones16 = new CTabTimeZones(doc, "CTabTimeZones16", kSecondZonesPageFirst, kSecondZonesPageLast, m_bars);
    auto* doorSchedules = new CTabDoorSchedules;
    auto* buttonSchedule = new CTabButtonSchedule(doc);
    auto* facilityCodes = new CTabFacilityCodes(doc);
    // Whenever the telephone page edits a display message, this callback makes the next OnApply
    // mark data to program, even when the door schedules are unchanged.
    auto* telephone = new CTabTelephoneDirectory(doc, [this] { SetDisplayMessagesChanged(); });
    auto* calendar = new CTabTimeCalendar(doc);
    auto* antiPassback = new CTabAntiPassDlg(doc);
    auto* floorGrid = new CRPFloorGrid;
    auto* floorNames = new CTabFloorNames;
    // This is the only place m_doorSchedules is set, so it is null whenever the pages were not
    // built.
    m_doorSchedules = doorSchedules;
    // A grid taken before a floor changed would give its ticks to a floor
    // that took a freed Index.
    connect(floorNames, &CTabFloorNames::FloorsChanged, floorGrid, &CRPFloorGrid::Fill);

    // Tab order is also the order Apply stores in; the floor names page keeps
    // its table itself and is not stored.
    const std::pair<QWidget*, const char*> tabs[kPages] = {
        {doorGroups, "Door Validation Groups"}, {floorGroups, "Floor Validation Groups"},
        {zones1, "Time Zones 1-15"},           {zones16, "Time Zones 16-31"},
        {doorSchedules, "Door Schedules"},     {buttonSchedule, "Button Schedule"},
        {facilityCodes, "Facility Codes"},     {telephone, "Telephone Directory"},
        {calendar, "Time && Calendar"},        {antiPassback, "Anti-PassBack"},
        {floorGrid, "Floor Schedule"},         {floorNames, "Floor Names"}};
    for (const auto& [page, title] : tabs)
        m_tabs->addTab(page, QString::fromLatin1(title));
    // Floor Names is left out, so its edits never count in HoldsUnappliedChanges and SaveAllPages
    // stores eleven pages.
    m_storeOrder = {doorGroups, floorGroups,    zones1,   zones16,      doorSchedules, buttonSchedule,
                    facilityCodes, telephone, calendar, antiPassback, floorGrid};
    m_tabs->setCurrentIndex(0);
}

void CNetworkSettingDlg::SaveAllPages()
{
    // StorePage is called once per page, in tab order; with no document the list is empty and
    // nothing happens.
    for (INetworkSettingsPage* page : m_storeOrder)
        StorePage(*page);
}

bool CNetworkSettingDlg::OnApply()
{
    if (!m_doc)
        return false;
    // m_applied is set before anything is stored, so a later close stores and asks again even when
    // the exchange below returns false.
    m_applied = true;
    ClearPendingNodeRequest();
    SaveAllPages();
    // The commit comes after every page has stored, and Changed is read only after the commit.
    m_doorSchedules->Commit(IDoorSchedulesPage::CommitMode::Write);
    // Neither flag is cleared while the editor lives: every later Apply marks again.
    if (m_doorSchedules->Changed() || m_displayMessagesChanged)
        MarkDataToProgram();
    return m_doc->ExchangeGlobalSettings(false, false);
}

void CNetworkSettingDlg::OnCancel()
{
    // With m_applied cleared, closeEvent stores nothing and asks nothing.
    m_applied = false;
    m_cancelled = true;
    // This is null when no document was found at construction.
    if (m_doorSchedules)
        m_doorSchedules->SetNoCommitOnDestroy();
    // The status pane the link asked for while the operator typed comes
    // before the cardholders.
    if (CWFApp* app = GetApp(); app && app->MainFrame() && !app->MainFrame()->MakeHeldSwitch())
        app->MainFrame()->OnCommand(CommandId::CardholdersView);
}

bool CNetworkSettingDlg::HoldsUnappliedChanges() const
{
    // Once Cancel has run this is false whatever the pages hold; with no pages, any_of over the
    // empty list is false.
    return !m_cancelled && std::any_of(m_storeOrder.begin(), m_storeOrder.end(),
                       [](const INetworkSettingsPage* page) { return page->Edited(); });
}

void CNetworkSettingDlg::closeEvent(QCloseEvent* event)
{
    if (m_applied && m_doc) {
        // The wait cursor is shown for the whole store and both question rounds, and goes when
        // this block ends.
        const WaitCursor wait;
        SaveAllPages();
        SaveWithQuestions(QStringLiteral("The door schedule setup has changed\nSave the changes?"));
        // The second round compares the door schedules again after the first answer, so it asks
        // only if Changed is still true.
        SaveWithQuestions(QStringLiteral("The door schedule (1-31) setup has changed\nSave the changes?"));
        // Stored once: a second close asks nothing.
        m_applied = false;
    }
    CPaneView::closeEvent(event);
}

void CNetworkSettingDlg::SaveWithQuestions(const QString& doorScheduleQuestion)
{
    // The Compare commit only sets what Changed reports; nothing is written here.
    m_doorSchedules->Commit(IDoorSchedulesPage::CommitMode::Compare);
    m_doorSchedulesChanged = m_doorSchedules->Changed();
    // The document is exchanged before the question, so the global settings are handled whatever
    // the door-schedule answer is.
    m_doc->ExchangeGlobalSettings(false, true);
    if (!m_doorSchedulesChanged)
        return;
    // Yes marks data to program; No stops the door-schedules page from committing when it is
    // destroyed.
    if (ShowMessageBox(doorScheduleQuestion, MbButtons::YesNo, MbIcon::Question) == IDYES)
        MarkDataToProgram();
    else
        m_doorSchedules->SetNoCommitOnDestroy();
}
