/*
 * Finds the user who owns a credential by searching one of the program-wide credential recordsets
 * for the row whose ID field equals the value, then reading that row's user field. Numbers are
 * formatted as whole numbers and entry codes are quoted as text, so each value can be spliced into
 * the FindFirst criterion. Every look-up goes through OwnerOf.
 */
#include "link/CredentialOwners.h"

#include "common/Formatting.h"
#include "database/GlobalRecordsets.h"
#include "platform/JetSql.h"

namespace {

template <typename Set>
std::optional<std::int32_t> OwnerOf(Set& set, const char* field, std::int32_t Set::*owner, const QString& value)
{
    // The open check comes first, so a closed recordset never runs FindFirst; the criterion reads
    // like "CardID = " followed by the formatted number.
    if (!set.IsOpen() || !set.FindFirst(QLatin1String(field) + QStringLiteral(" = ") + value))
        return std::nullopt;
    // FindFirst has just made the matched row current, so the member pointer reads that row's
    // owner.
    return set.*owner;
}

QString Number(std::uint64_t number)
{
    return FormatWholeNumber(static_cast<double>(number));
}

} // namespace

namespace CredentialOwners {

std::optional<std::int32_t> BlockTransmitter(std::uint64_t number)
{
    return OwnerOf(g_setTransmitters, "XmtrID", &CSetTransmitters::m_UserID, Number(number));
}

std::optional<std::int32_t> BlockCard(std::uint64_t number)
{
    return OwnerOf(g_setCards, "CardID", &CSetCards::m_UserID, Number(number));
}

std::optional<std::int32_t> SingleTransmitter(std::uint64_t number)
{
    return OwnerOf(g_setSingleXmtr, "XmtrIDSingle", &CSetSingleXmtr::m_UserIDSingle, Number(number));
}

std::optional<std::int32_t> SingleCard(std::uint64_t number)
{
    return OwnerOf(g_setSingleCard, "CardIDSingle", &CSetSingleCard::m_UserIDSingle, Number(number));
}

std::optional<std::int32_t> EntryCode(const QString& digits)
{
    // Entry codes are text, so the digits are quoted rather than formatted as a number.
    return OwnerOf(g_setEntryCodes, "Code", &CSetEntryCodes::m_UserID, JetSql::QuoteText(digits));
}

std::vector<Recordset*> Tables()
{
    return {&g_setTransmitters, &g_setCards, &g_setSingleXmtr, &g_setSingleCard, &g_setEntryCodes};
}

} // namespace CredentialOwners
