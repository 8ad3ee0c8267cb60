/*
 * Builds the Names page from a NodeNamesValues loaded from the document and kept in m_loaded.
 * Values copies m_loaded and overwrites only what the operator can change, so the installation,
 * network, address and keldara values pass through as loaded. Edited compares Values with
 * m_loaded, and Store writes Values to the document and makes them the new m_loaded.
 * StoreOpenControls writes the display-message set alone. The door ajar field and spin box follow
 * each other, and Values takes the time from the spin box.
 */
#include "config/CTabNodeNames.h"

#include "config/IntegerField.h"
#include "config/NodeSetupLayout.h"
#include "config/PanelTextField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kInstallationLength = 50;
constexpr int kDoorAjarMax = 255;
constexpr int kKeypadStrikesMax = 7;
constexpr int kDisplayMessageSets = 8;
constexpr std::array<const char*, NodeNamesValues::kChannels> kChannelLabels = {"Channel A:", "Channel B:",
                                                                                "Channel C:", "Channel D:"};

// The length is set before the text, so a longer loaded name is cut to fit.
QLineEdit* NameField(const QString& text, int length, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setMaxLength(length);
    field->setText(text);
    return field;
}

// A stored byte the list has no item for stays as it is until one is chosen.
std::uint8_t ChosenByte(const QComboBox* list, std::uint8_t stored)
{
    const int index = list->currentIndex();
    // The item index is the byte itself: keypad item "3" is byte 3, and display set item "1" is
    // byte 0.
    return index < 0 ? stored : static_cast<std::uint8_t>(index);
}

} // namespace

CTabNodeNames::CTabNodeNames(CWFDoc& doc, QWidget* parent)
    : QWidget(parent), INetworkSettingsPage(NodeSetupLayout::kConfigurePrivilege), m_doc(doc),
      m_loaded(NodeNamesValues::Load(doc))
{
    setObjectName(QStringLiteral("CTabNodeNames"));
    const bool mayChange = MayChange();
    auto* names = new QGroupBox(QStringLiteral("Names"), this);
    auto* form = new QFormLayout(names);
    m_installation = NameField(m_loaded.installation, kInstallationLength, this);
    m_installation->setReadOnly(true);
    form->addRow(QStringLiteral("Installation:"), m_installation);
    m_controller = NameField(m_loaded.controller, NodeSetupLayout::kNameLength, this);
    m_controller->setEnabled(mayChange);
    form->addRow(QStringLiteral("Controller:"), m_controller);
    m_network = NameField(m_loaded.network, NodeSetupLayout::kNameLength, this);
    m_network->setReadOnly(true);
    form->addRow(QStringLiteral("Network:"), m_network);
    for (int door = 0; door < NodeNamesValues::kChannels; ++door) {
        m_channels[door] = NameField(m_loaded.channels[door], NodeSetupLayout::kNameLength, this);
        m_channels[door]->setEnabled(mayChange);
        form->addRow(QString::fromLatin1(kChannelLabels[door]), m_channels[door]);
    }

    auto* priority = new QGroupBox(QStringLiteral("Priority Access"), this);
    auto* priorityRow = new QHBoxLayout(priority);
    for (int door = 0; door < NodeNamesValues::kChannels; ++door) {
        m_priority[door] = new QCheckBox(QString(QLatin1Char(static_cast<char>('A' + door))), this);
        m_priority[door]->setChecked(m_loaded.priorityAccess[door]);
        m_priority[door]->setEnabled(mayChange);
        priorityRow->addWidget(m_priority[door]);
    }

    auto* others = new QFormLayout;
    m_radio = new QComboBox(this);
    m_radio->addItems({QStringLiteral("None"), QStringLiteral("In")});
    // Radio byte 0 shows "None" and byte 1 shows "In". A byte with no item leaves the list at -1,
    // which ChosenByte reads as keeping the stored byte.
    m_radio->setCurrentIndex(m_loaded.radioDirection);
    m_radio->setEnabled(mayChange);
    others->addRow(QStringLiteral("Integral Radio Direction:"), m_radio);
    m_address = new QLabel(NodeAddressText(m_loaded.nodeAddress), this);
    others->addRow(QStringLiteral("Network Address:"), m_address);
    m_keldara = new QCheckBox(this);
    m_keldara->setChecked(m_loaded.keldara);
    // Shown only and never enabled; Values leaves its byte as loaded.
    m_keldara->setEnabled(false);
    others->addRow(QStringLiteral("Keldara:"), m_keldara);
    m_keypad = new QComboBox(this);
    for (int strikes = 0; strikes <= kKeypadStrikesMax; ++strikes)
        m_keypad->addItem(QString::number(strikes));
    m_keypad->setCurrentIndex(m_loaded.keypadStrikes);
    m_keypad->setEnabled(mayChange);
    others->addRow(QStringLiteral("Keypad Strikes and Out Allowed:"), m_keypad);
    auto* ajarRow = new QHBoxLayout;
    m_doorAjar = new QLineEdit(QString::number(m_loaded.doorAjarTime), this);
    m_doorAjarSpin = new QSpinBox(this);
    m_doorAjarSpin->setRange(0, kDoorAjarMax);
    m_doorAjarSpin->setValue(m_loaded.doorAjarTime);
    m_doorAjar->setEnabled(mayChange);
    m_doorAjarSpin->setEnabled(mayChange);
    ajarRow->addWidget(m_doorAjar);
    ajarRow->addWidget(m_doorAjarSpin);
    others->addRow(QStringLiteral("Door Ajar Time in sec:"), ajarRow);
    m_displaySet = new QComboBox(this);
    for (int set = 1; set <= kDisplayMessageSets; ++set)
        m_displaySet->addItem(QString::number(set));
    // This list stays enabled whatever the privilege, since StoreOpenControls saves it for every
    // operator.
    m_displaySet->setCurrentIndex(m_loaded.displayMessageSet);
    others->addRow(QStringLiteral("Display Message Set:"), m_displaySet);
    m_subsets = new QListWidget(this);
    // One item per subset in m_loaded, lettered from A; Values reads them back by the same
    // positions.
    for (std::size_t i = 0; i < m_loaded.subsets.size(); ++i) {
        auto* item = new QListWidgetItem(QStringLiteral("Subset ") + QLatin1Char(static_cast<char>('A' + i)), m_subsets);
        item->setCheckState(m_loaded.subsets[i] ? Qt::Checked : Qt::Unchecked);
    }
    m_subsets->setEnabled(mayChange);
    others->addRow(QStringLiteral("Directory Subsets:"), m_subsets);

    auto* layout = new QVBoxLayout(this);
    // The longest page of the form: the tab's frame stands for its top and
    // bottom margins, so that it fits the program's default window.
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(margins.left(), 0, margins.right(), 0);
    layout->addWidget(names);
    layout->addWidget(priority);
    layout->addLayout(others);
    layout->addStretch();

    // A name longer than its field was loaded as the field took it.
    m_loaded = Values();

    connect(m_doorAjar, &QLineEdit::textChanged, this, &CTabNodeNames::CheckDoorAjar);
    connect(m_doorAjarSpin, &QSpinBox::valueChanged, this,
            [this](int value) { m_doorAjar->setText(QString::number(value)); });
}

