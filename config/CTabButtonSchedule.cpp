/*
 * Shows one list of ButtonNames per relay, A to D, each starting at the index loaded from the
 * document. Store copies every shown index into m_values and writes them to the document. Edited
 * compares the shown indexes with a fresh load, so it clears once a Store has written them.
 */
#include "config/CTabButtonSchedule.h"

#include "common/Vocabulary.h"
#include "config/PageLayout.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

constexpr std::array<const char*, ButtonScheduleValues::kRelays> kRelayLabels = {"Relay A:", "Relay B:", "Relay C:",
                                                                                 "Relay D:"};

} // namespace

CTabButtonSchedule::CTabButtonSchedule(CWFDoc& doc, QWidget* parent)
    : QWidget(parent), INetworkSettingsPage(PageLayout::kGlobalProgrammingPrivilege), m_doc(doc)
{
    setObjectName(QStringLiteral("CTabButtonSchedule"));
    m_values.Load(doc);
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Global Button Schedule"), this);
    auto* form = new QFormLayout(box);
    for (int r = 0; r < ButtonScheduleValues::kRelays; ++r) {
        m_lists[r] = new QComboBox(box);
        for (int b = 0; b < ButtonScheduleValues::kChoices; ++b)
            m_lists[r]->addItem(QString::fromLatin1(ButtonNames[b]));
        m_lists[r]->setCurrentIndex(m_values.index[r]);
        // Without the global programming right the lists are greyed, but Store still writes their
        // shown indexes, which are the loaded ones.
        m_lists[r]->setEnabled(MayChange());
        // kRelayLabels holds one label per relay, so r also indexes the label.
        form->addRow(QString::fromLatin1(kRelayLabels[r]), m_lists[r]);
    }
    layout->addWidget(box);
    layout->addStretch();
}

ButtonScheduleValues CTabButtonSchedule::Shown() const
{
    ButtonScheduleValues shown;
    for (int r = 0; r < ButtonScheduleValues::kRelays; ++r)
        shown.index[r] = m_lists[r]->currentIndex();
    return shown;
}

void CTabButtonSchedule::Store()
{
    m_values = Shown();
    m_values.Store(m_doc);
}

bool CTabButtonSchedule::Edited() const
{
    ButtonScheduleValues stored;
    stored.Load(m_doc);
    // The comparison is with a fresh load rather than m_values, so a write made since the page
    // loaded also counts.
    return Shown().index != stored.index;
}
