/*
 * Loads the node-setup Passwords page for the selected controller and writes the operator's
 * entries back into its image. Load always reads the priority password from the image. It reads
 * the remote-access password from the image only for node 1; other nodes take it from the
 * NetworkPasswords table under their network address. AsShown then blanks each password, and
 * ShareSavedPasswords copies node 1's saved bytes into the table. The exchange calls here read
 * into the string when passed 1 and write it when passed 0.
 */
#include "config/NodePasswordValues.h"

#include "app/CWFDoc.h"
#include "image/NetworkPasswords.h"
#include "image/VLMemoryLayout.h"

#include <algorithm>

namespace {

// Shown for another node while its network has no entry yet.
constexpr const char* kUnsetNetworkPassword = "418275";

// Bytes after the first non-NUL are all kept, a later NUL included, so such text fails AsShown's
// digit test; an all-NUL entry gives the empty string.
QString WithoutLeadingNuls(const RemotePassword& bytes)
{
    const char* text = reinterpret_cast<const char*>(bytes.data());
    int skip = 0;
    while (skip < static_cast<int>(bytes.size()) && text[skip] == 0)
        ++skip;
    return QString::fromLatin1(text + skip, static_cast<int>(bytes.size()) - skip);
}

QString AsShown(const QString& stored)
{
    // An empty string passes all_of and stays empty; "12345678" (too long) and "12a4" both give an
    // empty field.
    const bool digits = std::all_of(stored.begin(), stored.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return digits && stored.size() <= NodePasswordValues::kFieldDigits ? stored : QString();
}

using PasswordExchange = bool (CVLControllerMemory::*)(QString&, int);

// A password read drops only its leading NULs and one written gets them back,
// so an entry that equals the read text equals the stored bytes.
bool EntryDiffers(CVLControllerMemory& image, PasswordExchange exchange, const std::optional<QString>& entry)
{
    // A field with no entry never counts as a change, so its stored bytes are never read back or
    // written.
    if (!entry)
        return false;
    QString stored;
    (image.*exchange)(stored, 1);
    return *entry != stored;
}

bool StoreEntry(CVLControllerMemory& image, PasswordExchange exchange, const std::optional<QString>& entry)
{
    if (!EntryDiffers(image, exchange, entry))
        return true;
    // A copy, since the exchange takes a non-const reference.
    QString text = *entry;
    return (image.*exchange)(text, 0);
}

} // namespace

NodePasswordValues NodePasswordValues::Load(CWFDoc& doc)
{
    NodePasswordValues values;
    std::uint8_t node = 0;
    std::uint8_t net = 0;
    doc.ControllerNodeAddress(node);
    doc.ControllerNetAddress(net);
    CVLControllerMemory& image = doc.m_controllerMemory;
    image.ExchangePriorityPassword(values.priority, 1);
    values.priority = AsShown(values.priority);
    // Only node 1 keeps the remote password in its own image.
    values.master = node == kMasterNode;
    if (values.master) {
        image.ExchangeRemotePassword(values.remote, 1);
    } else {
        const std::optional<RemotePassword> entry = NetworkPasswords::Remote(net);
        values.remote = entry ? WithoutLeadingNuls(*entry) : QString();
        // A network outside the table and an empty entry both show the fixed text.
        if (values.remote.isEmpty())
            values.remote = QString::fromLatin1(kUnsetNetworkPassword);
    }
    values.remote = AsShown(values.remote);
    return values;
}

bool NodePasswordEntries::Differ(CVLControllerMemory& image) const
{
    return (master && EntryDiffers(image, &CVLControllerMemory::ExchangeRemotePassword, remote))
        || EntryDiffers(image, &CVLControllerMemory::ExchangePriorityPassword, priority);
}

bool NodePasswordEntries::Store(CVLControllerMemory& image) const
{
    // Priority's StoreEntry is evaluated before the remote result is tested, so a rejected remote
    // password still lets the priority password be written.
    const bool stored = !master || StoreEntry(image, &CVLControllerMemory::ExchangeRemotePassword, remote);
    return StoreEntry(image, &CVLControllerMemory::ExchangePriorityPassword, priority) && stored;
}

void ShareSavedPasswords(const CVLControllerMemory& image, int net, int node)
{
    if (node != kMasterNode)
        return;
    RemotePassword remote{};
    PriorityPassword priority{};
    const auto& bytes = image.Image();
    // Raw bytes at the layout's offsets are copied, so leading NULs and non-digit bytes reach the
    // table unchanged.
    std::copy_n(bytes.begin() + VLLayout::kRemotePassword, remote.size(), remote.begin());
    std::copy_n(bytes.begin() + VLLayout::kPriorityPassword, priority.size(), priority.begin());
    NetworkPasswords::Store(net, remote, priority);
}
