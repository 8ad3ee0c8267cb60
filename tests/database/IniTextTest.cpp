/*
 * Round-trips text outside Latin-1 through each kind of ini file the program keeps, and checks
 * that files written one byte per letter are still read. The fixture pairs each file kind with a
 * member that stores a value by the program's own path and returns what reads back, or a bracketed
 * marker naming the step that gave up. Those steps are installation load and rename, backup and
 * restore, operator store and login, and a plain operator file converted on load. The first test
 * bumps m_round before every call, so Round gives each call folder names no earlier call used. The
 * second test writes Latin-1 bytes directly, then checks that one PrivateProfile write rewrites
 * the whole file as UTF-8.
 */
#include "database/CInstallation.h"
#include "database/CInstallationBackup.h"
#include "database/COperatorStore.h"
#include "database/OperatorFileCipher.h"
#include "database/OperatorLogin.h"
#include "platform/Archive.h"
#include "platform/DurableFiles.h"
#include "platform/PrivateProfile.h"
#include "tests/database/InstallationListFixture.h"
#include "tests/support/MessageBoxScript.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

// Every ini file the program keeps, written by its own writer and read back
// by its own reader.
class IniText : public InstallationListFixture
{
public:
    // One row of the table the first test walks; name only goes into the failure trace.
    struct FileKind
    {
        const char* name;
        // Stores the text where the kind keeps it and gives what reads back.
        std::function<QString(IniText&, const QString&)> roundTrip;
    };

    // Each round in folders of its own.
    QString Round(const QString& name) const { return name + QString::number(m_round); }

    // The name is written through a CInstallation opened on the path, then read through a fresh
    // one built from slot 1, the slot ListInstallation filled. It therefore travels through the
    // profile list as well as the .wfi file. The markers never equal a tested text, so a failed
    // step shows as a mismatch naming that step.
    QString InstallationNameRoundTrip(const QString& name)
    {
        const QString path = ListInstallation(1, Round(QStringLiteral("Sites/One")), QStringLiteral("One"));
        CInstallation installation(path);
        if (!installation.Load() || !installation.SetName(name))
            return QStringLiteral("<not written>");
        CInstallation reread(1);
        return reread.Load() ? reread.GetName() : QStringLiteral("<not read>");
    }

    // The folder a restore brings the installation back to.
    QString BackupFolderRoundTrip(const QString& folder)
    {
        // Set before ListInstallation, because MakeInstallation reads the flag while it lays out
        // the folder.
        m_everyDatabase = true;
        // The text under test becomes the installation's folder name, so it has to survive the
        // backup log that records where each installation lived.
        const QString path = ListInstallation(1, Round(QStringLiteral("Sites")) + QLatin1Char('/') + folder,
                                              QStringLiteral("One"));
        const QString store = m_env.Path(Round(QStringLiteral("Store")));
        {
            // The inner scope ends the backup object and its message box script before the folder
            // is removed and a second script is made.
            MessageBoxScript boxes;
            CInstallationBackup backup;
            backup.SetPaths(store, QStringLiteral("B"));
            if (!backup.RunBackup())
                return QStringLiteral("<no backup>");
        }
        // Removing this round's Sites folder means the file exists again only if the restore
        // recreated it, which the QFileInfo::exists check below proves.
        QDir(m_env.Path(Round(QStringLiteral("Sites")))).removeRecursively();
        MessageBoxScript boxes;
        CInstallationBackup backup;
        backup.SetLogPath(store + QStringLiteral("/B/B.wfb"));
        if (!backup.Restore(true) || !QFileInfo::exists(path))
            return QStringLiteral("<not restored>");
        // The restored file's parent folder name, which is the text under test. For example,
        // Sites3/Café/One.wfi gives "Café".
        return QFileInfo(QFileInfo(path).path()).fileName();
    }

    // The password an operator logs in with after it was stored.
    static QString OperatorPasswordRoundTrip(const QString& password)
    {
        // The password is stored, then checked through CheckLogin with the same text. What the
        // logged-in store reads back is returned, so a mangled stored password shows either as
        // "<refused>" or as different text.
        COperatorStore store;
        const int slot = store.AddOperator(QStringLiteral("Anna"));
        store.SetPassword(password);
        store.SetAdministrator(1);
        COperatorStore loggedIn;
        int administrator = 0;
        if (OperatorLogin::CheckLogin(slot, password, loggedIn, administrator) != OperatorLogin::Result::Accepted)
            return QStringLiteral("<refused>");
        return loggedIn.GetPassword();
    }

