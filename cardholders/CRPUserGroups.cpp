/*
 * Shows one cardholder set in a pane and lets an operator with the cardholder right edit its name,
 * notes, anti-passback mode and, per slot, a door group, floor group and time zone. LoadSet stores
 * the set already shown before taking the new index into m_set, and Apply and closing store it
 * too. Combo changes all take one route: FormChoices reads every combo into a
 * SetFormRules::Choices, a SetFormRules function adjusts it, and ShowChoices writes it back.
 */
#include "cardholders/CRPUserGroups.h"

#include "app/AppObjects.h"
#include "app/CMainFrame.h"
#include "app/CWFDoc.h"
#include "cardholders/CMenuUsers.h"
#include "cardholders/CardholderStore.h"
#include "common/SharedHelpers.h"
#include "common/Vocabulary.h"
#include "database/GlobalRecordsets.h"
#include "platform/MessageBox.h"
#include "platform/WindowMessages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

constexpr int kCardholderPrivilege = 0;
// Each time zone combo lists two fixed entries before these, so entry 2 is Time Zone 1.
constexpr int kTimeZones = 31;
// Anti-passback combo index for which ShowAntiPassbackNote shows its note.
constexpr int kTimedMode = 2;

// Without the cardholder right a set is shown, never changed: no control
// edits it and nothing stores it, on Apply, on a switch or on close.
bool MayChangeSets()
{
    return OperatorHasPrivilege(kCardholderPrivilege);
}

// Null when the main window is not a CMainFrame or its upper-left view is not a CMenuUsers, so
// callers test the result.
CMenuUsers* Tree()
{
    auto* frame = qobject_cast<CMainFrame*>(GetMainWindow());
    return frame ? qobject_cast<CMenuUsers*>(frame->UpperLeftView()) : nullptr;
}

void FillCombo(QComboBox* combo, const QStringList& entries)
{
    combo->clear();
    combo->addItems(entries);
}

} // namespace

