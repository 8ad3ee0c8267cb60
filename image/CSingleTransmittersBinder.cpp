/*
 * Binds the single learned transmitters. Rows are read keyed by m_XmtrIDSingle, and a database
 * error is shown and returns 0. Otherwise BindRows turns the rows into the file with this binder's
 * three texts and gives the result.
 */
#include "image/CSingleTransmittersBinder.h"

#include "database/DatabaseErrors.h"
#include "database/GlobalRecordsets.h"
#include "image/SingleCredentialRows.h"
#include "platform/DatabaseException.h"

std::vector<Recordset*> CSingleTransmittersBinder::Tables() const
{
    return {&g_setSingleXmtr};
}

int CSingleTransmittersBinder::Bind()
{
    std::vector<Row> rows;
    try {
        rows = SingleCredentialRows::Read(g_setSingleXmtr, &CSetSingleXmtr::m_XmtrIDSingle);
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
        return 0;
    }
    return BindRows(rows, {"Binding Single Learned Transmitters...", "The database for single learned transmitters is full", "Single Transmiters"});
}