    // A plain operator file as a text editor saves it, converted on first load.
    static QString PlainOperatorNameRoundTrip(const QString& name)
    {
        // The operator file's folder may not exist yet in the test environment, and WriteWholeFile
        // is given only the file path.
        QDir().mkpath(QFileInfo(COperatorStore::GetFilePath()).path());
        // The name goes in as UTF-8 bytes with CRLF line ends, in the plain form. The first
        // LoadOperator reads that form and converts the file.
        WriteWholeFile(COperatorStore::GetFilePath(),
                            "[Operator 0]\r\nName=" + name.toUtf8() + "\r\nPassword=pw\r\nAdministrator=1\r\n");
        COperatorStore store;
        if (!store.LoadOperator(0))
            return QStringLiteral("<not loaded>");
        COperatorStore again; // now from the scrambled file
        return again.LoadOperator(0) ? again.GetName() : QStringLiteral("<not reloaded>");
    }

    // Starts at 0 and is incremented before each round, so the first round's folders end in 1.
    int m_round = 0;
};

} // namespace

TEST_F(IniText, TextOutsideLatin1SurvivesEveryIniFile)
{
    // Four kinds and three texts give twelve rounds, each traced by kind name and text.
    const FileKind kinds[] = {
        {"installation file", [](IniText& t, const QString& s) { return t.InstallationNameRoundTrip(s); }},
        {"backup log", [](IniText& t, const QString& s) { return t.BackupFolderRoundTrip(s); }},
        {"scrambled operator file", [](IniText&, const QString& s) { return OperatorPasswordRoundTrip(s); }},
        {"plain operator file", [](IniText&, const QString& s) { return PlainOperatorNameRoundTrip(s); }},
    };
    // Cyrillic letters and the euro sign lie outside Latin-1. The é lies inside it but takes two
    // bytes in UTF-8, so a reader mixing the two encodings fails on it too.
    const QString texts[] = {QStringLiteral("Склад Север"), QStringLiteral("pa€ss"), QStringLiteral("Café")};
    for (const FileKind& kind : kinds) {
        for (const QString& text : texts) {
            SCOPED_TRACE(std::string(kind.name) + " " + text.toStdString());
            ++m_round;
            // The comparison is done on std::string so a failure prints both texts readably.
            EXPECT_EQ(kind.roundTrip(*this, text).toStdString(), text.toStdString());
        }
    }
}

TEST_F(IniText, FilesOfOlderCopiesAreReadAsLatin1)
{
    // "Café" and "Jürgen" one byte per letter, as older copies wrote them.
    const QString path = m_env.Path(QStringLiteral("Old/Old.wfi"));
    // A lone \xe9 is not valid UTF-8, so reading it back as é shows the file was taken as Latin-1.
    WriteFile(path, "[Installation Settings]\r\nInstallation Name=Caf\xe9\r\n[Version]\r\nInstallation Version=2.00\r\n");
    CInstallation installation(path);
    ASSERT_TRUE(installation.Load());
    EXPECT_EQ(installation.GetName(), QStringLiteral("Café"));

    QDir().mkpath(QFileInfo(COperatorStore::GetFilePath()).path());
    // The scrambled form here holds Latin-1 bytes, so the login must match the typed "grüß"
    // against the bytes \xfc\xdf.
    WriteWholeFile(COperatorStore::GetFilePath(),
                        ScrambleOperatorBytes("[Operator 0]\r\nName=J\xfcrgen\r\nPassword=gr\xfc\xdf\r\nAdministrator=1\r\n"));
    COperatorStore loggedIn;
    int administrator = 0;
    EXPECT_EQ(OperatorLogin::CheckLogin(0, QStringLiteral("grüß"), loggedIn, administrator),
              OperatorLogin::Result::Accepted);
    EXPECT_EQ(loggedIn.GetName(), QStringLiteral("Jürgen"));

    // A value written into an older file turns the whole file into UTF-8.
    ASSERT_TRUE(PrivateProfile::WriteString(QStringLiteral("Installation Settings"), QStringLiteral("Note"),
                                            QStringLiteral("€"), path));
    // After the write, é is stored as \xc3\xa9, the new Note key follows the last key of its own
    // section ahead of [Version], and € is \xe2\x82\xac.
    EXPECT_EQ(ReadFile(path), QByteArray("[Installation Settings]\r\nInstallation Name=Caf\xc3\xa9\r\nNote=\xe2\x82\xac\r\n"
                                         "[Version]\r\nInstallation Version=2.00\r\n"));
}
