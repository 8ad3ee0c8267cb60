/*
 * Builds the telephone directory page. Directory settings sit on the left, and the right shows one
 * display message set at a time in a table, all held in a TelephoneDirectoryValues copy loaded
 * from the document. Settings are read from their controls only when TakeSettings runs for Store
 * and Edited. Message edits and factory resets change m_values at once and are announced through
 * the messagesChanged callback. Changing the code length while codes are assigned converts those
 * codes and writes the new length to the document immediately. CStepSpin is a spin whose text
 * cannot be typed, used to step between message sets.
 */
#include "config/CTabTelephoneDirectory.h"

#include "app/CWFDoc.h"
#include "common/ICommControlForm.h"
#include "common/ProgramObjects.h"
#include "common/SharedHelpers.h"
#include "config/CDlgEditDisplayMessage.h"
#include "config/DirectoryCodes.h"
#include "config/DisplayMessageSlots.h"
#include "config/PageLayout.h"
#include "database/GlobalRecordsets.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kSlotColumn = 0;
constexpr int kTextColumn = 1;
constexpr int kAlignColumn = 2;
constexpr int kSlotWidth = 35;
constexpr int kTextWidth = 145;
constexpr int kAlignWidth = 60;
constexpr int kPut = 0;

QComboBox* MakeList(const QStringList& items, int index, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->addItems(items);
    list->setCurrentIndex(index);
    return list;
}

} // namespace

CStepSpin::CStepSpin(QWidget* parent) : QSpinBox(parent)
{
    // With read-only text, the arrows are the only way to change the spin; its Stepped signal
    // drives OnSetStep.
    lineEdit()->setReadOnly(true);
}

CTabTelephoneDirectory::CTabTelephoneDirectory(CWFDoc& doc, std::function<void()> messagesChanged, QWidget* parent)
    : QWidget(parent), INetworkSettingsPage(PageLayout::kGlobalProgrammingPrivilege), m_doc(doc),
      m_messagesChanged(std::move(messagesChanged))
{
    setObjectName(QStringLiteral("CTabTelephoneDirectory"));
    m_values.Load(doc);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(BuildSettings());
    layout->addWidget(BuildMessages(), 1);
    FillMessageList();
    // m_ignoreCase is not in this list, so it stays enabled without the programming right;
    // StoreOpenControls stores it on its own.
    for (QWidget* control : std::initializer_list<QWidget*>{m_talkTime, m_beginsAt, m_codeLength, m_pbx, m_postalKey, m_reset})
        control->setEnabled(MayChange());
}

QWidget* CTabTelephoneDirectory::BuildSettings()
{
    auto* box = new QWidget(this);
    auto* form = new QFormLayout(box);
    m_talkTime = new QSpinBox(box);
    m_talkTime->setRange(0, TelephoneDirectoryValues::kMaxTalkTime);
    m_talkTime->setValue(m_values.talkTime);
    form->addRow(QStringLiteral("Talk Time (seconds):"), m_talkTime);
    m_postalKey = MakeList({QStringLiteral("Relay A"), QStringLiteral("Relay B"), QStringLiteral("Relay C"),
                            QStringLiteral("Relay D")},
                           m_values.postalKeyDoor, box);
    form->addRow(QStringLiteral("Postal Key Door:"), m_postalKey);
    // The list runs Off, then 9 down to 0, so pbxDigit is the list index rather than the digit:
    // index 1 is 9 and index 10 is 0.
    m_pbx = MakeList({QStringLiteral("Off"), QStringLiteral("9"), QStringLiteral("8"), QStringLiteral("7"),
                      QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"),
                      QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0")},
                     m_values.pbxDigit, box);
    form->addRow(QStringLiteral("PBX Dialing Digit:"), m_pbx);
    m_ignoreCase = new QCheckBox(QStringLiteral("Ignore case when sorting Directory Codes"), box);
    m_ignoreCase->setChecked(m_values.ignoreCase);
    form->addRow(m_ignoreCase);
    auto* codes = new QGroupBox(QStringLiteral("Directory Codes"), box);
    auto* codesForm = new QFormLayout(codes);
    // Index 0 stands for one-digit codes; OnCodeLengthChanged converts codes to index + 1 digits.
    m_codeLength = MakeList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
                            m_values.codeLengthIndex, codes);
    codesForm->addRow(QStringLiteral("Directory Code Length:"), m_codeLength);
    m_beginsAt = MakeList({QStringLiteral("Beginning (A)"), QStringLiteral("Middle (M)")},
                          m_values.beginsAtMiddle ? 1 : 0, codes);
    codesForm->addRow(QStringLiteral("Directory Begins At:"), m_beginsAt);
    form->addRow(codes);
    // Connected after the list is set from m_values, so loading does not run a length change.
    connect(m_codeLength, &QComboBox::currentIndexChanged, this, &CTabTelephoneDirectory::OnCodeLengthChanged);
    return box;
}

