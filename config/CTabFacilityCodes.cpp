/*
 * Edits the transmitter and card facility codes as two boxes of line edits over one
 * FacilityCodeValues loaded from the document. Any field change reads every field back into the
 * values through TakeControls. On success, ShowValues rewrites the fields from the numbers; on a
 * refusal, the changed code becomes 0 and is shown. Store takes the fields once more and writes
 * the values to the document, and Edited compares them with a fresh load.
 */
#include "config/CTabFacilityCodes.h"

#include "config/IntegerField.h"
#include "config/PageLayout.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int kColumnsPerGroup = 2;
constexpr int kFieldsPerColumn = FacilityCodeValues::kCodes / kColumnsPerGroup;
// The sixth transmitter label has always read "6" without its colon.
constexpr int kLabelWithoutColon = 6;
// Room for five digits.
constexpr int kFieldWidth = 70;

} // namespace

CTabFacilityCodes::CTabFacilityCodes(CWFDoc& doc, QWidget* parent)
    : QWidget(parent), INetworkSettingsPage(PageLayout::kGlobalProgrammingPrivilege), m_doc(doc)
{
    setObjectName(QStringLiteral("CTabFacilityCodes"));
    m_values.Load(doc);
    auto* outer = new QVBoxLayout(this);
    auto* layout = new QHBoxLayout;
    outer->addLayout(layout);
    outer->addStretch();
    // "Facilitity" is the group's title as operators know it.
    const std::array<std::pair<const char*, std::array<QLineEdit*, FacilityCodeValues::kCodes>*>, 2> groups = {
        std::pair{"Transmitter Facility Codes", &m_transmitter}, std::pair{"Card Facilitity Codes", &m_card}};
    for (const auto& [title, fields] : groups) {
        auto* box = new QGroupBox(QString::fromLatin1(title), this);
        auto* grid = new QGridLayout(box);
        for (int i = 0; i < FacilityCodeValues::kCodes; ++i) {
            const int n = i + 1;
            const bool plain = fields == &m_transmitter && n == kLabelWithoutColon;
            const int row = i % kFieldsPerColumn;
            // With kCodes 16, kFieldsPerColumn is 8, so i 10 (label "11:") goes to row 2 and grid
            // column 2, with its field in column 3.
            const int column = (i / kFieldsPerColumn) * kColumnsPerGroup;
            grid->addWidget(new QLabel(plain ? QString::number(n) : QStringLiteral("%1:").arg(n), box), row, column);
            auto* field = new QLineEdit(box);
            field->setAlignment(Qt::AlignRight);
            field->setMaximumWidth(kFieldWidth);
            field->setEnabled(MayChange());
            grid->addWidget(field, row, column + 1);
            (*fields)[i] = field;
        }
        layout->addWidget(box);
    }
    layout->addStretch();
    ShowValues();
    for (int i = 0; i < FacilityCodeValues::kCodes; ++i) {
        // Each lambda holds its index, so the handler gets that field and a reference to its own
        // slot in m_values.
        connect(m_transmitter[i], &QLineEdit::textChanged, this,
                [this, i] { OnFieldChanged(m_transmitter[i], m_values.transmitter[i]); });
        connect(m_card[i], &QLineEdit::textChanged, this, [this, i] { OnFieldChanged(m_card[i], m_values.card[i]); });
    }
}

bool CTabFacilityCodes::TakeControls()
{
    for (int i = 0; i < FacilityCodeValues::kCodes; ++i) {
        for (auto [field, value] : {std::pair{m_transmitter[i], &m_values.transmitter[i]}, std::pair{m_card[i], &m_values.card[i]}}) {
            // Stops at the first field outside 0 to kHighest; the fields before it have already
            // been written into the values.
            const std::optional<int> number = ReadIntegerField(field->text(), 0, FacilityCodeValues::kHighest);
            if (!number)
                return false;
            *value = static_cast<std::uint16_t>(*number);
        }
    }
    return true;
}

void CTabFacilityCodes::ShowValues()
{
    for (int i = 0; i < FacilityCodeValues::kCodes; ++i) {
        for (auto [field, value] : {std::pair{m_transmitter[i], m_values.transmitter[i]}, std::pair{m_card[i], m_values.card[i]}}) {
            const QString text = QString::number(value);
            // A field whose text already matches is left as it is. Changed ones are set with
            // signals blocked, so textChanged does not run OnFieldChanged again.
            if (field->text() != text) {
                const QSignalBlocker block(field);
                field->setText(text);
            }
        }
    }
}

void CTabFacilityCodes::OnFieldChanged(QLineEdit* field, std::uint16_t& value)
{
    if (TakeControls()) {
        // Each field is shown from its number, so leading zeros go.
        ShowValues();
        return;
    }
    // If 70000 is above kHighest, typing it sets that code to 0, and the field shows "0", selected
    // for retyping.
    value = 0;
    ShowValues();
    field->setFocus();
    field->selectAll();
}

void CTabFacilityCodes::Store()
{
    // A field still refused keeps the last value it was given.
    TakeControls();
    m_values.Store(m_doc);
}

// The values follow every field as it changes, a refused one included.
bool CTabFacilityCodes::Edited() const
{
    FacilityCodeValues stored;
    stored.Load(m_doc);
    return !(m_values == stored);
}
