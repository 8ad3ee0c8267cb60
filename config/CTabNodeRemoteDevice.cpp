/*
 * Builds the node-setup page that edits the controller image's remote device rows through a
 * RemoteDeviceRows model, with one grid line per row counted from 1. Type and channel choices go
 * straight to the model, which may refuse them with a message, and ShowRow then redraws the row
 * from the model. Direction, options and names are read from the controls only when TakeDetails
 * copies them in. Store writes the model and hands each cab mask it returns to the document.
 * Edited compares a copy carrying the shown details against the last stored rows.
 */
#include "config/CTabNodeRemoteDevice.h"

#include "app/CWFDoc.h"
#include "config/NodeSetupLayout.h"
#include "config/PageLayout.h"
#include "config/PanelTextField.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Row kFirstReaderRow is Wiegand A and the next row is Wiegand B; both get a Reader note, and the
// tooltips name every other row as a numbered device.
constexpr int kFirstReaderRow = 8;
constexpr int kDoorCount = 4;
// The option checkboxes fill the columns from kFirstOptionColumn up to kNameColumn, which is
// pinned at 8, and the note column follows the name.
enum Column { kLabelColumn, kTypeColumn, kChannelColumn, kDirectionColumn, kFirstOptionColumn, kNameColumn = 8, kNoteColumn };
constexpr const char* kOptionLetters = "ABCD";

// How the tooltips name a row's device.
QString DeviceWords(int row)
{
    if (row == kFirstReaderRow)
        return QStringLiteral("Wiegand A device");
    if (row == kFirstReaderRow + 1)
        return QStringLiteral("Wiegand B device");
    // For example, row 3 reads "KAVEL device 3".
    return QStringLiteral("KAVEL device ") + QString::number(row);
}

} // namespace

CTabNodeRemoteDevice::CTabNodeRemoteDevice(CWFDoc& doc, QWidget* parent)
    : QWidget(parent), INetworkSettingsPage(NodeSetupLayout::kConfigurePrivilege), m_doc(doc)
{
    setObjectName(QStringLiteral("CTabNodeRemoteDevice"));
    m_model.Load(doc.m_controllerMemory);
    // m_stored starts as the loaded model, so Edited reports nothing until a control changes.
    m_stored = m_model;
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const std::pair<int, const char*> heads[] = {{kTypeColumn, "Device"},
                                                 {kChannelColumn, "Control Channel"},
                                                 {kDirectionColumn, "Direction"},
                                                 {kFirstOptionColumn, "Enable Option"},
                                                 {kNameColumn, "Name"}};
    for (const auto& [column, text] : heads)
        grid->addWidget(new QLabel(QString::fromLatin1(text), this), 0, column,
                        1, column == kFirstOptionColumn ? RemoteDeviceRows::kOptions : 1);
    grid->addWidget(new QLabel(QStringLiteral("A   B   C    D"), this), 1, kFirstOptionColumn, 1,
                    RemoteDeviceRows::kOptions);
    for (int row = 1; row <= kRows; ++row)
        BuildRow(row, grid);
    layout->addLayout(grid);
    layout->addStretch(1);
}

QStringList CTabNodeRemoteDevice::ChannelNames(int row) const
{
    QStringList names;
    // The list runs four door labels, then Buttons, then one entry per cab, with Elevator Control
    // added only for rows up to kLastBusRow; a channel is its index in this list.
    for (int door = 1; door <= kDoorCount; ++door) {
        QString label;
        m_doc.DoorLabel(label, door, true);
        names << label;
    }
    names << QStringLiteral("Buttons");
    for (int cab = 1; cab <= RemoteDeviceRows::kCabs; ++cab)
        names << QStringLiteral("Cab ") + QString::number(cab);
    if (row <= RemoteDeviceRows::kLastBusRow)
        names << QStringLiteral("Elevator Control");
    return names;
}

