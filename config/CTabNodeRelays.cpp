/*
 * Builds the node-setup Relays page, which edits one relay at a time from an in-memory copy of
 * every relay's settings loaded from the controller memory image. Choosing another relay commits
 * the shown relay's controls to the image and reloads its record before showing the next one.
 * Store commits the same way and then takes the records as the new baseline. The auto-open rows
 * read each zone's days and periods from a global settings file loaded once in the constructor,
 * for display only. Edited compares the records with the baseline and the shown controls with the
 * shown record.
 */
#include "config/CTabNodeRelays.h"

#include "app/CWFDoc.h"
#include "config/CScheduleBar.h"
#include "config/CScheduleBarSource.h"
#include "config/IntegerField.h"
#include "config/NodeSetupLayout.h"
#include "config/PageLayout.h"
#include "config/ZoneNumberSpin.h"
#include "config/ZoneMirror.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The record keeps the activation time as a 16-bit unsigned value, so the field accepts 0 to
// 65535.
constexpr int kMaxActivation = 65535;
constexpr int kMaxZone = 31;
// The digit list holds None at index 0 and then digits 1 to 9, so a stored phoneDigit is its own
// list index.
constexpr int kPhoneDigits = 9;
// Door labels number the channels from 1.
constexpr int kFirstDoor = 1;
constexpr const char* kInvalidActivation = "Invalid Activation Time - no data saved.\nEnter a number between 0 and 65535";

QComboBox* ListOf(const QStringList& items, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->addItems(items);
    return list;
}

} // namespace

