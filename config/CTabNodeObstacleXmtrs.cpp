/*
 * Edits the controller's two obstacle transmitters, each a row of facility, ID and name fields
 * with a remove button. Each row is loaded by reading its ObstacleRecord from the image and
 * decoding it. Entries gathers what the operator entered, and ObstacleTransmitter::Differ compares
 * that with the block now in the image. Store writes the StoreEntries block back for each
 * differing row and redisplays it, while Edited asks the same question without writing. The
 * facility and ID fields are checked against their maximum on every change.
 */
#include "config/CTabNodeObstacleXmtrs.h"

#include "config/IntegerField.h"
#include "config/NodeSetupLayout.h"
#include "config/OperatorEntry.h"
#include "config/PanelTextField.h"
#include "image/CVLControllerMemory.h"
#include "platform/MessageBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Row labels, and the relay each transmitter is shown with, indexed by row.
constexpr std::array<const char*, CTabNodeObstacleXmtrs::kTransmitters> kRowNames = {"OBTx1:", "OBTx2:"};
constexpr std::array<const char*, CTabNodeObstacleXmtrs::kTransmitters> kRelayNames = {"(Relay C)", "(Relay D)"};
// Grid columns in order; row 0 holds the headings, and transmitter n sits on row n + 1.
enum Column { kRowName, kFacility, kId, kName, kRelay, kRemove };

} // namespace

CTabNodeObstacleXmtrs::CTabNodeObstacleXmtrs(CVLControllerMemory& image, QWidget* parent)
    : QWidget(parent), INetworkSettingsPage(NodeSetupLayout::kConfigurePrivilege), m_image(image)
{
    setObjectName(QStringLiteral("CTabNodeObstacleXmtrs"));
    auto* group = new QGroupBox(QStringLiteral("Obstacle Transmitters"), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Fac:"), this), 0, kFacility);
    grid->addWidget(new QLabel(QStringLiteral("ID:"), this), 0, kId);
    grid->addWidget(new QLabel(QStringLiteral("Name:"), this), 0, kName);
    for (int row = 0; row < kTransmitters; ++row) {
        Row& controls = m_rows[row];
        controls.facility = new QLineEdit(this);
        controls.id = new QLineEdit(this);
        controls.name = new QLineEdit(this);
        controls.name->setMaxLength(ObstacleTransmitter::kNameLength);
        for (QLineEdit* field : {controls.facility, controls.id, controls.name})
            FollowOperatorKeys(*field);
        controls.remove = new QPushButton(style()->standardIcon(QStyle::SP_DialogDiscardButton), QString(), this);
        const int line = row + 1;
        grid->addWidget(new QLabel(QString::fromLatin1(kRowNames[row]), this), line, kRowName);
        grid->addWidget(controls.facility, line, kFacility);
        grid->addWidget(controls.id, line, kId);
        grid->addWidget(controls.name, line, kName);
        grid->addWidget(new QLabel(QString::fromLatin1(kRelayNames[row]), this), line, kRelay);
        grid->addWidget(controls.remove, line, kRemove);
        for (QWidget* control : {static_cast<QWidget*>(controls.facility), static_cast<QWidget*>(controls.id),
                                 static_cast<QWidget*>(controls.name), static_cast<QWidget*>(controls.remove)})
            control->setEnabled(MayChange());
        ObstacleRecord block{};
        image.ExchangeObstacleBlock(row, block, 1);
        Show(row, ObstacleTransmitter::Decode(block));
        // Connected after Show, so loading the row runs no check.
        connect(controls.facility, &QLineEdit::textChanged, this,
                [field = controls.facility] { CheckField(field, ObstacleTransmitter::kMaxFacility); });
        connect(controls.id, &QLineEdit::textChanged, this,
                [field = controls.id] { CheckField(field, ObstacleTransmitter::kMaxId); });
        connect(controls.remove, &QPushButton::clicked, this, [this, row] { Remove(row); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(
        new QLabel(QStringLiteral("Note: An obstacle transmitter cannot be part of a learned transmitter block."), this));
    layout->addStretch();
}

void CTabNodeObstacleXmtrs::Show(int row, const ObstacleTransmitter& transmitter)
{
    m_rows[row].facility->setText(QString::number(transmitter.facility));
    m_rows[row].id->setText(QString::number(transmitter.id));
    m_rows[row].name->setText(transmitter.name);
}

void CTabNodeObstacleXmtrs::CheckField(QLineEdit* field, int max)
{
    if (ReadIntegerField(field->text(), 0, max))
        return;
    // setText clears the modified flag, so the flag is saved first and put back; a refused entry
    // still counts as entered, now as 0.
    const bool entered = field->isModified();
    field->setText(QStringLiteral("0"));
    field->setModified(entered);
    field->setFocus();
    field->selectAll();
}

void CTabNodeObstacleXmtrs::Remove(int row)
{
    // Nothing changes unless the operator answers Yes.
    if (ShowMessageBox(QStringLiteral("Are you sure you want to remove this?"), MbButtons::YesNo, MbIcon::Question)
        != IDYES)
        return;
    // Shows a default ObstacleTransmitter; its facility and ID text passes through CheckField on
    // the way.
    Show(row, {});
    for (QLineEdit* field : {m_rows[row].facility, m_rows[row].id, m_rows[row].name})
        field->setModified(true);
}

bool CTabNodeObstacleXmtrs::CheckPanelTexts() const
{
    for (int row = 0; row < kTransmitters; ++row) {
        // The row label loses its colon and gains " name", for example "OBTx1 name".
        if (!CheckPanelTextField(QString::fromLatin1(kRowNames[row]).chopped(1) + QStringLiteral(" name"),
                                 m_rows[row].name))
            return false;
    }
    return true;
}

ObstacleTransmitter::Entries CTabNodeObstacleXmtrs::Entries(int row) const
{
    ObstacleTransmitter::Entries entries;
    // The fields only ever hold numbers in range: each change is checked.
    if (const std::optional<QString> facility = OperatorEntry(*m_rows[row].facility))
        entries.facility = facility->toInt();
    if (const std::optional<QString> id = OperatorEntry(*m_rows[row].id))
        entries.id = id->toInt();
    entries.name = OperatorEntry(*m_rows[row].name);
    return entries;
}

ObstacleRecord CTabNodeObstacleXmtrs::StoredBlock(int row) const
{
    ObstacleRecord stored{};
    // Read fresh from the image each time, so comparisons follow what Store last wrote.
    m_image.ExchangeObstacleBlock(row, stored, 1);
    return stored;
}

void CTabNodeObstacleXmtrs::Store()
{
    for (int row = 0; row < kTransmitters; ++row) {
        const ObstacleRecord stored = StoredBlock(row);
        const ObstacleTransmitter::Entries entries = Entries(row);
        // A row whose entries match its stored block is not written.
        if (!ObstacleTransmitter::Differ(stored, entries))
            continue;
        ObstacleRecord block = ObstacleTransmitter::StoreEntries(stored, entries);
        m_image.ExchangeObstacleBlock(row, block, 0);
        // The row shows what it now holds, empty when it was left without an
        // ID, and holds no entry.
        const QSignalBlocker facility(m_rows[row].facility);
        const QSignalBlocker id(m_rows[row].id);
        Show(row, ObstacleTransmitter::Decode(block));
    }
}

bool CTabNodeObstacleXmtrs::Edited() const
{
    for (int row = 0; row < kTransmitters; ++row) {
        if (ObstacleTransmitter::Differ(StoredBlock(row), Entries(row)))
            return true;
    }
    return false;
}