void CTabNodeNames::CheckDoorAjar()
{
    if (const std::optional<int> value = ReadIntegerField(m_doorAjar->text(), 0, kDoorAjarMax)) {
        const QSignalBlocker quiet(m_doorAjarSpin);
        m_doorAjarSpin->setValue(*value);
        return;
    }
    // This setText is not blocked, so CheckDoorAjar runs again on "0", accepts it and sets the
    // spin box to 0; for example, typing "300" leaves both the text and the spin box at 0.
    m_doorAjar->setText(QStringLiteral("0"));
    m_doorAjar->setFocus();
    m_doorAjar->selectAll();
}

NodeNamesValues CTabNodeNames::Values() const
{
    NodeNamesValues values = m_loaded;
    values.controller = m_controller->text();
    for (int door = 0; door < NodeNamesValues::kChannels; ++door) {
        values.channels[door] = m_channels[door]->text();
        values.priorityAccess[door] = m_priority[door]->isChecked();
    }
    values.radioDirection = ChosenByte(m_radio, m_loaded.radioDirection);
    values.keypadStrikes = ChosenByte(m_keypad, m_loaded.keypadStrikes);
    // Taken from the spin box, which holds only 0 to 255, so the cast keeps the value.
    values.doorAjarTime = static_cast<std::uint8_t>(m_doorAjarSpin->value());
    values.displayMessageSet = ChosenByte(m_displaySet, m_loaded.displayMessageSet);
    for (int i = 0; i < m_subsets->count(); ++i)
        values.subsets[static_cast<std::size_t>(i)] = m_subsets->item(i)->checkState() == Qt::Checked;
    return values;
}

bool CTabNodeNames::CheckPanelTexts() const
{
    if (!CheckPanelTextField(QStringLiteral("Controller"), m_controller))
        return false;
    for (int door = 0; door < NodeNamesValues::kChannels; ++door) {
        if (!CheckPanelTextField(QString::fromLatin1(kChannelLabels[door]).chopped(1), m_channels[door]))
            return false;
    }
    return true;
}

void CTabNodeNames::Store()
{
    const NodeNamesValues values = Values();
    values.Store(m_doc);
    // Keeping the stored values as the baseline makes Edited false until the next change.
    m_loaded = values;
}

// The display-message set is chosen by every operator.
void CTabNodeNames::StoreOpenControls()
{
    // Only the display set is taken from the controls; other edits stay unsaved.
    m_loaded.displayMessageSet = Values().displayMessageSet;
    m_loaded.StoreDisplayMessageSet(m_doc);
}

bool CTabNodeNames::Edited() const
{
    return !(Values() == m_loaded);
}
