/*
 * Binds the transmitter blocks and the transmitters into the block-transmitters file, keying the
 * credentials by m_XmtrID. Both tables are read before WritePages is called, so a database error
 * shows and returns 0 before anything is written; otherwise WritePages gives the result.
 */
#include "image/CBlockTransmittersBinder.h"

#include "database/DatabaseErrors.h"
#include "database/GlobalRecordsets.h"
#include "image/BlockRows.h"
#include "platform/DatabaseException.h"

std::vector<Recordset*> CBlockTransmittersBinder::Tables() const
{
    return {&g_setTransmitterBlocks, &g_setTransmitters};
}

int CBlockTransmittersBinder::Bind()
{
    std::vector<BlockRow> blocks;
    std::vector<CredentialRow> credentials;
    try {
        blocks = BlockRows::Blocks(g_setTransmitterBlocks);
        credentials = BlockRows::Credentials(g_setTransmitters, &CSetTransmitters::m_XmtrID);
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
        return 0;
    }
    return WritePages(QStringLiteral("Binding Block Transmitters..."), blocks, credentials, "Transmitters");
}