CRPUserGroups::CRPUserGroups(QWidget* parent) : CPaneView(parent)
{
    setObjectName(QStringLiteral("CRPUserGroups"));
    m_pDoc = GetInstallationDoc();
    auto* grid = new QGridLayout(this);
    m_name = new QLineEdit(this);
    m_name->setMaxLength(CardholderSetData::kNameLength);
    m_notes = new QTextEdit(this);
    m_makeSameAs = new QComboBox(this);
    m_antiPassback = new QComboBox(this);
    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    m_apply = new QPushButton(QStringLiteral("Apply"), this);
    grid->addWidget(new QLabel(QStringLiteral("Cardholder set name:"), this), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Make same as:"), this), 1, 0);
    grid->addWidget(m_makeSameAs, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Door validation groups"), this), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Floor validation groups"), this), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Time zones"), this), 2, 2);

    QStringList doors, floors;
    // Only the door recordset's state is checked; when it is closed every door and floor combo is
    // built empty.
    const bool open = g_setDoorValGroup.IsOpen();
    QStringList zones;
    for (int z = 1; z <= kTimeZones; ++z)
        zones << QStringLiteral("Time Zone %1").arg(z);
    // Slot 0 differs from the rest: FillGroupList gets false instead of true, and its time zone
    // combo starts with No access rather than Not assigned.
    for (int s = 0; s < SetFormRules::kSlots; ++s) {
        const bool first = s == 0;
        QStringList doorList, floorList;
        if (open) {
            g_setDoorValGroup.FillGroupList(doorList, !first);
            g_setFloorValGroup.FillGroupList(floorList, !first);
        }
        const QString none = first ? QStringLiteral("No access") : QStringLiteral("Not assigned");
        auto& door = m_doors[static_cast<std::size_t>(s)];
        auto& floor = m_floors[static_cast<std::size_t>(s)];
        auto& zone = m_zones[static_cast<std::size_t>(s)];
        door = new QComboBox(this);
        floor = new QComboBox(this);
        zone = new QComboBox(this);
        FillCombo(door, doorList);
        FillCombo(floor, floorList);
        FillCombo(zone, QStringList({none, QStringLiteral("All Access")}) + zones);
        grid->addWidget(door, 3 + s, 0);
        grid->addWidget(floor, 3 + s, 1);
        grid->addWidget(zone, 3 + s, 2);
        // Each door combo passes its own slot, while floors and zones cascade only from their slot
        // 0 combo.
        connect(door, &QComboBox::activated, this, [this, s] { OnDoorChanged(s); });
    }
    connect(m_floors[0], &QComboBox::activated, this, [this] { OnCascade(m_floors); });
    connect(m_zones[0], &QComboBox::activated, this, [this] { OnCascade(m_zones); });
    for (const char* mode : AntiPassbackModeNames) {
        if (!*mode)
            break;
        m_antiPassback->addItem(QString::fromLatin1(mode));
    }
    grid->addWidget(new QLabel(QStringLiteral("Anti-passback:"), this), 7, 0);
    grid->addWidget(m_antiPassback, 7, 1);
    grid->addWidget(m_note, 8, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Notes:"), this), 9, 0);
    grid->addWidget(m_notes, 10, 0, 1, 3);
    grid->addWidget(m_apply, 11, 2);
    grid->setRowStretch(12, 1);

    const bool editable = MayChangeSets();
    for (QWidget* w : std::initializer_list<QWidget*>{m_name, m_notes, m_apply})
        w->setEnabled(editable);
    for (int s = 0; s < SetFormRules::kSlots; ++s) {
        const auto i = static_cast<std::size_t>(s);
        for (QComboBox* combo : {m_doors[i], m_floors[i], m_zones[i]})
            combo->setEnabled(editable);
    }
    FillMakeSameAs();
    m_makeSameAs->setCurrentIndex(0);

    // activated and textEdited fire only on the operator's own changes, so LoadSet setting the
    // index or name does not copy a set or rename the tree item.
    connect(m_makeSameAs, &QComboBox::activated, this, &CRPUserGroups::OnMakeSameAs);
    connect(m_antiPassback, &QComboBox::activated, this, &CRPUserGroups::ShowAntiPassbackNote);
    connect(m_name, &QLineEdit::textEdited, this, &CRPUserGroups::OnNameChanged);
    connect(m_apply, &QPushButton::clicked, this, &CRPUserGroups::OnApply);
}

void CRPUserGroups::FillMakeSameAs()
{
    m_makeSameAs->clear();
    for (const CardholderSetItem& set : CardholderStore::SetChoices())
        m_makeSameAs->addItem(set.name, set.index);
}

// Indexes up to kNoAccessSet count as built in: SaveShownSet never stores them and LoadSet makes
// their name, notes and Apply read-only.
bool CRPUserGroups::IsBuiltIn() const
{
    return m_set <= CardholderStore::kNoAccessSet;
}

qintptr CRPUserGroups::OnAppMessage(unsigned msg, quintptr wParam, qintptr)
{
    // The set index in wParam is cut to 8 bits by the cast; after an add the name is selected so
    // typing replaces it.
    if (msg == Msg::ShowCardholderSet) {
        LoadSet(static_cast<std::uint8_t>(wParam));
    } else if (msg == Msg::RefreshAfterAdd) {
        m_name->setFocus();
        m_name->selectAll();
    }
    return 0;
}

void CRPUserGroups::closeEvent(QCloseEvent* event)
{
    if (!m_closed) {
        m_closed = true;
        SaveShownSet();
    }
    CPaneView::closeEvent(event);
}

SetFormRules::Choices CRPUserGroups::FormChoices() const
{
    SetFormRules::Choices c;
    for (int s = 0; s < SetFormRules::kSlots; ++s) {
        const auto i = static_cast<std::size_t>(s);
        c.doors[i] = {m_doors[i]->currentIndex(), m_doors[i]->isEnabled()};
        c.floors[i] = {m_floors[i]->currentIndex(), m_floors[i]->isEnabled()};
        c.zones[i] = {m_zones[i]->currentIndex(), m_zones[i]->isEnabled()};
    }
    return c;
}

void CRPUserGroups::ShowChoices(const SetFormRules::Choices& c)
{
    const bool editable = MayChangeSets();
    // Entries are clamped to the last item: entry 40 in a 33-item combo shows 32, and an empty
    // combo gets -1. Enabling needs both the right and the choice's own flag.
    const auto show = [editable](QComboBox* combo, const SetFormRules::Combo& value) {
        combo->setCurrentIndex(std::min(value.entry, combo->count() - 1));
        combo->setEnabled(editable && value.enabled);
    };
    for (int s = 0; s < SetFormRules::kSlots; ++s) {
        const auto i = static_cast<std::size_t>(s);
        show(m_doors[i], c.doors[i]);
        show(m_floors[i], c.floors[i]);
        show(m_zones[i], c.zones[i]);
        // activated reports only the new entry, so the shown one is kept for OnDoorChanged to pass
        // as the entry before the change.
        m_doorEntries[i] = m_doors[i]->currentIndex();
    }
}

void CRPUserGroups::ReadForm(CardholderSetData& data) const
{
    data.name = m_name->text();
    // Only the notes are cut here; the name is held to kNameLength by the line edit's maximum
    // length.
    data.notes = m_notes->toPlainText().left(CardholderSetData::kNotesLength);
    data.choices = FormChoices();
    data.antiPassback = static_cast<std::uint8_t>(std::max(0, m_antiPassback->currentIndex()));
}

void CRPUserGroups::SaveShownSet()
{
    // Nothing is stored without a document, for a built-in set, with the set recordset closed or
    // without the right.
    if (!m_pDoc || IsBuiltIn() || !g_setUserGroups.IsOpen() || !MayChangeSets())
        return;
    CardholderSetData data;
    ReadForm(data);
    // The list follows a renamed set.
    const int entry = m_makeSameAs->findData(m_set);
    if (entry >= 0 && m_makeSameAs->itemText(entry) != data.name) {
        m_makeSameAs->setItemText(entry, data.name);
        m_makeSameAs->setCurrentIndex(entry);
    }
    data.Save(*m_pDoc, m_set);
}

void CRPUserGroups::LoadSet(std::uint8_t set)
{
    // Choosing the set already shown returns here, so its unsaved edits are kept rather than
    // reloaded.
    if (!m_pDoc || set == m_set)
        return;
    // Must come before m_set changes, because SaveShownSet writes the form to m_set.
    SaveShownSet();
    m_set = set;
    CardholderSetData data;
    const bool found = data.Load(*m_pDoc, set);
    const bool builtIn = IsBuiltIn();
    // A user set missing from the list is added, and the next set index is raised to it: loading
    // set 12 when it is 9 makes it 12.
    if (!builtIn && found && m_makeSameAs->findData(set) < 0) {
        m_makeSameAs->addItem(data.name, set);
        if (data.name.isEmpty())
            ShowMessageBox(QStringLiteral("You must enter a cardholder set name."));
        if (set > g_nNextCardholderSetIndex)
            g_nNextCardholderSetIndex = set;
    }
    const bool editable = MayChangeSets();
    if (found) {
        m_name->setText(data.name);
        m_notes->setPlainText(data.notes);
        SetFormRules::Choices c = data.choices;
        SetFormRules::Cascade(c.doors, builtIn);
        SetFormRules::Cascade(c.floors, builtIn);
        SetFormRules::Cascade(c.zones, builtIn);
        m_makeSameAs->setCurrentIndex(m_makeSameAs->findData(set));
        // The time zone rule runs only for user sets whose list entry is past the first two; a set
        // absent from the list leaves the index at -1 and skips it.
        if (!builtIn && m_makeSameAs->currentIndex() > 1)
            SetFormRules::ApplyTimeZoneRule(c, CardholderSetData::DoorGroupZones(*m_pDoc));
        ShowChoices(c);
        m_antiPassback->setCurrentIndex(data.antiPassback < m_antiPassback->count() ? data.antiPassback : 0);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m_name, m_notes, m_makeSameAs, m_antiPassback})
        w->setEnabled(editable && !builtIn);
    m_apply->setEnabled(editable && !builtIn);
    ShowAntiPassbackNote();
}

