/*
 * Holds the elevator pages of the current controller: four cab pages and a General page in inner
 * tabs, rebuilt whenever another controller is selected. A cab page saves when its tab is left or
 * when the outer view hides this form, and reads afresh when its tab is shown. Store saves every
 * cab and then stores the General page. Cab pages ask IsRelayUsedByOtherCab before a tick, so one
 * relay is refused on a second cab. A SelectNode application message loads another controller and
 * rebuilds the pages.
 */
#include "config/CSingleVLFloorsForm.h"

#include "app/CWFDoc.h"
#include "config/CTabCab.h"
#include "config/CTabCabGeneral.h"
#include "config/PageLayout.h"
#include "platform/MessageBox.h"
#include "platform/WindowMessages.h"

#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

CSingleVLFloorsForm::CSingleVLFloorsForm(CWFDoc& doc, QWidget* parent)
    : QWidget(parent), INetworkSettingsPage(PageLayout::kGlobalProgrammingPrivilege), m_doc(doc)
{
    setObjectName(QStringLiteral("CSingleVLFloorsForm"));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, &CSingleVLFloorsForm::OnTabChanged);
    CreatePages();
}

void CSingleVLFloorsForm::CreatePages()
{
    // Signals are blocked so that removing and adding tabs does not call OnTabChanged, which would
    // save a cab page through m_shown while it is being deleted.
    const QSignalBlocker quiet(m_tabs);
    while (m_tabs->count() > 0) {
        QWidget* page = m_tabs->widget(0);
        m_tabs->removeTab(0);
        delete page;
    }
    // The controller that LoadControllerSettings made current: pages elsewhere
    // move the controllers recordset.
    std::uint8_t net = 0;
    std::uint8_t node = 0;
    // The net and node are read once here, so each cab page keeps the address of the controller
    // that was current when the page was built.
    m_doc.ControllerNetAddress(net);
    m_doc.ControllerNodeAddress(node);
    for (int cab = 1; cab <= kCabs; ++cab) {
        auto* page = new CTabCab(m_doc, cab, net, node,
                                 [this](int other, int module, int relay) { return IsRelayUsedByOtherCab(other, module, relay); });
        m_cabs[static_cast<size_t>(cab - 1)] = page;
        m_tabs->addTab(page, QStringLiteral("Cab %1").arg(cab));
    }
    m_general = new CTabCabGeneral(m_doc);
    m_tabs->addTab(m_general, QStringLiteral("General"));
    m_tabs->setCurrentIndex(0);
    // m_shown is reset by hand because the blocked signal does not run OnTabChanged for the new
    // first tab.
    m_shown = 0;
}

void CSingleVLFloorsForm::OnTabChanged(int index)
{
    // Indexes at kCabs or above are the General tab. For example, going from tab 4 (General) to
    // tab 1 saves nothing and then refreshes Cab 2.
    if (m_shown >= 0 && m_shown < kCabs)
        m_cabs[static_cast<size_t>(m_shown)]->Save();
    m_shown = index;
    if (index >= 0 && index < kCabs)
        m_cabs[static_cast<size_t>(index)]->Refresh();
}

void CSingleVLFloorsForm::Store()
{
    for (CTabCab* cab : m_cabs)
        cab->Save();
    // The cabs save before General stores; each cab saves even when its tab was never shown.
    m_general->Store();
}

bool CSingleVLFloorsForm::Edited() const
{
    return (m_general && m_general->Edited())
        || std::any_of(m_cabs.begin(), m_cabs.end(), [](const CTabCab* cab) { return cab && cab->Edited(); });
}

void CSingleVLFloorsForm::RefreshCabs()
{
    for (CTabCab* cab : m_cabs)
        cab->Refresh();
}

void CSingleVLFloorsForm::PageHidden()
{
    if (m_shown >= 0 && m_shown < kCabs)
        m_cabs[static_cast<size_t>(m_shown)]->Save();
}

void CSingleVLFloorsForm::OnCancel()
{
    for (CTabCab* cab : m_cabs)
        cab->SetCancelled();
}

bool CSingleVLFloorsForm::SelectNode(std::int32_t vestrelId)
{
    if (!m_doc.LoadControllerSettings(vestrelId)) {
        ShowMessageBox(QStringLiteral("Error loading Vestrel."));
        return false;
    }
    CreatePages();
    return true;
}

bool CSingleVLFloorsForm::IsRelayUsedByOtherCab(int cab, int module, int relay)
{
    // A cab outside 1 to 4, or a relay not ticked on that cab, answers false without any message.
    if (cab < 1 || cab > kCabs || !CabPage(cab)->IsRelaySelected(module, relay))
        return false;
    ShowMessageBox(QStringLiteral("This relay is already selected for Cab%1.").arg(cab));
    return true;
}

bool CSingleVLFloorsForm::event(QEvent* e)
{
    if (e->type() != AppMessageEvent::Type())
        return QWidget::event(e);
    auto* m = static_cast<AppMessageEvent*>(e);
    // wParam carries the controller identifier and the result is 1 or 0. Any other application
    // message is consumed with its result untouched.
    if (m->msg == Msg::SelectNode)
        m->result = SelectNode(static_cast<std::int32_t>(m->wParam)) ? 1 : 0;
    return true;
}
