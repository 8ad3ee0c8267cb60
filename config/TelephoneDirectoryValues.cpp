/*
 * Moves the telephone-entry settings and the display messages between a CWFDoc and plain members
 * that the page edits. Load reads everything and keeps a snapshot of the messages. Store writes
 * back every setting, and only those messages that changed since the snapshot. Differs compares
 * the messages with the snapshot, but the settings with a fresh read of the document. Load must
 * run before Store or Differs, or the empty snapshot makes every message look changed.
 */
#include "config/TelephoneDirectoryValues.h"

#include "app/CWFDoc.h"
#include "common/SharedHelpers.h"

#include <functional>

namespace {

// Direction flag for the document accessors: Load passes kGet to fill the reference, and Store
// passes kPut to write from it.
constexpr int kGet = 1;
constexpr int kPut = 0;

// Keeps the low eight bits: 300 becomes 44.
std::uint8_t Low(int value)
{
    return static_cast<std::uint8_t>(value);
}

// A byte at or past the list's length shows no item: with 11 items, byte 11 gives kNoSelection and
// byte 3 gives 3.
int ListIndex(std::uint8_t stored, int items)
{
    return stored < items ? stored : TelephoneDirectoryValues::kNoSelection;
}

// An index the list cannot show was never chosen: the stored byte stays.
void StoreListIndex(int index, int items, const std::function<void(std::uint8_t&)>& put)
{
    if (index < 0 || index >= items)
        return;
    std::uint8_t byte = Low(index);
    put(byte);
}

} // namespace

// Sets are counted from 1 and slots from 0; .at checks only the whole array, so callers must keep
// slot below kDisplayMessagesPerSet.
TelephoneDirectoryValues::Message& TelephoneDirectoryValues::At(int set, int slot)
{
    return m_messages.at(static_cast<size_t>((set - 1) * kDisplayMessagesPerSet + slot));
}

const TelephoneDirectoryValues::Message& TelephoneDirectoryValues::At(int set, int slot) const
{
    return m_messages.at(static_cast<size_t>((set - 1) * kDisplayMessagesPerSet + slot));
}

void TelephoneDirectoryValues::ResetToFactory()
{
    for (int set = 1; set <= kDisplayMessageSets; ++set)
        for (int slot = 0; slot < kDisplayMessagesPerSet; ++slot) {
            // Factory texts are numbered from 1, and every set gets the same ones.
            const DisplayMessageDefault* factory = DefaultDisplayMessages(slot + 1);
            At(set, slot) = {QString::fromLatin1(factory->text), factory->justification};
        }
}

void TelephoneDirectoryValues::LoadSettings(CWFDoc& doc)
{
    std::uint8_t byte = 0;
    doc.PbxDialingDigit(byte, kGet);
    pbxDigit = ListIndex(byte, kPbxDigits);
    doc.TalkTime(byte, kGet);
    talkTime = byte;
    doc.PostalKeyChannel(byte, kGet);
    postalKeyDoor = ListIndex(byte, kPostalKeyDoors);
    doc.DirectoryCodeLength(byte, kGet);
    codeLengthIndex = ListIndex(byte, kCodeLengths);
    doc.DirectoryBeginsAt(beginsAtMiddle, kGet);
    ignoreCase = doc.m_bIgnoreCaseDirCodes != 0;
}

void TelephoneDirectoryValues::Load(CWFDoc& doc)
{
    LoadSettings(doc);
    for (int set = 1; set <= kDisplayMessageSets; ++set)
        for (int slot = 0; slot < kDisplayMessagesPerSet; ++slot) {
            Message& message = At(set, slot);
            doc.DisplayMessageText(message.text, message.justification, slot + 1, set, kGet);
        }
    m_stored = m_messages;
}

bool TelephoneDirectoryValues::Differs(CWFDoc& doc) const
{
    if (m_messages != m_stored)
        return true;
    TelephoneDirectoryValues stored;
    stored.LoadSettings(doc);
    return pbxDigit != stored.pbxDigit || talkTime != stored.talkTime || postalKeyDoor != stored.postalKeyDoor
        || codeLengthIndex != stored.codeLengthIndex || beginsAtMiddle != stored.beginsAtMiddle
        || ignoreCase != stored.ignoreCase;
}

void TelephoneDirectoryValues::Store(CWFDoc& doc)
{
    for (int set = 1; set <= kDisplayMessageSets; ++set)
        for (int slot = 0; slot < kDisplayMessagesPerSet; ++slot) {
            const size_t i = static_cast<size_t>((set - 1) * kDisplayMessagesPerSet + slot);
            Message message = m_messages[i];
            if (message == m_stored[i])
                continue;
            // The snapshot moves only on a successful write, so a refused slot is tried again on
            // the next Store and still counts in Differs.
            if (doc.DisplayMessageText(message.text, message.justification, slot + 1, set, kPut))
                m_stored[i] = message;
        }
    StoreListIndex(pbxDigit, kPbxDigits, [&doc](std::uint8_t& value) { doc.PbxDialingDigit(value, kPut); });
    // Values above 255 wrap through Low; unlike the lists, talk time is always written.
    std::uint8_t byte = Low(talkTime);
    doc.TalkTime(byte, kPut);
    StoreListIndex(postalKeyDoor, kPostalKeyDoors, [&doc](std::uint8_t& value) { doc.PostalKeyChannel(value, kPut); });
    StoreListIndex(codeLengthIndex, kCodeLengths, [&doc](std::uint8_t& value) { doc.DirectoryCodeLength(value, kPut); });
    bool middle = beginsAtMiddle;
    doc.DirectoryBeginsAt(middle, kPut);
    StoreIgnoreCase(doc);
}

void TelephoneDirectoryValues::StoreIgnoreCase(CWFDoc& doc) const
{
    // The choice is written, and data marked for programming, only when it actually changed.
    if (ignoreCase != (doc.m_bIgnoreCaseDirCodes != 0)) {
        doc.m_bIgnoreCaseDirCodes = ignoreCase ? 1 : 0;
        MarkDataToProgram();
    }
}