void CRPUserGroups::OnApply()
{
    if (!m_pDoc || !MayChangeSets())
        return;
    // Clearing the single-node request first keeps the next programming run from serving only one
    // node; programming is flagged only when global memory reports a settings change.
    ClearPendingNodeRequest();
    SaveShownSet();
    if (m_pDoc->m_globalMemory.CheckSettingsChanged(0))
        MarkDataToProgram();
}

// Copies only the choices: name and anti-passback stay, notes are emptied, and nothing is stored
// until SaveShownSet; a failed LoadChoices changes nothing.
void CRPUserGroups::OnMakeSameAs()
{
    const auto other = static_cast<std::uint8_t>(m_makeSameAs->currentData().toInt());
    CardholderSetData data;
    if (!data.LoadChoices(other))
        return;
    m_notes->clear();
    SetFormRules::Choices c = data.choices;
    SetFormRules::Cascade(c.doors, false);
    SetFormRules::Cascade(c.floors, false);
    SetFormRules::Cascade(c.zones, false);
    SetFormRules::ApplyTimeZoneRule(c, CardholderSetData::DoorGroupZones(*m_pDoc));
    ShowChoices(c);
}

void CRPUserGroups::OnDoorChanged(int slot)
{
    if (!m_pDoc)
        return;
    SetFormRules::Choices c = FormChoices();
    // The rule gets the slot, its entry before the change and the door groups' zones, then the
    // adjusted choices are shown.
    SetFormRules::DoorGroupChanged(c, slot, m_doorEntries[static_cast<std::size_t>(slot)],
                                   CardholderSetData::DoorGroupZones(*m_pDoc));
    ShowChoices(c);
}

void CRPUserGroups::OnCascade(std::array<QComboBox*, SetFormRules::kSlots>& combos)
{
    SetFormRules::Choices c = FormChoices();
    // The array is told apart by address: any array other than m_floors is treated as the time
    // zones.
    SetFormRules::Slots& changed = &combos == &m_floors ? c.floors : c.zones;
    SetFormRules::Cascade(changed, IsBuiltIn());
    ShowChoices(c);
}

void CRPUserGroups::OnNameChanged()
{
    if (CMenuUsers* tree = Tree())
        tree->RenameSelectedItem(m_set, m_name->text());
}

void CRPUserGroups::ShowAntiPassbackNote()
{
    m_note->setText(m_antiPassback->currentIndex() == kTimedMode
                        ? QStringLiteral("Anti-Passback time is set through the Anti-Passback tab under Global Settings.")
                        : QString());
}
