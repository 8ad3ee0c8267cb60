/*
 * Drives the installation list dialog in both of its modes, plus the new-installation and startup
 * dialogs, with MessageBoxScript recording each box and answering it with the button it was given.
 * Installations are laid on disk and entered in the profile through InstallationListFixture before
 * a dialog is built, so the dialog lists them when it opens. The restore test fixes the clock
 * through InstalledClock, so the backup's listed time and the wording of its confirmation are
 * known. It then checks that answering No leaves the databases and settings as they are, and that
 * Yes brings back the bytes Cards.mdb held at backup time.
 */
#include "app/CInstallationsDlg.h"
#include "app/CNewInstallationDlg.h"
#include "app/CStartupDlg.h"
#include "database/CInstallationBackup.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "tests/database/InstallationListFixture.h"
#include "tests/support/MessageBoxScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

using InstallationDialogs = InstallationListFixture;

namespace {

// Types as the operator would, so the edit reports each change.
void TypeInto(QWidget* edit, const QString& text)
{
    // Each character goes in a KeyPress whose key code is 0, with the character only in the event
    // text. The line edit therefore inserts it as typed input, unlike setText.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// The clock of a test, given back when it ends.
class InstalledClock
{
public:
    explicit InstalledClock(Clock* clock) { Clock::Install(clock); }
    ~InstalledClock() { Clock::Install(nullptr); }
    // Copying is deleted so that no copy's destructor can uninstall the clock while the original
    // is still in use.
    InstalledClock(const InstalledClock&) = delete;
    InstalledClock& operator=(const InstalledClock&) = delete;
};

} // namespace

TEST_F(InstallationDialogs, InstallationsDialogOpensTheChosenInstallation)
{
    // Slot order is the reverse of name order, so picking row 0 below tests the dialog's sorting,
    // not the order of the profile slots.
    ListInstallation(1, QStringLiteral("B"), QStringLiteral("Beta"));
    const QString alpha = ListInstallation(2, QStringLiteral("A"), QStringLiteral("Alpha"));
    CInstallationsDlg dialog(InstallationsList::kInstallationsMode);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Installations"));
    ASSERT_EQ(dialog.List()->count(), 2);
    {
        // With no row selected, accept shows exactly the request to select and nothing else.
        MessageBoxScript script;
        dialog.accept();
        EXPECT_EQ(script.Texts(), QStringList{QStringLiteral("Please select the installation to open.")});
    }
    dialog.List()->item(0)->setSelected(true); // sorted: Alpha first
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // GetPath returns the .wfi path ListInstallation made for slot 2.
    EXPECT_EQ(dialog.GetPath(), alpha);
}

TEST_F(InstallationDialogs, InstallationsDialogRenamesAndForgetsRows)
{
    const QString path = ListInstallation(1, QStringLiteral("A"), QStringLiteral("Alpha"));
    CInstallationsDlg dialog(InstallationsList::kInstallationsMode);
    // Editing the item's text renames the row. The profile still maps slot 1 to the same path, and
    // slot 2 stays empty, so a rename adds no entry.
    dialog.List()->item(0)->setText(QStringLiteral("Renamed"));
    ASSERT_EQ(dialog.List()->count(), 1);
    EXPECT_EQ(dialog.List()->item(0)->text(), QStringLiteral("Renamed"));
    EXPECT_EQ(ProfileEntry(1), path);
    EXPECT_TRUE(ProfileEntry(2).isEmpty());

    dialog.List()->item(0)->setSelected(true);
    // IDYES answers the delete confirmation. Afterwards both the row and the profile entry of slot
    // 1 are gone.
    MessageBoxScript script{IDYES};
    dialog.OnDelete();
    EXPECT_EQ(dialog.List()->count(), 0);
    EXPECT_TRUE(ProfileEntry(1).isEmpty());
}

// One click must not lose every change since the backup without a word.
TEST_F(InstallationDialogs, ARestoreAsksFirstAndNoChangesNothing)
{
    m_everyDatabase = true;
    // The fixed time is what the backup records; the list text and the confirmation below both
    // show it.
    FixedClock clock{QDateTime(QDate(2026, 3, 7), QTime(14, 5), QTimeZone::utc())};
    const InstalledClock installed(&clock);
    const QString north = ListInstallation(1, QStringLiteral("home/Installations/N"), QStringLiteral("North"));
    ListInstallation(2, QStringLiteral("home/Installations/S"), QStringLiteral("South"));
    {
        MessageBoxScript script;
        CInstallationBackup backup;
        backup.SetPaths(m_env.Path(QStringLiteral("Store")), QStringLiteral("Before the move"));
        ASSERT_TRUE(backup.RunBackup());
    }
    // The path is derived from North's .wfi folder, where MakeInstallation wrote "cards of North"
    // before the backup was taken.
    const QString cards = QFileInfo(north).path() + QStringLiteral("/Database/Cards.mdb");
    // Both changes made after the backup must survive the No answer. On Yes, the database change
    // is undone.
    WriteDatabase(cards, "cards issued since");
    Profile::WriteString(QStringLiteral("Options"), QStringLiteral("Since"), QStringLiteral("kept"));

    CInstallationsDlg dialog(InstallationsList::kBackupsMode);
    ASSERT_EQ(dialog.List()->count(), 1);
    // The row shows the backup's name, a newline, then the time in 12-hour form, so 14:05 reads
    // 02:05 PM.
    EXPECT_EQ(dialog.List()->item(0)->text(), QStringLiteral("Before the move\nMarch 07, 2026 02:05 PM"));
    dialog.List()->item(0)->setSelected(true);
    {
        MessageBoxScript script{IDNO};
        dialog.accept();
        ASSERT_EQ(script.Shown().size(), 1);
        EXPECT_EQ(script.Shown()[0].text,
                  QStringLiteral("Restoring the backup \"Before the move\" of March 07, 2026 02:05 PM replaces the "
                                 "installations \"North\", \"South\" and the program's settings with what they were "
                                 "then. Every change made since that backup is lost.\n\n"
                                 "Do you want to restore this backup?"));
        EXPECT_EQ(script.Shown()[0].buttons, MbButtons::YesNo);
        // Yes/No with the second button as default, so pressing Enter declines the restore.
        EXPECT_EQ(script.Shown()[0].defaultButton, MbDefault::Second);
    }
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "the list stays open for another choice";
    EXPECT_EQ(DatabaseHolds(cards), QByteArray("cards issued since"));
    EXPECT_EQ(Profile::GetString(QStringLiteral("Options"), QStringLiteral("Since")), QStringLiteral("kept"));

    // Yes still shows only the one confirmation, then the restore puts back the bytes Cards.mdb
    // held at backup time.
    MessageBoxScript script{IDYES};
    dialog.accept();
    EXPECT_EQ(script.Shown().size(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(DatabaseHolds(cards), QByteArray("cards of North"));
}

TEST_F(InstallationDialogs, InstallationsDialogCancelsWithoutAnyValidInstallation)
{
    // The fixture lists no installation, so accept has nothing to open and the dialog ends
    // rejected.
    CInstallationsDlg dialog(InstallationsList::kInstallationsMode);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(InstallationDialogs, NewInstallationNameRefusesForbiddenAndTakenNames)
{
    // An existing folder of that name is what makes "Taken" refused below.
    QDir().mkpath(m_env.Path(QStringLiteral("Installations/Taken")));
    CNewInstallationDlg dialog(m_env.Path(QStringLiteral("Installations")));
    dialog.NameEdit()->setText(QStringLiteral("Nor"));
    {
        MessageBoxScript script;
        // end(false) moves the cursor to the end without selecting, so the typed characters append
        // to "Nor".
        dialog.NameEdit()->end(false);
        // The colon is refused with a single box and is not inserted, which leaves the name
        // "North".
        TypeInto(dialog.NameEdit(), QStringLiteral("th:"));
        ASSERT_EQ(script.Shown().size(), 1);
        EXPECT_TRUE(script.Shown()[0].text.startsWith(QStringLiteral("A filename cannot contain")));
    }
    EXPECT_EQ(dialog.GetName(), QStringLiteral("North"));

    struct Case
    {
        const char* name;
        bool accepted;
    };
    // An empty name, "..", and a name whose folder exists are each refused with a box; "North" is
    // accepted with none.
    for (const Case& c : {Case{"", false}, Case{"..", false}, Case{"Taken", false}, Case{"North", true}}) {
        SCOPED_TRACE(c.name);
        // The result is reset before each case, so an accept in an earlier case cannot make a
        // refused one look accepted.
        dialog.setResult(QDialog::Rejected);
        dialog.NameEdit()->setText(QLatin1String(c.name));
        MessageBoxScript script;
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(script.Shown().isEmpty(), c.accepted);
    }
}

TEST(StartupDialog, OnlyOkClosesItAndReportsTheCheck)
{
    CStartupDlg dialog;
    dialog.show();
    dialog.DontShowCheck()->setChecked(true);
    // reject() is what Escape triggers, and it leaves the dialog open. Only accept closes it, and
    // DontShowAgain then reports the checked box as 1.
    dialog.reject(); // Escape
    EXPECT_TRUE(dialog.isVisible());
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.DontShowAgain(), 1);
}
