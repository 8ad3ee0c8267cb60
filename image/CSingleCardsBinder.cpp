/*
 * Binds the single learned cards. Bind reads the table's rows keyed by m_CardIDSingle; if the read
 * throws, it shows the database error and returns 0. Otherwise it returns what BindRows gives for
 * those rows with this binder's three texts.
 */
#include "image/CSingleCardsBinder.h"

#include "database/DatabaseErrors.h"
#include "database/GlobalRecordsets.h"
#include "image/SingleCredentialRows.h"
#include "platform/DatabaseException.h"

std::vector<Recordset*> CSingleCardsBinder::Tables() const
{
    return {&g_setSingleCard};
}

int CSingleCardsBinder::Bind()
{
    std::vector<Row> rows;
    try {
        rows = SingleCredentialRows::Read(g_setSingleCard, &CSetSingleCard::m_CardIDSingle);
    } catch (const DatabaseException& error) {
        ShowDatabaseError(error);
        return 0;
    }
    return BindRows(rows, {"Binding Single Learned Cards...", "The database for single learned cards is full", "Single Cards"});
}
