/*
 * Shows one controller's settings as eight tabbed pages, built once a LoadController message or a
 * Load call has loaded the controller by identifier. Apply checks every page's texts, stores the
 * pages in m_storeOrder, writes the names and modem data into the controller image and its record,
 * and saves the image file when it changed, without asking. A close after an Apply repeats this
 * and asks about each change. Leaving the elevator tab saves its shown cab, and showing it
 * refreshes the cabs. Cancel stops the elevator pages from saving, and HoldsUnappliedChanges
 * reports nothing after it.
 */
#include "config/CSingleVLSettingForm.h"

#include "app/AppObjects.h"
#include "app/CMainFrame.h"
#include "app/CWFApp.h"
#include "app/CWFDoc.h"
#include "common/SharedHelpers.h"
#include "config/CSingleVLFloorsForm.h"
#include "config/CTabNodeGeneral.h"
#include "config/CTabNodeModem.h"
#include "config/CTabNodeNames.h"
#include "config/CTabNodeObstacleXmtrs.h"
#include "config/CTabNodePasswords.h"
#include "config/CTabNodeRemoteDevice.h"
#include "config/CTabNodeRelays.h"
#include "config/NodePasswordValues.h"
#include "config/TabbedSheet.h"
#include "database/DatabaseErrors.h"
#include "database/GlobalRecordsets.h"
#include "platform/DatabaseException.h"
#include "platform/MessageBox.h"
#include "platform/WindowMessages.h"

#include <QCloseEvent>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

// No page is built here. Until Load succeeds, m_names stays null, so OnApply and closeEvent return
// early.
CSingleVLSettingForm::CSingleVLSettingForm(QWidget* parent) : CPaneView(parent), m_doc(GetInstallationDoc())
{
    setObjectName(QStringLiteral("CSingleVLSettingForm"));
    const TabbedSheet sheet = BuildTabbedSheet(this);
    m_tabs = sheet.tabs;
    m_apply = sheet.apply;
    m_cancel = sheet.cancel;
    connect(m_apply, &QPushButton::clicked, this, &CSingleVLSettingForm::OnApply);
    connect(m_cancel, &QPushButton::clicked, this, &CSingleVLSettingForm::OnCancel);
}

CSingleVLSettingForm::~CSingleVLSettingForm() = default;

qintptr CSingleVLSettingForm::OnAppMessage(unsigned msg, quintptr wParam, qintptr lParam)
{
    // wParam carries the controller identifier and the result is 1 or 0.
    if (msg == Msg::LoadController)
        return Load(static_cast<std::int32_t>(wParam)) ? 1 : 0;
    return CPaneView::OnAppMessage(msg, wParam, lParam);
}

bool CSingleVLSettingForm::Load(std::int32_t vestrelId)
{
    // The identifier is kept even when loading fails. SaveNodeRecord uses it to find the
    // controller's record.
    m_vestrelId = vestrelId;
    if (!m_doc || !m_doc->LoadControllerSettings(vestrelId)) {
        ShowMessageBox(QStringLiteral("Error loading Vestrel."));
        return false;
    }
    BuildPages();
    return true;
}

void CSingleVLSettingForm::BuildPages()
{
    CWFDoc& doc = *m_doc;
    m_names = new CTabNodeNames(doc);
    auto* relays = new CTabNodeRelays(doc, m_bars);
    // The modem and obstacle pages work on the controller image directly, not on the document.
    m_modem = new CTabNodeModem(doc.m_controllerMemory);
    auto* passwords = new CTabNodePasswords(doc);
    auto* devices = new CTabNodeRemoteDevice(doc);
    auto* obstacles = new CTabNodeObstacleXmtrs(doc.m_controllerMemory);
    m_elevator = new CSingleVLFloorsForm(doc);
    auto* general = new CTabNodeGeneral(doc);

    const std::pair<QWidget*, const char*> tabs[kPages] = {
        {m_names, "Names"},         {relays, "Relays"},
        {m_modem, "Modem"},         {passwords, "Passwords"},
        {devices, "Remote Device"}, {obstacles, "Obstacle Transmitters"},
        {m_elevator, "Elevator Control"}, {general, "General"}};
    for (const auto& [page, title] : tabs)
        m_tabs->addTab(page, QString::fromLatin1(title));
    // The General page only shows.
    m_storeOrder = {m_names, relays, m_modem, passwords, devices, obstacles, m_elevator};
    m_tabs->setCurrentIndex(0);
    m_shownTab = 0;
    // The connection is made after the first tab is set, so setting it does not run OnTabChanged.
    connect(m_tabs, &QTabWidget::currentChanged, this, &CSingleVLSettingForm::OnTabChanged);
}

