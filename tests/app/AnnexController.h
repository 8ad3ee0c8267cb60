#pragma once

#include "app/CWFDoc.h"
#include "database/GlobalRecordsets.h"
#include "platform/Profile.h"

#include <cstdint>

// Controller "Annex" at B1 of the network row networkRow, on the image file
// the site already has for it, given to the queue. False when the row does
// not read back.
inline bool AddAnnexController(CWFDoc& doc, std::int32_t networkRow)
{
    g_setVestrels.AddNew();
    g_setVestrels.m_VestrelName = QStringLiteral("Annex");
    g_setVestrels.m_NetAddress = 2;
    g_setVestrels.m_NodeAddress = 1;
    g_setVestrels.m_NodeID = networkRow;
    g_setVestrels.m_FileName = QStringLiteral("Vestrel21.dat");
    g_setVestrels.m_PanelType = 1;
    g_setVestrels.Update();
    if (!g_setVestrels.FindByAddress(2, 1))
        return false;
    doc.m_netQueue.AddNode(g_setVestrels);
    return true;
}

// Network B made active as "Annex", on COM2 at the device path given; its
// row, or 0 when the row is missing.
inline std::int32_t ActivateAnnexNetwork(const QString& device)
{
    Profile::WriteString(QStringLiteral("Ports"), QStringLiteral("COM2"), device);
    if (!g_setVLNetworks.FindFirst("Net = 2"))
        return 0;
    g_setVLNetworks.Edit();
    g_setVLNetworks.m_Active = true;
    g_setVLNetworks.m_NetName = QStringLiteral("Annex");
    g_setVLNetworks.m_Password = QStringLiteral("123456");
    g_setVLNetworks.m_ConnectUsing = 2;
    g_setVLNetworks.Update();
    return g_setVLNetworks.m_NodeID;
}