CTabNodeRelays::CTabNodeRelays(CWFDoc& doc, CScheduleBarSource& bars, QWidget* parent)
    : QWidget(parent), INetworkSettingsPage(NodeSetupLayout::kConfigurePrivilege), m_doc(doc)
{
    setObjectName(QStringLiteral("CTabNodeRelays"));
    // Only shown: a file that cannot be read leaves every zone empty.
    m_global.LoadFile(doc.BuildPath(CWFDoc::kVestrels, QString::fromLatin1(kGlobalSettingsFile)), 0, 0, {});
    // After loading, m_global is only read by ShowZoneRows, so its file is not kept open.
    m_global.File().close();
    for (int relay = 0; relay < RelaySettings::kRelays; ++relay)
        m_records[relay] = RelaySettings::Load(doc.m_controllerMemory, relay);
    // m_stored starts as the loaded records, so Edited reports nothing until an entry differs.
    m_stored = m_records;

    auto* form = new QFormLayout;
    m_relayList = new QComboBox(this);
    form->addRow(QStringLiteral("Select Relay:"), m_relayList);
    auto* activationRow = new QHBoxLayout;
    m_activation = new QLineEdit(this);
    m_activationSpin = new QSpinBox(this);
    // The spin and the text field show the same value. A spin change rewrites the text, and valid
    // text sets the spin with the spin's signals blocked, so the two never loop.
    PageLayout::MakeWrappingSpin(m_activationSpin, 0, kMaxActivation);
    activationRow->addWidget(m_activation);
    activationRow->addWidget(m_activationSpin);
    activationRow->addWidget(new QLabel(QStringLiteral("seconds"), this));
    form->addRow(QStringLiteral("Activation Time:"), activationRow);
    QStringList digits = {QStringLiteral("None")};
    for (int digit = 1; digit <= kPhoneDigits; ++digit)
        digits << QString::number(digit);
    m_digit = ListOf(digits, this);
    form->addRow(QStringLiteral("Telephone Digit:"), m_digit);
    m_timing = ListOf({QStringLiteral("Time"), QStringLiteral("Pulse"), QStringLiteral("Toggle"), QStringLiteral("Latch")},
                      this);
    form->addRow(QStringLiteral("Timing Mode:"), m_timing);
    m_operation = ListOf({QStringLiteral("Control"), QStringLiteral("Shunt"), QStringLiteral("Alarm"),
                          QStringLiteral("Obstacle"), QStringLiteral("CCTV")},
                         this);
    form->addRow(QStringLiteral("Operation:"), m_operation);

    m_associationGroup = new QGroupBox(QStringLiteral("Associate Relay"), this);
    auto* associationRow = new QVBoxLayout(m_associationGroup);
    for (QCheckBox*& box : m_associations) {
        box = new QCheckBox(this);
        associationRow->addWidget(box);
    }

    auto* zones = new QGroupBox(QStringLiteral("Assign auto-open time zones"), this);
    auto* grid = new QGridLayout(zones);
    for (int c = 0; c < ValidDays::kColumns; ++c)
        grid->addWidget(new QLabel(QString::fromLatin1(ValidDays::kColumnHeads[c]), zones), 0, c + 1, Qt::AlignHCenter);
    // Each zone slot gets one grid row: its number spin in column 0, a display-only day box under
    // each ValidDays heading, and a schedule bar in the last column, which is the only column that
    // stretches.
    for (int slot = 0; slot < RelaySettings::kZoneSlots; ++slot) {
        m_zoneSpins[slot] = new ZoneNumberSpin(kMaxZone, zones);
        m_zoneSpins[slot]->setEnabled(MayChange());
        grid->addWidget(m_zoneSpins[slot], slot + 1, 0);
        for (int c = 0; c < ValidDays::kColumns; ++c) {
            m_days[slot][c] = new QCheckBox(zones);
            // The boxes only show the zone; nothing of them is stored.
            m_days[slot][c]->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_days[slot][c]->setFocusPolicy(Qt::NoFocus);
            grid->addWidget(m_days[slot][c], slot + 1, c + 1, Qt::AlignHCenter);
        }
        m_bars[slot] = bars.Create(zones);
        QWidget* bar = m_bars[slot]->Widget();
        bar->setMinimumWidth(PageLayout::kBarMinimumWidth);
        // Only the first bar is taller and shows the time scale, so the scale appears once above
        // the stacked bars.
        bar->setFixedHeight(slot == 0 ? PageLayout::kTallBarHeight : PageLayout::kBarHeight);
        m_bars[slot]->SetShowTimeScale(slot == 0);
        m_bars[slot]->SetTimeZoneNumber(0);
        grid->addWidget(bar, slot + 1, ValidDays::kColumns + 1);
        // Entering a zone in any spin redraws every row, not just its own.
        connect(m_zoneSpins[slot], &ZoneNumberSpin::ZoneEntered, this, &CTabNodeRelays::ShowZoneRows);
    }
    grid->setColumnStretch(ValidDays::kColumns + 1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_associationGroup);
    layout->addWidget(zones);
    layout->addStretch();

    for (QWidget* control : {static_cast<QWidget*>(m_activation), static_cast<QWidget*>(m_activationSpin),
                             static_cast<QWidget*>(m_digit), static_cast<QWidget*>(m_timing)})
        control->setEnabled(MayChange());
    // Show(0) runs before the connections below, so filling the controls neither commits a relay,
    // runs the activation check, nor marks a timing mode as chosen.
    Show(0);
    connect(m_relayList, &QComboBox::currentIndexChanged, this, &CTabNodeRelays::OnRelayChosen);
    connect(m_operation, &QComboBox::currentIndexChanged, this, &CTabNodeRelays::ShowAssociations);
    connect(m_activation, &QLineEdit::textChanged, this, &CTabNodeRelays::CheckActivation);
    connect(m_activationSpin, &QSpinBox::valueChanged, this,
            [this](int value) { m_activation->setText(QString::number(value)); });
    // Even the mode already shown, chosen again, is the operator's.
    connect(m_timing, &QComboBox::activated, this, [this] { m_timingChosen = true; });
    // Show's own index change also sets the flag, which is why Show clears it right after setting
    // the timing mode.
    connect(m_timing, &QComboBox::currentIndexChanged, this, [this] { m_timingChosen = true; });
}