QWidget* CTabTelephoneDirectory::BuildMessages()
{
    auto* group = new QGroupBox(QStringLiteral("Display Messages"), this);
    auto* layout = new QVBoxLayout(group);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Select Message Set:"), group));
    m_setLabel = new QLabel(QString::number(m_set), group);
    row->addWidget(m_setLabel);
    m_setSpin = new CStepSpin(group);
    row->addWidget(m_setSpin);
    m_reset = new QPushButton(QStringLiteral("&Reset"), group);
    row->addWidget(m_reset);
    row->addStretch();
    layout->addLayout(row);
    // One table row per slot of the set; the cells are never edited in place, only through the
    // dialog opened by a double-click.
    m_messages = new QTableWidget(kDisplayMessagesPerSet, 3, group);
    m_messages->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("Display Message"), QStringLiteral("Alignment")});
    m_messages->verticalHeader()->hide();
    m_messages->setSelectionMode(QAbstractItemView::SingleSelection);
    m_messages->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_messages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_messages->setColumnWidth(kSlotColumn, kSlotWidth);
    m_messages->setColumnWidth(kTextColumn, kTextWidth);
    m_messages->setColumnWidth(kAlignColumn, kAlignWidth);
    for (int slot = 0; slot < kDisplayMessagesPerSet; ++slot) {
        auto* number = new QTableWidgetItem(QString::number(slot));
        number->setTextAlignment(Qt::AlignCenter);
        m_messages->setItem(slot, kSlotColumn, number);
        m_messages->setItem(slot, kTextColumn, new QTableWidgetItem);
        m_messages->setItem(slot, kAlignColumn, new QTableWidgetItem);
    }
    layout->addWidget(m_messages, 1);
    connect(m_setSpin, &CStepSpin::Stepped, this, &CTabTelephoneDirectory::OnSetStep);
    connect(m_reset, &QPushButton::clicked, this, &CTabTelephoneDirectory::OnReset);
    connect(m_messages, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { EditDisplay(row); });
    return group;
}

void CTabTelephoneDirectory::FillMessageList()
{
    for (int slot = 0; slot < kDisplayMessagesPerSet; ++slot) {
        const TelephoneDirectoryValues::Message& message = m_values.At(m_set, slot);
        m_messages->item(slot, kTextColumn)->setText(message.text);
        m_messages->item(slot, kAlignColumn)->setText(DisplayMessageSlots::JustificationName(message.justification));
    }
}

void CTabTelephoneDirectory::OnSetStep(int steps)
{
    // SetAfterStep decides where the steps lead; the label and the table then follow the new set.
    m_set = DisplayMessageSlots::SetAfterStep(m_set, steps);
    m_setLabel->setText(QString::number(m_set));
    FillMessageList();
}

