/*
 * Edits one group at a time. The group spin picks the group, the model loads it, and ShowGroup
 * copies it into the controls. Name edits flow back through TakeControls on each change. Each
 * slot's zone spin reports an entered zone to OnZoneChanged, which asks the model to switch zones
 * and then refreshes the day boxes and bars with ShowRows. Store writes only the group on display.
 * Edited compares a copy of the model after pulling in the controls.
 */
#include "config/CTabValGroups.h"

#include "config/CScheduleBar.h"
#include "config/CScheduleBarSource.h"
#include "config/OperatorEntry.h"
#include "config/PageLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

CTabValGroups::CTabValGroups(CWFDoc& doc, const ValGroupKind& kind, CScheduleBarSource& bars, QWidget* parent)
    : QWidget(parent), INetworkSettingsPage(PageLayout::kGlobalProgrammingPrivilege), m_model(doc, kind)
{
    setObjectName(QString::fromLatin1(kind.pageClass));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QString::fromLatin1(kind.groupLabel), this), 0, 0);
    m_groupSpin = new QSpinBox(this);
    // The group spin runs from kFirstGroup to kLastGroup and wraps at either end.
    PageLayout::MakeWrappingSpin(m_groupSpin, CValGroupModel::kFirstGroup, CValGroupModel::kLastGroup);
    layout->addWidget(m_groupSpin, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Name:"), this), 0, 2);
    m_name = new QLineEdit(this);
    m_name->setMaxLength(CValGroupModel::kNameLength);
    FollowOperatorKeys(*m_name);
    layout->addWidget(m_name, 0, 3);
    layout->addWidget(new QLabel(QString::fromLatin1(kind.scheduleLabel), this), 1, 0);
    m_schedule = new QComboBox(this);
    // Items 0 to kLastSchedule are added in order, so an item's index equals its schedule number.
    // TakeControls relies on this when it reads currentIndex.
    for (int s = 0; s <= CValGroupModel::kLastSchedule; ++s)
        m_schedule->addItem(QString::number(s));
    layout->addWidget(m_schedule, 1, 1);

    auto* zones = new QGroupBox(QStringLiteral("Time Zone"), this);
    auto* grid = new QGridLayout(zones);
    for (int c = 0; c < ValidDays::kColumns; ++c)
        grid->addWidget(new QLabel(QString::fromLatin1(ValidDays::kColumnHeads[c]), zones), 0, c + 1, Qt::AlignHCenter);
    for (int slot = 0; slot < CValGroupModel::kSlots; ++slot) {
        m_zoneSpins[slot] = new ZoneNumberSpin(CValGroupModel::kLastZone, zones);
        // Zone 0 is a valid choice. The spin covers 0 to kLastZone.
        PageLayout::MakeWrappingSpin(m_zoneSpins[slot], 0, CValGroupModel::kLastZone);
        grid->addWidget(m_zoneSpins[slot], slot + 1, 0);
        for (int c = 0; c < ValidDays::kColumns; ++c) {
            m_days[slot][c] = new QCheckBox(zones);
            grid->addWidget(m_days[slot][c], slot + 1, c + 1);
        }
        m_bars[slot] = bars.Create(zones);
        QWidget* bar = m_bars[slot]->Widget();
        bar->setMinimumWidth(PageLayout::kBarMinimumWidth);
        bar->setFixedHeight(slot == 0 ? PageLayout::kTallBarHeight : PageLayout::kBarHeight);
        m_bars[slot]->SetShowTimeScale(slot == 0);
        grid->addWidget(bar, slot + 1, ValidDays::kColumns + 1);
        // The signal is ZoneEntered, not valueChanged, and the slot number is captured by value,
        // so each spin updates its own row.
        connect(m_zoneSpins[slot], &ZoneNumberSpin::ZoneEntered, this,
                [this, slot] { OnZoneChanged(slot, m_zoneSpins[slot]->value()); });
    }
    grid->setColumnStretch(ValidDays::kColumns + 1, 1);
    layout->addWidget(zones, 2, 0, 1, 4);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(3, 1);

    // The value is set before valueChanged is connected, so OnGroupChanged does not run here. The
    // first group is loaded explicitly instead.
    m_groupSpin->setValue(CValGroupModel::kFirstGroup);
    m_model.LoadGroup(CValGroupModel::kFirstGroup);
    ShowGroup();
    connect(m_groupSpin, qOverload<int>(&QSpinBox::valueChanged), this, &CTabValGroups::OnGroupChanged);
    // Each keystroke updates the model's name and schedule. ShowGroup blocks this signal while it
    // loads.
    connect(m_name, &QLineEdit::textChanged, this, [this] { TakeControls(m_model); });

    // Only the schedule, name and zone spins are enabled by right here. ShowRows sets the day
    // boxes from each row's enabled flag.
    m_schedule->setEnabled(MayChange());
    m_name->setEnabled(MayChange());
    for (ZoneNumberSpin* spin : m_zoneSpins)
        spin->setEnabled(MayChange());
}

CTabValGroups::~CTabValGroups() = default;

void CTabValGroups::TakeControls(CValGroupModel& model) const
{
    // A name longer than the field shows cut short; left alone, it stays whole.
    model.m_name = OperatorEntry(*m_name).value_or(model.StoredName());
    // The schedule is the combo index, which equals the schedule number.
    model.m_schedule = m_schedule->currentIndex();
}

void CTabValGroups::Store()
{
    TakeControls(m_model);
    m_model.StoreGroup();
    EntryStored(*m_name);
}

bool CTabValGroups::Edited() const
{
    CValGroupModel shown = m_model;
    TakeControls(shown);
    return shown.Edited();
}

void CTabValGroups::OnGroupChanged(int group)
{
    // The edits of the group shown before go: only the group on display is stored.
    m_model.LoadGroup(group);
    ShowGroup();
}

void CTabValGroups::OnZoneChanged(int slot, int zone)
{
    // The name and schedule are pulled into the model before the zone changes.
    TakeControls(m_model);
    // The rows are redrawn only when the model accepts the zone.
    if (m_model.SetZone(slot, zone))
        ShowRows();
}

void CTabValGroups::ShowGroup()
{
    // Blocking the name field stops setText from firing textChanged, which would run TakeControls
    // midway through a load. The blocker is released when the method returns.
    const QSignalBlocker nameBlock(m_name);
    m_name->setText(m_model.m_name);
    m_schedule->setCurrentIndex(m_model.m_schedule);
    for (int slot = 0; slot < CValGroupModel::kSlots; ++slot)
        m_zoneSpins[slot]->ShowZone(m_model.Zone(slot));
    ShowRows();
}

// Each slot's boxes take their checked and enabled state from the model's row. The row's periods
// are copied into the bar only when the bar has properties.
void CTabValGroups::ShowRows()
{
    for (int slot = 0; slot < CValGroupModel::kSlots; ++slot) {
        const CValGroupModel::ZoneRow& row = m_model.Row(slot);
        for (int c = 0; c < ValidDays::kColumns; ++c) {
            m_days[slot][c]->setChecked(row.days[c]);
            m_days[slot][c]->setEnabled(row.enabled);
        }
        if (ILongProperties* bar = m_bars[slot]->Properties())
            row.periods.CopyTo(*bar);
    }
}