CTabNodeRelays::~CTabNodeRelays() = default;

void CTabNodeRelays::Show(int relay)
{
    // Set first, because ShowAssociations and any later commit read m_shown.
    m_shown = relay;
    m_operation->setEnabled(MayChange());
    {
        // The list is refilled with door labels with its signals blocked, so rebuilding and
        // reselecting it does not reach OnRelayChosen and commit again.
        const QSignalBlocker quiet(m_relayList);
        m_relayList->clear();
        for (int r = 0; r < RelaySettings::kRelays; ++r) {
            QString label;
            m_doc.DoorLabel(label, r + kFirstDoor, true);
            m_relayList->addItem(label);
        }
        m_relayList->setCurrentIndex(relay);
    }
    const RelaySettings& record = m_records[relay];
    for (int slot = 0; slot < RelaySettings::kZoneSlots; ++slot)
        m_zoneSpins[slot]->ShowZone(record.zones[slot]);
    ShowZoneRows();
    // A stored digit beyond the list leaves it with no selection, which Entered reads as a reason
    // to keep the stored value.
    m_digit->setCurrentIndex(record.phoneDigit);
    {
        // Blocked so that ShowAssociations does not run here; it runs once at the end, after every
        // control holds this relay.
        const QSignalBlocker quiet(m_operation);
        m_operation->setCurrentIndex(record.operation);
    }
    // Setting the text runs CheckActivation, which also moves the spin to the stored time.
    m_activation->setText(QString::number(record.activationTime));
    m_timing->setCurrentIndex(record.timingMode);
    m_timingChosen = false;
    ShowAssociations();
}

// A stored zone beyond the spin's range is kept until the operator moves the
// spin or types in it, and its row shows no zone.
int CTabNodeRelays::ZoneShown(int slot) const
{
    // For example, a slot whose spin shows no zone reads as zone 0, and ShowZoneRows then disables
    // that row's day boxes.
    return m_zoneSpins[slot]->ShowsNoZone() ? 0 : m_zoneSpins[slot]->value();
}

void CTabNodeRelays::ShowZoneRows()
{
    for (int slot = 0; slot < RelaySettings::kZoneSlots; ++slot) {
        const int zone = ZoneShown(slot);
        // Zone 0 means no zone, so its row's boxes are disabled whatever Days returns.
        const ValidDays::Boxes days = ZoneMirror::Days(m_global, zone);
        for (int c = 0; c < ValidDays::kColumns; ++c) {
            m_days[slot][c]->setChecked(days[c]);
            m_days[slot][c]->setEnabled(zone != 0);
        }
        if (ILongProperties* bar = m_bars[slot]->Properties())
            ZoneMirror::Periods(m_global, zone).CopyTo(*bar);
    }
}

void CTabNodeRelays::ShowAssociations()
{
    // Only operations that TakesAssociations accepts enable the boxes; for any other operation
    // every box is unchecked and disabled, whatever the record holds.
    const bool takes = RelaySettings::TakesAssociations(static_cast<std::uint8_t>(m_operation->currentIndex()));
    // Box i stands for relay others[i] and tests that relay's bit in the association mask. For
    // example, with others[i] = 2 the box is checked when bit 4 (1u << 2) is set.
    const std::array<int, RelaySettings::kOthers> others = RelaySettings::OtherRelays(m_shown);
    for (int i = 0; i < RelaySettings::kOthers; ++i) {
        QString label;
        m_doc.DoorLabel(label, others[i] + kFirstDoor, true);
        m_associations[i]->setText(label);
        m_associations[i]->setChecked(takes && (m_records[m_shown].associations & (1u << others[i])));
        m_associations[i]->setEnabled(takes && MayChange());
    }
    m_associationGroup->setEnabled(takes);
}