void CTabNodeRemoteDevice::BuildRow(int row, QGridLayout* grid)
{
    RowControls& c = m_rows[static_cast<size_t>(row - 1)];
    const int line = row + 1;
    const QString device = DeviceWords(row);
    grid->addWidget(new QLabel(QStringLiteral("DV%1:").arg(row), this), line, kLabelColumn);
    c.type = new QComboBox(this);
    c.type->addItems(RemoteDeviceRows::TypeNames(row));
    c.type->setToolTip(QStringLiteral("Type for ") + device);
    c.channel = new QComboBox(this);
    c.channel->addItems(ChannelNames(row));
    c.channel->setToolTip(QStringLiteral("Channel control for ") + device);
    c.direction = new QComboBox(this);
    c.direction->addItems({QStringLiteral("None"), QStringLiteral("In"), QStringLiteral("Out")});
    c.direction->setToolTip(QStringLiteral("Direction for ") + device);
    grid->addWidget(c.type, line, kTypeColumn);
    grid->addWidget(c.channel, line, kChannelColumn);
    grid->addWidget(c.direction, line, kDirectionColumn);
    for (int option = 0; option < RemoteDeviceRows::kOptions; ++option) {
        auto* box = new QCheckBox(this);
        box->setToolTip(QStringLiteral("Option ") + QLatin1Char(kOptionLetters[option]) + QStringLiteral(" for ")
                        + device);
        box->setEnabled(MayChange());
        c.options[static_cast<size_t>(option)] = box;
        grid->addWidget(box, line, kFirstOptionColumn + option);
    }
    c.name = new QLineEdit(this);
    c.name->setMaxLength(NodeSetupLayout::kNameLength);
    c.name->setToolTip(QStringLiteral("Name for ") + device);
    c.name->setEnabled(MayChange());
    grid->addWidget(c.name, line, kNameColumn);
    if (row >= kFirstReaderRow)
        grid->addWidget(PageLayout::MakeNote(row == kFirstReaderRow ? QStringLiteral("Reader A") : QStringLiteral("Reader B"),
                                             PageLayout::NoteKind::Explanation, this),
                        line, kNoteColumn);
    // The phone row's type is the panel's own.
    c.type->setEnabled(MayChange() && row != RemoteDeviceRows::kPhoneRow);

    // The name and options are set only here; ShowRow, which runs again after every type or
    // channel choice, resets the type, channel and direction but leaves these alone.
    const RemoteDeviceRows::Row& r = m_model.At(row);
    c.name->setText(r.name);
    for (int option = 0; option < RemoteDeviceRows::kOptions; ++option)
        c.options[static_cast<size_t>(option)]->setChecked(r.options[static_cast<size_t>(option)]);
    ShowRow(row);
    // Connected after ShowRow, so loading the row's stored values does not reach the model as a
    // choice.
    connect(c.type, &QComboBox::currentIndexChanged, this, [this, row](int position) { OnTypeChosen(row, position); });
    connect(c.channel, &QComboBox::currentIndexChanged, this,
            [this, row](int channel) { OnChannelChosen(row, channel); });
}

void CTabNodeRemoteDevice::ShowRow(int row)
{
    const RowControls& c = m_rows[static_cast<size_t>(row - 1)];
    const RemoteDeviceRows::Row& r = m_model.At(row);
    // While m_showing is set, the index changes made here do not run OnTypeChosen or
    // OnChannelChosen, which would call back into ShowRow.
    m_showing = true;
    c.type->setCurrentIndex(RemoteDeviceRows::TypePosition(row, r.type));
    // A stored value beyond its list shows as no selection: with seven channels listed, a stored
    // channel 7 leaves index -1.
    c.channel->setCurrentIndex(r.channel < c.channel->count() ? r.channel : -1);
    c.direction->setCurrentIndex(r.direction < c.direction->count() ? r.direction : -1);
    m_showing = false;
    // A row whose channel the model fixes keeps its channel and direction disabled, even with the
    // configure right.
    const bool free = MayChange() && !m_model.IsChannelFixed(row);
    c.channel->setEnabled(free);
    c.direction->setEnabled(free);
}

void CTabNodeRemoteDevice::OnTypeChosen(int row, int position)
{
    // Position -1 means the list has lost its selection; it is not a choice.
    if (m_showing || position < 0)
        return;
    const QString refusal = m_model.ChangeType(row, RemoteDeviceRows::TypeCode(row, position));
    if (!refusal.isEmpty())
        ShowMessageBox(refusal);
    // The row is redrawn either way, so after a refused type the list returns to the model's
    // value.
    ShowRow(row);
}

void CTabNodeRemoteDevice::OnChannelChosen(int row, int channel)
{
    if (m_showing || channel < 0)
        return;
    const QString refusal = m_model.ChangeChannel(row, channel);
    if (!refusal.isEmpty())
        ShowMessageBox(refusal);
    ShowRow(row);
}

bool CTabNodeRemoteDevice::CheckPanelTexts() const
{
    for (int row = 1; row <= kRows; ++row) {
        // The first name that fails stops the check; its label names the row, such as DV3 name.
        if (!CheckPanelTextField(QStringLiteral("DV%1 name").arg(row), NameEdit(row)))
            return false;
    }
    return true;
}

void CTabNodeRemoteDevice::TakeDetails(RemoteDeviceRows& model) const
{
    for (int row = 1; row <= kRows; ++row) {
        const RowControls& c = m_rows[static_cast<size_t>(row - 1)];
        std::array<bool, RemoteDeviceRows::kOptions> options{};
        for (int option = 0; option < RemoteDeviceRows::kOptions; ++option)
            options[static_cast<size_t>(option)] = c.options[static_cast<size_t>(option)]->isChecked();
        const int shown = c.direction->currentIndex();
        // A direction list with no selection keeps the model's stored direction.
        model.SetDetails(row, shown >= 0 ? shown : model.At(row).direction, options, c.name->text());
    }
}

void CTabNodeRemoteDevice::Store()
{
    TakeDetails(m_model);
    // Each cab and mask pair that Save returns is passed on to MaskFloorCabRelays.
    for (const auto& [cab, mask] : m_model.Save(m_doc.m_controllerMemory))
        m_doc.MaskFloorCabRelays(cab, mask);
    m_stored = m_model;
}

bool CTabNodeRemoteDevice::Edited() const
{
    // Works on a copy, so checking for edits does not move the shown details into m_model.
    RemoteDeviceRows shown = m_model;
    TakeDetails(shown);
    return !shown.SameRows(m_stored);
}
