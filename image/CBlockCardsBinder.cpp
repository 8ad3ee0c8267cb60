/*
 * Binds the card blocks and the cards into the block-cards file. Bind reads both tables into block
 * and credential rows, keying the credentials by m_CardID. If either read throws, it shows the
 * database error and returns 0; otherwise it returns what WritePages returns.
 */
#include "image/CBlockCardsBinder.h"

#include "database/DatabaseErrors.h"
#include "database/GlobalRecordsets.h"
#include "image/BlockRows.h"
#include "platform/DatabaseException.h"

std::vector<Recordset*> CBlockCardsBinder::Tables() const
{
    return {&g_setCardBlocks, &g_setCards};
}

int CBlockCardsBinder::Bind()
{
    std::vector<BlockRow> blocks;
    std::vector<CredentialRow> credentials;
    try {
        blocks = BlockRows::Blocks(g_setCardBlocks);
        credentials = BlockRows::Credentials(g_setCards, &CSetCards::m_CardID);
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
        return 0;
    }
    return WritePages(QStringLiteral("Binding Block Cards..."), blocks, credentials, "Cards");
}
