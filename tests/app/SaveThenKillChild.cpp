#include "app/AppObjects.h"
#include "app/CWFDoc.h"
#include "cardholders/CardholderStore.h"
#include "cardholders/CredentialAssignment.h"
#include "common/SharedHelpers.h"
#include "database/GlobalRecordsets.h"

#include <QCoreApplication>

#include <csignal>

// One save of the window's editors, as its screen makes it, on the
// installation named on the command line; then the process is killed as a
// power cut would end it, with the installation still open. The program
// folder and profile come from WARDIX_HOME and WARDIX_PROFILE.
//
//   save_then_kill_child <installation file> <save>
//
// Saves: delete-cardholder (Chloe Lindqvist), assign-card (10005 to Ada
// Ramirez), time-zone (zone 2 no longer applies on Sundays, applied in the
// settings editor), relay-time (relay A of A2 held 9 seconds, applied in
// node setup), unflagged (Dev Patel deleted, killed before the flag is
// marked).
namespace {

std::int32_t UserIdOf(const QString& firstName)
{
    g_setUsers.Requery();
    return g_setUsers.FindFirst(QStringLiteral("FirstName = '%1'").arg(firstName)) ? g_setUsers.m_UserID : 0;
}

bool DeleteCardholder(const QString& firstName, bool mark)
{
    if (!CardholderStore::ReleaseCardholder(UserIdOf(firstName)))
        return false;
    if (mark)
        MarkDataToProgram();
    return true;
}

bool ChangeTimeZone(CWFDoc& doc)
{
    constexpr int kZone = 2;
    constexpr int kSundayBit = 0;
    doc.TimeZoneDayBit(kZone, kSundayBit, 0, doc.TimeZoneDayBit(kZone, kSundayBit, 1, 0) ? 0 : 1);
    return doc.ExchangeGlobalSettings(false, false);
}

bool ChangeRelayTime(CWFDoc& doc)
{
    constexpr std::uint16_t kSeconds = 9;
    if (!g_setVestrels.FindByAddress(1, 2) || !doc.LoadControllerSettings(g_setVestrels.m_VestrelID))
        return false;
    CVLControllerMemory& image = doc.m_controllerMemory;
    std::uint16_t seconds = kSeconds;
    if (!image.ExchangeRelayActivationTime(0, seconds, 0) || image.ExchangeSettingsChanged(0) == 0 || !image.SaveFile())
        return false;
    MarkDataToProgram();
    return true;
}

bool Save(CWFDoc& doc, const QString& save)
{
    if (save == QLatin1String("delete-cardholder"))
        return DeleteCardholder(QStringLiteral("Chloe"), true);
    if (save == QLatin1String("unflagged"))
        return DeleteCardholder(QStringLiteral("Dev"), false);
    if (save == QLatin1String("assign-card"))
        return CredentialAssignment::Assign(CredentialKind::Card, UserIdOf(QStringLiteral("Ada")), 1,
                                            QStringLiteral("10005"))
            == CredentialAssignment::AssignResult::Assigned;
    if (save == QLatin1String("time-zone"))
        return ChangeTimeZone(doc);
    if (save == QLatin1String("relay-time"))
        return ChangeRelayTime(doc);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3)
        return 2;
    CWFDoc doc;
    if (!doc.OnOpenDocument(arguments[1]))
        return 2;
    SetInstallationDoc(&doc);
    if (!Save(doc, arguments[2]))
        return 3;
    std::raise(SIGKILL);
    return 4;
}
