/*
 * Load gathers the node-names page's values from the document and from the controller memory
 * image, and Store writes them back. Network name, Keldara flag, controller name and display
 * message set go through the document's calls. Names, keypad strikes, radio direction, door ajar
 * time, priority access and directory subsets go into the image through WriteImage. Each call
 * takes its value by reference, with 1 passed when Load reads and 0 when Store writes, so Store
 * copies each member into a local first.
 */
#include "config/NodeNamesValues.h"

#include "app/CWFDoc.h"
#include "image/VLMemoryLayout.h"

namespace {

// Priority Access bits of channels A to D.
constexpr std::array<std::uint8_t, NodeNamesValues::kChannels> kPriorityBits = {1, 2, 4, 8};
// Door labels number the channels from 1.
constexpr int kFirstDoor = 1;

} // namespace

QString NodeAddressText(int nodeAddress)
{
    // Two leading spaces before the number: address 5 gives "  5".
    return QStringLiteral("  ") + QString::number(nodeAddress);
}

NodeNamesValues NodeNamesValues::Load(CWFDoc& doc)
{
    NodeNamesValues values;
    values.installation = doc.InstallationName();
    doc.NetworkName(values.network, 1);
    std::uint8_t address = 0;
    doc.ControllerNodeAddress(address);
    values.nodeAddress = address;
    doc.ControllerKeldara(values.keldara, 1);
    doc.ControllerName(values.controller, 1);
    doc.ControllerDisplayMessageSet(values.displayMessageSet, 1, 0);
    for (int door = 0; door < kChannels; ++door)
        doc.DoorLabel(values.channels[door], door + kFirstDoor, false);

    CVLControllerMemory& image = doc.m_controllerMemory;
    image.ExchangeKeypadStrikes(values.keypadStrikes, 1);
    image.ExchangeRadioDirection(values.radioDirection, 1);
    image.ExchangeDoorAjarTime(values.doorAjarTime, 1);
    for (int door = 0; door < kChannels; ++door)
        image.ExchangePriorityDoors(kPriorityBits[door], values.priorityAccess[door], 1);
    // The subset count follows the firmware limit. Subset i is the bit 1 << i, so the third subset
    // is 4.
    const int limit = doc.GetFirmwareLimit();
    for (int i = 0; i < limit; ++i) {
        bool checked = false;
        image.ExchangeDirectorySubsets(static_cast<std::uint8_t>(1u << i), checked, 1);
        values.subsets.push_back(checked);
    }
    return values;
}

void NodeNamesValues::Store(CWFDoc& doc) const
{
    QString networkName = network;
    doc.NetworkName(networkName, 0);
    bool keldaraFlag = keldara;
    doc.ControllerKeldara(keldaraFlag, 0);
    QString controllerName = controller;
    doc.ControllerName(controllerName, 0);
    // The installation name is not written through the document here; it reaches only the image in
    // WriteImage.
    StoreDisplayMessageSet(doc);
    WriteImage(doc.m_controllerMemory);
}

void NodeNamesValues::StoreDisplayMessageSet(CWFDoc& doc) const
{
    std::uint8_t set = displayMessageSet;
    doc.ControllerDisplayMessageSet(set, 0, 0);
}

void NodeNamesValues::WriteImage(CVLControllerMemory& image) const
{
    QString text = installation;
    // The installation and controller names go to their directory slots. Channel names take
    // consecutive slots from kFirstChannelName.
    image.ExchangeDirectoryName(VLLayout::kInstallationName, text, 0);
    text = controller;
    image.ExchangeDirectoryName(VLLayout::kControllerName, text, 0);
    for (int door = 0; door < kChannels; ++door) {
        text = channels[door];
        image.ExchangeDirectoryName(VLLayout::kFirstChannelName + door, text, 0);
    }
    std::uint8_t byte = keypadStrikes;
    image.ExchangeKeypadStrikes(byte, 0);
    byte = radioDirection;
    image.ExchangeRadioDirection(byte, 0);
    byte = doorAjarTime;
    image.ExchangeDoorAjarTime(byte, 0);
    for (int door = 0; door < kChannels; ++door) {
        bool on = priorityAccess[door];
        image.ExchangePriorityDoors(kPriorityBits[door], on, 0);
    }
    // Writes as many subset bits as Load read.
    for (std::size_t i = 0; i < subsets.size(); ++i) {
        bool on = subsets[i];
        image.ExchangeDirectorySubsets(static_cast<std::uint8_t>(1u << i), on, 0);
    }
}