void CTabTelephoneDirectory::EditDisplay(int row)
{
    // Without the programming right, a double-click does nothing.
    if (!MayChange())
        return;
    // When RequireConnection(false) reports true, the operator must agree to go offline, and the
    // comm form is disconnected before the dialog opens; answering No leaves everything unchanged.
    if (RequireConnection(false)) {
        if (ShowMessageBox(QStringLiteral("To proceed with this function you will be taken offline.\n\nDo you want to proceed?"),
                           MbButtons::YesNo, MbIcon::Question) != IDYES)
            return;
        if (ICommControlForm* form = GetCommControlForm())
            form->Disconnect();
    }
    if (row < 0 || row >= kDisplayMessagesPerSet)
        return;
    // Messages are edited together: the dialog gets kLines consecutive slots starting at the first
    // slot of the pair that holds row.
    const int first = DisplayMessageSlots::FirstSlotOfPair(row);
    std::array<CDlgEditDisplayMessage::Line, CDlgEditDisplayMessage::kLines> lines{};
    for (int line = 0; line < CDlgEditDisplayMessage::kLines; ++line) {
        const TelephoneDirectoryValues::Message& message = m_values.At(m_set, first + line);
        lines[static_cast<size_t>(line)] = {first + line, message.text, message.justification};
    }
    CDlgEditDisplayMessage dialog(this);
    dialog.SetLines(lines);
    if (dialog.exec() != QDialog::Accepted)
        return;
    bool changed = false;
    for (const CDlgEditDisplayMessage::Line& line : dialog.Lines()) {
        TelephoneDirectoryValues::Message& message = m_values.At(m_set, line.slot);
        const TelephoneDirectoryValues::Message edited{line.text, line.justification};
        // changed stays true once any slot differs, and every line is still written back into
        // m_values.
        changed = changed || !(message == edited);
        message = edited;
    }
    // If the dialog is accepted with nothing altered, the table is not redrawn and messagesChanged
    // is not raised.
    if (!changed)
        return;
    FillMessageList();
    m_messagesChanged();
}

void CTabTelephoneDirectory::OnReset()
{
    if (ShowMessageBox(QStringLiteral("This sets all telephone entry display messages to the factory default."),
                       MbButtons::OkCancel, MbIcon::Information) != IDOK)
        return;
    // Cancel leaves the messages alone. OK replaces them in m_values only; they reach the document
    // through Store.
    m_values.ResetToFactory();
    FillMessageList();
    m_messagesChanged();
}

void CTabTelephoneDirectory::OnCodeLengthChanged(int index)
{
    const int old = m_values.codeLengthIndex;
    // An index of -1, or choosing the current length again, does nothing.
    if (index < 0 || index == old)
        return;
    // With no codes assigned, only the page's value changes. With codes assigned, shortening is
    // refused and the list is put back with its signals blocked, so this method does not run
    // again; lengthening converts every assigned code at once.
    if (DirectoryCodes::AnyAssigned(g_setPhoneEntries)) {
        if (index < old) {
            ShowMessageBox(QStringLiteral("You must delete all directory codes before decreasing the length of all codes."));
            const QSignalBlocker block(m_codeLength);
            m_codeLength->setCurrentIndex(old);
            return;
        }
        // For example, moving from index 1 to index 2 converts the assigned codes to 3 digits.
        DirectoryCodes::ConvertAssigned(g_setPhoneEntries, index + 1);
        // The stored length follows the codes at once, whatever becomes of
        // the editor's other changes.
        auto length = static_cast<std::uint8_t>(index);
        m_doc.DirectoryCodeLength(length, kPut);
        m_doc.ExchangeGlobalSettings(false, false);
    }
    // Recorded here so the next change compares against it, and so a later refusal can restore it.
    m_values.codeLengthIndex = index;
}

void CTabTelephoneDirectory::TakeSettings(TelephoneDirectoryValues& values) const
{
    values.talkTime = m_talkTime->value();
    values.postalKeyDoor = m_postalKey->currentIndex();
    values.pbxDigit = m_pbx->currentIndex();
    values.codeLengthIndex = m_codeLength->currentIndex();
    values.beginsAtMiddle = m_beginsAt->currentIndex() == 1;
    values.ignoreCase = m_ignoreCase->isChecked();
}

void CTabTelephoneDirectory::Store()
{
    // The settings are read from the controls here; the messages are already in m_values.
    TakeSettings(m_values);
    m_values.Store(m_doc);
}

void CTabTelephoneDirectory::StoreOpenControls()
{
    // Only the ignore case setting is taken and stored; the other settings wait for Store.
    m_values.ignoreCase = m_ignoreCase->isChecked();
    m_values.StoreIgnoreCase(m_doc);
}

// A reset by its key, confirmed in its own box, shows here as messages that
// differ from the table.
bool CTabTelephoneDirectory::Edited() const
{
    // Uses a copy, so checking does not move the controls' settings into m_values; Differs
    // compares the copy with the document.
    TelephoneDirectoryValues shown = m_values;
    TakeSettings(shown);
    return shown.Differs(m_doc);
}