void CSingleVLSettingForm::OnTabChanged(int index)
{
    // The elevator tab's index is looked up on each change rather than assumed.
    const int elevator = m_tabs->indexOf(m_elevator);
    if (m_shownTab == elevator)
        m_elevator->PageHidden();
    m_shownTab = index;
    if (index == elevator)
        m_elevator->RefreshCabs();
}

bool CSingleVLSettingForm::StorePages()
{
    for (const INetworkSettingsPage* page : m_storeOrder) {
        // Every page's texts are checked before any page stores, so one refused text leaves all
        // pages unstored.
        if (!page->CheckPanelTexts())
            return false;
    }
    // A page writes rows as it stores (the network and controller names): a
    // failed write is shown and stops the save, not the program.
    try {
        for (INetworkSettingsPage* page : m_storeOrder)
            StorePage(*page);
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
        return false;
    }
    return true;
}

void CSingleVLSettingForm::SaveNodeRecord()
{
    CVLControllerMemory& image = m_doc->m_controllerMemory;
    // The names and strings of pages that only showed are not the operator's.
    if (m_modem->MayChange())
        m_modem->WriteImage(image);
    // Without the names right, neither the image nor the record receives names.
    if (!m_names->MayChange())
        return;
    const NodeNamesValues names = m_names->Values();
    names.WriteImage(image);
    try {
        // When the recordset is closed or has no row for the identifier, the names reach the image
        // but not the record.
        if (!g_setVestrels.IsOpen() || !g_setVestrels.FindByID(m_vestrelId))
            return;
        g_setVestrels.Edit();
        g_setVestrels.m_VestrelName = names.controller;
        g_setVestrels.m_RelayAName = names.channels[0];
        g_setVestrels.m_RelayBName = names.channels[1];
        g_setVestrels.m_RelayCName = names.channels[2];
        g_setVestrels.m_RelayDName = names.channels[3];
        g_setVestrels.m_EmergA = names.priorityAccess[0];
        g_setVestrels.m_EmergB = names.priorityAccess[1];
        g_setVestrels.m_EmergC = names.priorityAccess[2];
        g_setVestrels.m_EmergD = names.priorityAccess[3];
        g_setVestrels.Update();
    } catch (const DatabaseException& error) {
        // A failed record write is shown, but the caller still goes on to SaveImage.
        ShowDatabaseError(error);
    }
}

void CSingleVLSettingForm::SaveImage(bool ask)
{
    CVLControllerMemory& image = m_doc->m_controllerMemory;
    // When ExchangeSettingsChanged returns zero, the file is left unwritten and nothing is marked
    // or shared.
    if (image.ExchangeSettingsChanged(ask ? 1 : 0) == 0)
        return;
    // The image is written beside its file and renamed over it, so a file
    // that may not be written is refused first.
    QFile file(image.Path());
    // Opening for read and write only probes whether the file may be written; the file is closed
    // again at once.
    const bool writable = file.open(QIODevice::ReadWrite);
    file.close();
    if (!writable || !image.SaveFile()) {
        ShowMessageBox(QStringLiteral("File Error"), MbButtons::Ok, MbIcon::Exclamation);
        return;
    }
    // Data is marked to program only after the file was written.
    MarkDataToProgram();
    std::uint8_t net = 0;
    std::uint8_t node = 0;
    m_doc->ControllerNetAddress(net);
    m_doc->ControllerNodeAddress(node);
    // The saved passwords are shared under the current controller's net and node address.
    ShareSavedPasswords(image, net, node);
}

void CSingleVLSettingForm::OnApply()
{
    if (!m_doc || !m_names)
        return;
    m_applied = true;
    ClearPendingNodeRequest();
    // A failed store leaves m_applied set, so a later close tries to store again.
    if (!StorePages())
        return;
    SaveNodeRecord();
    SaveImage(false);
}

void CSingleVLSettingForm::OnCancel()
{
    m_applied = false;
    m_cancelled = true;
    // This is null until the pages are built.
    if (m_elevator)
        m_elevator->OnCancel();
    // The status pane the link asked for while the operator typed comes
    // before the network views.
    if (CWFApp* app = GetApp(); app && app->MainFrame() && !app->MainFrame()->MakeHeldSwitch())
        app->MainFrame()->OnConfigureNetwork();
}

bool CSingleVLSettingForm::HoldsUnappliedChanges() const
{
    return !m_cancelled && std::any_of(m_storeOrder.begin(), m_storeOrder.end(),
                       [](const INetworkSettingsPage* page) { return page->Edited(); });
}

void CSingleVLSettingForm::closeEvent(QCloseEvent* event)
{
    if (m_applied && m_doc && m_names) {
        if (StorePages()) {
            SaveNodeRecord();
            // Here the image save asks about each change, unlike the save from Apply.
            SaveImage(true);
        }
        // Stored once: a second close asks nothing.
        m_applied = false;
    }
    CPaneView::closeEvent(event);
}