void CTabNodeRelays::CheckActivation()
{
    // A valid entry moves the spin with its signals blocked; otherwise the spin's change would
    // rewrite the text and re-enter this method.
    if (const std::optional<int> value = ReadIntegerField(m_activation->text(), 0, kMaxActivation)) {
        const QSignalBlocker quiet(m_activationSpin);
        m_activationSpin->setValue(*value);
        return;
    }
    bool isNumber = false;
    // A number above the range is replaced by 0, which re-enters this method as valid text and
    // sets the spin to 0. Other bad text, such as letters or a negative number, is left as typed.
    // In both cases the field takes focus with its text selected: 70000 becomes 0, while abc
    // stays.
    if (m_activation->text().trimmed().toLongLong(&isNumber) > kMaxActivation && isNumber)
        m_activation->setText(QStringLiteral("0"));
    m_activation->setFocus();
    m_activation->selectAll();
}

std::optional<RelaySettings> CTabNodeRelays::Entered() const
{
    bool isNumber = false;
    // Parsed again here rather than trusted from CheckActivation, so text still invalid there
    // makes Entered return nothing.
    const uint activation = m_activation->text().trimmed().toUInt(&isNumber);
    if (!isNumber || activation > kMaxActivation)
        return std::nullopt;
    const RelaySettings& stored = m_records[m_shown];
    // Starting from the stored record keeps every field this page does not show.
    RelaySettings settings = stored;
    settings.activationTime = static_cast<std::uint16_t>(activation);
    // A list without a selection stands for a stored value beyond it.
    if (m_digit->currentIndex() >= 0)
        settings.phoneDigit = static_cast<std::uint8_t>(m_digit->currentIndex());
    if (m_operation->currentIndex() >= 0)
        settings.operation = static_cast<std::uint8_t>(m_operation->currentIndex());
    // Several stored mode bits show as one mode; they stay until one is chosen.
    if (m_timingChosen)
        settings.SetTimingMode(m_timing->currentIndex());
    for (int slot = 0; slot < RelaySettings::kZoneSlots; ++slot) {
        if (!m_zoneSpins[slot]->ShowsNoZone())
            settings.zones[slot] = static_cast<std::uint8_t>(m_zoneSpins[slot]->value());
    }
    // The checked boxes become a mask with one bit per other relay, with each bit's position given
    // by that relay's number.
    std::uint8_t boxes = 0;
    const std::array<int, RelaySettings::kOthers> others = RelaySettings::OtherRelays(m_shown);
    for (int i = 0; i < RelaySettings::kOthers; ++i) {
        if (m_associations[i]->isChecked())
            boxes |= static_cast<std::uint8_t>(1u << others[i]);
    }
    settings.SetAssociations(boxes, m_shown, stored);
    return settings;
}

bool CTabNodeRelays::Commit()
{
    // Shown only: nothing here is the operator's.
    if (!MayChange())
        return true;
    const std::optional<RelaySettings> settings = Entered();
    if (!settings) {
        // After the message, the image, the record and the controls all stay as they were.
        ShowMessageBox(QString::fromLatin1(kInvalidActivation));
        return false;
    }
    settings->StoreChanges(m_doc.m_controllerMemory, m_shown, m_records[m_shown]);
    // Reloaded from the image, so later Entered and Edited calls compare against what was actually
    // written.
    m_records[m_shown] = RelaySettings::Load(m_doc.m_controllerMemory, m_shown);
    return true;
}

void CTabNodeRelays::OnRelayChosen(int relay)
{
    Commit();
    // A negative index falls back to relay 0.
    Show(relay < 0 ? 0 : relay);
}

void CTabNodeRelays::Store()
{
    // The baseline moves only after a successful commit, so a rejected activation time keeps the
    // page Edited.
    if (Commit())
        m_stored = m_records;
}

// A relay left for another is already in the records.
bool CTabNodeRelays::Edited() const
{
    // Entered returns nothing for an invalid activation time, and nothing compares unequal to the
    // record, so such text counts as an edit.
    return m_records != m_stored || Entered() != m_records[m_shown];
}
