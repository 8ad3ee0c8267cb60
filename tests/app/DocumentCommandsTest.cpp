/*
 * Tests CWFDoc's commands and the program around them: the setup sheet's pages and Apply, Save As
 * and new installations, backup and restore run from the window and as scheduled tasks, and the
 * report page table. DocumentFixture supplies the test home and MakeInstallation. The
 * DocumentCommands fixture adds a document and registers and opens installations in it. Its
 * TearDown clears the installation pointer, task mode, task results and backup step, which these
 * commands leave in shared globals. Modal dialogs are driven by zero-delay timers that accept or
 * reject the active modal widget once the command's event loop runs, and MessageBoxScript records
 * every box and gives scripted answers.
 */
#include "DocumentFixture.h"

#include "app/AppObjects.h"
#include "app/CColumnWidths.h"
#include "app/CMainFrame.h"
#include "app/CWFApp.h"
#include "app/CWFSetupSheet.h"
#include "app/ReportPages.h"
#include "app/RunState.h"
#include "app/ShellHooks.h"
#include "app/TaskSchedulerLog.h"
#include "app/TaskState.h"
#include "app/CTabWfAcountHolderFields.h"
#include "app/CTabWfPrint.h"
#include "common/RecordsetWalk.h"
#include "common/CommandIds.h"
#include "database/CInstallation.h"
#include "database/CInstallationBackup.h"
#include "database/COperatorStore.h"
#include "database/CSetVLNetworks.h"
#include "database/CSetVestrels.h"
#include "database/GlobalRecordsets.h"
#include "platform/Archive.h"
#include "platform/DurableFiles.h"
#include "platform/PrivateProfile.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "linkforms/CCommControlForm.h"
#include "linkforms/LinkViews.h"
#include "tests/app/PlainOperator.h"
#include "tests/support/NextDialogChoice.h"
#include "tests/support/StandInViews.h"
#include "tests/support/UnreadableFile.h"
#include "tests/support/ZeroedTableRows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <map>

namespace {

// The refusal each link command shows when no connection is open.
const QString kNotConnected = QStringLiteral("Must be connected to the network to execute this command.");
// The section of an installation file that holds its name, labels and data-to-program flag.
const QString kSettings = QStringLiteral("Installation Settings");

class DocumentCommands : public DocumentFixture
{
protected:
    // Scheduled-mode tests set these globals. Resetting them keeps a later test from starting
    // inside a task run, and from holding a pointer to this fixture's document.
    void TearDown() override
    {
        SetInstallationDoc(nullptr);
        SetTaskMode(TaskMode::None);
        ResetTaskResults();
        TaskStepBackup = kStepNotStarted;
    }

    QString InstallationsFolder() const { return m_env.Path("home/Installations"); }
    QString BackupsFolder() const { return m_env.Path("home/Backups"); }

    // An installation the list knows, open in doc.
    void OpenRegistered(const QString& name)
    {
        const QString file = MakeInstallation(name);
        // Registering puts the installation in the Installations list, which the backup needs.
        // SetInstallationDoc lets app-wide code reach this document.
        CInstallation entry(file);
        ASSERT_TRUE(entry.Register());
        ASSERT_TRUE(doc.OnOpenDocument(file));
        SetInstallationDoc(&doc);
    }

    CWFDoc doc;
};

// The day's backup set name, with a two-digit month, day and year. It is used both as the folder
// name and as the .wfb file name.
QString TodaysBackup()
{
    return QStringLiteral("Backup %1").arg(QDate::currentDate().toString(QStringLiteral("MM-dd-yy")));
}

} // namespace

// Only one trailing colon goes: 'Badge::' keeps one, a lone ':' becomes empty, and an inner colon
// stays.
TEST(CustomFieldLabels, OneTrailingColonIsDropped)
{
    const struct {
        const char* entered;
        const char* stored;
    } cases[] = {{"Badge:", "Badge"}, {"Badge::", "Badge:"}, {"Badge", "Badge"}, {":", ""}, {"", ""}, {"a: b", "a: b"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entered);
        EXPECT_EQ(CWFDoc::StripLabelColon(QString::fromLatin1(c.entered)), QString::fromLatin1(c.stored));
    }
}

// ApplyUserTypeLabels returns false and stores nothing when no label differs. Once any label
// differs, every label is stored stripped, so the unchanged 'Dept:' also loses its colon.
TEST(CustomFieldLabels, UnchangedLabelsAreLeftAsTheyAre)
{
    CWFDoc doc;
    doc.m_userTypeLabels = {"Dept:", "Car", "Phone", "Room"};
    EXPECT_FALSE(doc.ApplyUserTypeLabels({"Dept:", "Car", "Phone", "Room"}));
    EXPECT_EQ(doc.m_userTypeLabels[0], "Dept:");
    EXPECT_TRUE(doc.ApplyUserTypeLabels({"Dept:", "Car:", "Phone", "Room::"}));
    const std::array<QString, CWFDoc::kUserTypeLabels> stored{"Dept", "Car", "Phone", "Room:"};
    EXPECT_EQ(doc.m_userTypeLabels, stored);
}

// The sheet built for operator slot 0 shows all six pages in this order.
TEST_F(DocumentCommands, SetupSheetForAnAdministratorHasEveryPageInOrder)
{
    CColumnWidths settings;
    CWFSetupSheet sheet(doc, settings, 0);
    EXPECT_EQ(sheet.windowTitle(), "Wardix Setup");
    QStringList titles;
    for (int i = 0; i < sheet.Pages()->count(); ++i)
        titles << sheet.Pages()->tabText(i);
    EXPECT_EQ(titles, QStringList({"Operators", "Dialing", "Database", "Account Holder Fields", "Printer", "Advanced"}));
}

// An Apply with no page touched must keep the font, modem and labels the sheet was given.
TEST_F(DocumentCommands, SetupSheetOkStoresFontLabelsAndLineAndUnopenedPagesKeepTheirValues)
{
    CColumnWidths settings;
    settings.m_printerFont = QStringLiteral("Times New Roman");
    settings.m_selectedModem = 3;
    doc.m_userTypeLabels = {"Dept", "Car", "Phone", "Room"};
    {
        CWFSetupSheet sheet(doc, settings, 0);
        sheet.Apply();
    }
    EXPECT_EQ(settings.m_printerFont, "Times New Roman");
    EXPECT_EQ(settings.m_selectedModem, 3);
    EXPECT_EQ(doc.m_userTypeLabels[0], "Dept");

    // Choosing Courier stores its font name, and a label entered with a colon is stored without
    // it. Untouched labels keep their text.
    CWFSetupSheet sheet(doc, settings, 0);
    sheet.PrintPage()->CourierButton()->setChecked(true);
    sheet.LabelsPage()->LabelEdit(1)->setText(QStringLiteral("Vehicle:"));
    sheet.Apply();
    EXPECT_EQ(settings.m_printerFont, "Courier New");
    EXPECT_EQ(doc.m_userTypeLabels[1], "Vehicle");
    EXPECT_EQ(doc.m_userTypeLabels[3], "Room");
}

// Net 2 and node 7 give VLDownload27 under the installation's Vestrels folder.
TEST_F(DocumentCommands, DownloadFolderLiesInTheVestrelsFolder)
{
    doc.m_strInstallationFolder = QStringLiteral("/site");
    EXPECT_EQ(doc.GetDownloadFolder(2, 7), "/site/Vestrels/VLDownload27/");
}

// Neither command reaches the link; each shows the same refusal.
TEST_F(DocumentCommands, LinkCommandsRefuseWithoutAConnection)
{
    MessageBoxScript boxes;
    doc.OnPriorityAccess();
    doc.ClearLastViolation(0, 0);
    EXPECT_EQ(boxes.Texts(), QStringList({kNotConnected, kNotConnected}));
}

// The copy's file is named after its new folder, holds the new installation name and becomes the
// open document, while Alpha's file stays where it was.
TEST_F(DocumentCommands, SaveAsOpensANamedCopyAndKeepsTheFirst)
{
    OpenRegistered("Alpha");
    doc.m_userTypeLabels[0] = QStringLiteral("Badge");
    ASSERT_TRUE(doc.SaveAsCopy(QStringLiteral("Beta"), InstallationsFolder()));
    const QString copy = InstallationsFolder() + "/Beta/Beta.wfi";
    EXPECT_EQ(doc.GetPathName(), copy);
    EXPECT_FALSE(QFileInfo::exists(InstallationsFolder() + "/Beta/Alpha.wfi"));
    EXPECT_EQ(PrivateProfile::GetString(kSettings, "Installation Name", "", copy), "Beta");
    // The first was saved before the copy, so the copy carries what was open.
    EXPECT_EQ(PrivateProfile::GetString(kSettings, "UserTypeLabel1", "", copy), "Badge");
    EXPECT_TRUE(QFileInfo::exists(InstallationsFolder() + "/Alpha/Alpha.wfi"));
    EXPECT_EQ(PrivateProfile::GetString(kSettings, "UserTypeLabel1", "", InstallationsFolder() + "/Alpha/Alpha.wfi"),
              "Badge");
}

// An empty name, the parent folder, a path with a separator, and the name of an existing
// installation are each refused. Each gets exactly one message, and the open path is unchanged.
TEST_F(DocumentCommands, SaveAsRefusesNamesThatCannotBecomeAFreeFolder)
{
    OpenRegistered("Alpha");
    const QString open = doc.GetPathName();
    for (const char* name : {"", "..", "a/b", "Alpha"}) {
        SCOPED_TRACE(name);
        MessageBoxScript boxes;
        EXPECT_FALSE(doc.SaveAsCopy(QString::fromLatin1(name), InstallationsFolder()));
        EXPECT_EQ(boxes.Shown().size(), 1);
        EXPECT_EQ(doc.GetPathName(), open);
    }
}

// With no installation registered, the window's backup only explains how to get one, with an
// exclamation icon.
TEST_F(DocumentCommands, BackupWithoutListedInstallationsSaysHowToGetOne)
{
    MessageBoxScript boxes;
    doc.OnFileBackup();
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown()[0].text, "The Backup feature requires that installation icons exist in the Installations "
                                      "window.\n\nGo to File -> Open, then browse to the installation you want to "
                                      "backup.");
    EXPECT_EQ(boxes.Shown()[0].icon, MbIcon::Exclamation);

    // The scheduled task never waits for anyone: it fails silently into its log.
    MessageBoxScript silent;
    SetTaskMode(TaskMode::Backup);
    doc.OnFileBackup();
    EXPECT_TRUE(silent.Texts().isEmpty());
    EXPECT_EQ(TaskBackupResult, 0);
}

// The step message as a scheduled backup sends it. It marks the step done, records result 1, and
// writes the set with its .wfb and RegistyBackup.reg, all without a box.
TEST_F(DocumentCommands, ScheduledBackupStepBacksUpTheOpenInstallation)
{
    OpenRegistered("Alpha");
    SetTaskMode(TaskMode::Backup);
    CCommControlForm form;
    MessageBoxScript boxes;
    SendAppMessage(&form, Msg::TaskStepBackup, kBackupFromTask);
    EXPECT_EQ(TaskStepBackup, kStepDone);
    EXPECT_EQ(TaskBackupResult, 1);
    const QString set = BackupsFolder() + "/" + TodaysBackup();
    EXPECT_TRUE(QFileInfo::exists(set + "/" + TodaysBackup() + ".wfb"));
    EXPECT_TRUE(QFileInfo::exists(set + "/RegistyBackup.reg"));
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
    // The installation was reopened after its files were copied.
    EXPECT_TRUE(doc.m_bInstallationOpen);
    EXPECT_TRUE(doc.m_netCommandsSet.IsOpen());
}

// The window's Backup of an installation opened by its file that the list
// does not name: the set would lack the very installation open, so it is not
// made, and the operator is told which one and how to list it; opened from
// the list, or through a link to a listed one, the same backup is made.
TEST_F(DocumentCommands, WindowBackupWithoutTheOpenInstallationIsNotMadeAndSaysSo)
{
    OpenRegistered("Alpha");
    doc.OnCloseDocument();
    const QString unlisted = MakeInstallation("Copied In");
    // A symbolic link to the listed folder opens Alpha by another path, which the backup must
    // still find listed.
    ASSERT_TRUE(QFile::link(InstallationsFolder() + "/Alpha", m_env.Path("Linked Alpha")));
    const struct
    {
        QString open;
        bool made;
    } cases[] = {{unlisted, false},
                 {InstallationsFolder() + "/Alpha/Alpha.wfi", true},
                 {m_env.Path("Linked Alpha/Alpha.wfi"), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open.toStdString());
        // Each case starts with no backups, so the .wfb check sees only its own set.
        QDir(BackupsFolder()).removeRecursively();
        ASSERT_TRUE(doc.OnOpenDocument(c.open));
        MessageBoxScript boxes;
        // Start Backup with the dialog's own name and folder; a dialog kept
        // open by a failed backup is then cancelled.
        QTimer::singleShot(0, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            QMetaObject::invokeMethod(dialog, "accept");
            if (dialog->isVisible())
                QMetaObject::invokeMethod(dialog, "reject");
        });
        doc.OnFileBackup();
        const QString set = BackupsFolder() + "/" + TodaysBackup();
        // The set exists exactly when the case says it is made. The messages must match: the
        // unlisted note only when it is not made, the success only when it is.
        EXPECT_EQ(QFileInfo::exists(set + "/" + TodaysBackup() + ".wfb"), c.made);
        const QString told = boxes.Texts().join('|');
        EXPECT_EQ(told.contains("The open installation '" + doc.InstallationName() + "' (" + c.open
                                + ") is not in the Installations window"),
                  !c.made)
            << told.toStdString();
        EXPECT_EQ(told.contains("Backup completed successfully"), c.made) << told.toStdString();
        doc.OnCloseDocument();
    }
}

TEST_F(DocumentCommands, ProgramRunWithTheBackupSwitchWritesTheBackupAndItsLogThenEnds)
{
    const QString file = MakeInstallation("Alpha");
    ASSERT_TRUE(CInstallation(file).Register());
    // The registered installation is put first in the recent file list, and the first-launch
    // setting is zeroed, before the app starts with the backup switch.
    Profile::WriteInt("Setup", "First launch of Wardix", 0);
    Profile::WriteString("Recent File List", "File1", file);
    MessageBoxScript boxes;
    RegisterLinkViews();
    {
        CWFApp app;
        RegisterStandInViews();
        ASSERT_TRUE(app.InitInstance({"\\B"}));
        // The run ends by hiding the main frame. Idle passes and posted events are pumped at most
        // 100 times to reach that point.
        for (int i = 0; i < 100 && app.MainFrame()->isVisible(); ++i) {
            app.OnIdle();
            QCoreApplication::sendPostedEvents();
        }
        EXPECT_FALSE(app.MainFrame()->isVisible());
        app.ExitInstance();
    }
    EXPECT_TRUE(QFileInfo::exists(BackupsFolder() + "/" + TodaysBackup() + "/" + TodaysBackup() + ".wfb"));
    QFile log(TaskSchedulerLog::FilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The run leaves the day's set and the pass line, with CRLF line ends, in the scheduler log.
    EXPECT_TRUE(QString::fromLatin1(log.readAll()).contains("\r\nAuto-backup passed.\r\n"));
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

// An update run that reaches no panel still writes Bindings.log under the program folder, with the
// ' tree:' and 'Elements: ' lines.
TEST(ScheduledUpdate, FirstRunOnAFreshHomeWritesTheBindingLog)
{
    TestEnvironment env;
    MessageBoxScript boxes;
    RegisterLinkViews();
    // No panel answers here: network A's port does not exist.
    Profile::WriteString("Ports", "COM1", env.Path("no-port"));
    {
        CWFApp app;
        RegisterStandInViews();
        ASSERT_TRUE(app.InitInstance({"\\A"}));
        // Up to 200 passes are allowed for the update run to hide its frame.
        for (int i = 0; i < 200 && app.MainFrame()->isVisible(); ++i) {
            app.OnIdle();
            QCoreApplication::sendPostedEvents();
        }
        EXPECT_FALSE(app.MainFrame()->isVisible());
        app.ExitInstance();
    }
    QFile log(QDir(env.ProgramFolderPath()).filePath(QStringLiteral("HTML/Bindings.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral(" tree:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Elements: "))) << text.toStdString();
}

namespace {

// The program started on its demo installation, with the document's commands
// handled and an operator of chosen rights to log in.
class StartedProgram : public ::testing::Test
{
protected:
    // Backup and Restore get empty handlers, so their enabled state can be checked without running
    // either command.
    void SetUp() override
    {
        RegisterStandInViews();
        ASSERT_TRUE(app.InitInstance({}));
        for (unsigned id : {CommandId::Backup, CommandId::Restore})
            Hooks().commands[id] = [] {};
    }
    void TearDown() override
    {
        app.ExitInstance();
        Hooks() = ShellHooks{};
    }

    TestEnvironment env;
    MessageBoxScript boxes;
    CWFApp app;
};

} // namespace

// Of privileges 2, 0 and 4, only 2 enables Backup and Restore. The frame's command state is
// refreshed after each log in.
TEST_F(StartedProgram, BackupAndRestoreNeedTheBackupRight)
{
    const struct {
        int privilege;
        bool enabled;
    } cases[] = {{2, true}, {0, false}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.privilege);
        LogInPlainOperator(app, c.privilege);
        app.MainFrame()->UpdateCommandUI();
        EXPECT_EQ(app.MainFrame()->Action(CommandId::Backup)->isEnabled(), c.enabled);
        EXPECT_EQ(app.MainFrame()->Action(CommandId::Restore)->isEnabled(), c.enabled);
    }
}

// Privilege 4 sees four pages, without Operators and Advanced.
TEST_F(StartedProgram, SetupSheetLeavesOperatorsAndAdvancedToAdministrators)
{
    LogInPlainOperator(app, 4);
    CWFSetupSheet sheet(*app.Document(), app.Settings(), app.GetOperators().GetSlot());
    QStringList titles;
    for (int i = 0; i < sheet.Pages()->count(); ++i)
        titles << sheet.Pages()->tabText(i);
    EXPECT_EQ(titles, QStringList({"Dialing", "Database", "Account Holder Fields", "Printer"}));
}

// The main frame's icon follows the document's data-to-program flag both ways.
TEST_F(StartedProgram, DataToProgramFlagShowsAndRemovesTheIcon)
{
    app.Document()->SetDataToProgram(1);
    EXPECT_TRUE(app.MainFrame()->HasDataToProgramIcon());
    app.Document()->SetDataToProgram(0);
    EXPECT_FALSE(app.MainFrame()->HasDataToProgramIcon());
    EXPECT_EQ(app.Document()->GetDataToProgram(), 0);
}

// MakeNewInstallation resets the node states set here: link state to answers, timed out cleared,
// queue state unknown.
TEST_F(DocumentCommands, NewInstallationIsANamedCopyOfTheTemplateWithFreshNodeStates)
{
    NodeLinkState[1][2] = 3;
    NodeTimedOut[1][2] = 1;
    NetQueueState[1] = 2;
    const QString file = doc.MakeNewInstallation(QStringLiteral("Gamma"));
    EXPECT_EQ(file, InstallationsFolder() + "/Gamma/Gamma.wfi");
    EXPECT_EQ(PrivateProfile::GetString(kSettings, "Installation Name", "", file), "Gamma");
    // The template file stays in place after the copy.
    EXPECT_TRUE(QFileInfo::exists(TemplateFolder() + "/New installation.wfi"));
    EXPECT_EQ(NodeLinkState[1][2], kNodeStateAnswers);
    EXPECT_EQ(NodeTimedOut[1][2], 0);
    EXPECT_EQ(NetQueueState[1], kNodeStateUnknown);
    ASSERT_TRUE(doc.OnOpenDocument(file));
    EXPECT_EQ(doc.m_strInstallationName, "Gamma");

    MessageBoxScript boxes;
    // A second Gamma finds its folder taken, so it gets an empty path and one message.
    EXPECT_TRUE(doc.MakeNewInstallation(QStringLiteral("Gamma")).isEmpty());
    EXPECT_EQ(boxes.Shown().size(), 1);
}

// Each 'line\n' is five characters, so the 66th line feed sits at index 66*5-1 = 329 and starts
// the next page. 150 lines give starts 0, 329 and 659, with the end at 750. Exactly 66 lines give
// two pages, the second holding just that line feed; no lines give one empty page.
TEST(ReportPagesTable, PagesCloseAfterEverySixtySixthLineAndAtTheEnd)
{
    const struct {
        int lines;
        std::vector<int> lineFeedsStartingPages;
    } cases[] = {{10, {}}, {66, {66}}, {150, {66, 132}}, {0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        const QString text = QString(QStringLiteral("line\n")).repeated(c.lines);
        ReportPages pages;
        pages.ScanPages(text);
        std::vector<int> expected{0};
        for (int lineFeed : c.lineFeedsStartingPages)
            expected.push_back(lineFeed * 5 - 1);
        expected.push_back(static_cast<int>(text.size()));
        EXPECT_EQ(pages.PageStarts(), expected);
        EXPECT_EQ(pages.PageCount(), static_cast<int>(expected.size()) - 1);
    }
}

// In 'ab\ncd\n', position 6, the text's end, closes page 1, while position 0 does not.
TEST(ReportPagesTable, PositionsAndHeadingsAreFoundOnTheirPages)
{
    ReportPages pages;
    pages.ScanPages(QStringLiteral("ab\ncd\n"));
    EXPECT_FALSE(pages.IsPageEnd(1, 0));
    EXPECT_TRUE(pages.IsPageEnd(1, 6));
    EXPECT_EQ(pages.PagePosition(9, 2), 8);
    pages.StartHeading(3);
    pages.EndHeading(3);
    pages.StartHeading(5); // never ended: not a heading
    EXPECT_EQ(pages.HeadingCount(), 1);
    EXPECT_TRUE(pages.IsHeadingStart(1, 3));
    EXPECT_FALSE(pages.IsHeadingStart(1, 5));
    // After both clears, no headings and no pages are left.
    pages.ClearHeadings();
    pages.ClearPages();
    EXPECT_EQ(pages.HeadingCount(), 0);
    EXPECT_EQ(pages.PageCount(), 0);
}

// An accepted dialog writes the set, reports success once, and leaves the installation open again.
TEST_F(DocumentCommands, BackupDialogOkWritesTheSetAndSaysSo)
{
    OpenRegistered("Alpha");
    MessageBoxScript boxes;
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            QMetaObject::invokeMethod(dialog, "accept");
    });
    doc.OnFileBackup();
    EXPECT_EQ(boxes.Texts(), QStringList({"Backup completed successfully"}));
    EXPECT_TRUE(QFileInfo::exists(BackupsFolder() + "/" + TodaysBackup() + "/" + TodaysBackup() + ".wfb"));
    EXPECT_TRUE(doc.m_bInstallationOpen);
}

// A read of the settings failed earlier in the session: the window's backup
// says the settings could not be taken, not that a file of its own could
// not be written, then that it failed, and writes no set.
TEST_F(DocumentCommands, BackupDialogAfterAFailedReadOfTheSettingsSaysSoAndWritesNoSet)
{
    OpenRegistered("Alpha");
    const QString profile = m_env.ProfilePath();
    MessageBoxScript boxes;
    // The settings file is swapped for one whose reads fail, read once so the failure is recorded,
    // then put back. The backup later still sees the recorded failure.
    ASSERT_TRUE(QFile::rename(profile, profile + ".kept"));
    ASSERT_TRUE(MakeUnreadable(profile, Unreadable::FailingRead));
    Profile::GetString("Setup", "Printer Font");
    ASSERT_TRUE(RemoveUnreadable(profile));
    ASSERT_TRUE(QFile::rename(profile + ".kept", profile));
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            QMetaObject::invokeMethod(dialog, "accept");
            // A backup that failed keeps the dialog open.
            QMetaObject::invokeMethod(dialog, "reject");
        }
    });
    doc.OnFileBackup();
    EXPECT_EQ(boxes.Texts(), QStringList({"Error reading the settings file " + profile + ".",
                                          "The program's settings could not be read, so they could not be backed up.",
                                          "Error creating the backup."}));
    EXPECT_FALSE(QFileInfo::exists(BackupsFolder() + "/" + TodaysBackup() + "/" + TodaysBackup() + ".wfb"));
    // No backup is recorded under the first Backups key.
    EXPECT_TRUE(Profile::GetString("Backups", CInstallationBackup::ProfileKey(1)).isEmpty());
    EXPECT_TRUE(doc.m_bInstallationOpen);
}

// The window's backup over the day's set, with a database of the
// installation damaged on disk: the operator is told which file and that
// the earlier backup was kept, the dialog stays open, and the set stays as
// it was to the byte.
TEST_F(DocumentCommands, BackupDialogWithADamagedDatabaseNamesItAndKeepsTheEarlierSet)
{
    OpenRegistered("Alpha");
    const QString set = BackupsFolder() + "/" + TodaysBackup();
    // Maps every file of the set, hidden ones and those in subfolders included, to its bytes, so
    // any change to the set shows.
    const auto setFiles = [&] {
        std::map<QString, QByteArray> files;
        for (QDirIterator it(set, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            files[path] = ReadWholeFile(path).value_or("<unreadable>");
        }
        return files;
    };
    {
        // A first backup makes the day's set, which the failing backup must keep.
        MessageBoxScript boxes;
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                QMetaObject::invokeMethod(dialog, "accept");
        });
        doc.OnFileBackup();
        ASSERT_EQ(boxes.Texts(), QStringList({"Backup completed successfully"}));
    }
    const std::map<QString, QByteArray> before = setFiles();
    const QString groups = m_env.Path("home/Installations/Alpha/Database/DoorValidationGroups.mdb");
    // The document is closed before the table's rows are zeroed on disk, and it is reopened in
    // each pass.
    doc.OnCloseDocument();
    ASSERT_TRUE(ZeroTableRows(groups, "ValidationGroups"));
    // A journal whose header is zeros, as a program killed leaves it, is no
    // part of the file.
    for (const bool journal : {false, true}) {
        SCOPED_TRACE(journal ? "a journal of a zero header beside it" : "the file alone");
        if (journal) {
            ASSERT_TRUE(WriteWholeFile(groups + "-journal", QByteArray(4096, '\0')));
        }
        ASSERT_TRUE(doc.OnOpenDocument(m_env.Path("home/Installations/Alpha/Alpha.wfi")));
        // Two yes answers are scripted for the first two boxes. The damaged-file message and the
        // failure follow as the third and fourth.
        MessageBoxScript boxes({IDYES, IDYES});
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                QMetaObject::invokeMethod(dialog, "accept");
                // A backup that failed keeps the dialog open.
                QMetaObject::invokeMethod(dialog, "reject");
            }
        });
        doc.OnFileBackup();
        ASSERT_EQ(boxes.Texts().size(), 4) << boxes.Texts().join('|').toStdString();
        EXPECT_EQ(boxes.Texts().mid(2), QStringList({"'" + groups + "' is damaged, or a read of it failed.\n\nThe "
                                                     "backup was not made; the earlier backup in " + set
                                                         + " was kept as it was.",
                                                     "Error creating the backup."}));
        EXPECT_TRUE(setFiles() == before) << "the earlier set changed";
        EXPECT_TRUE(doc.m_bInstallationOpen);
        doc.OnCloseDocument();
    }
}

// Tools > Restore: the installation opens again with the backup's
// databases, every controller marked to be sent its whole memory and data to
// program set, and the closing message says so.
TEST_F(DocumentCommands, RestoreMarksEveryControllerForAWholeReloadAndSaysSo)
{
    OpenRegistered("Alpha");
    // Two controllers on net 1 give the restore records to mark.
    for (std::uint8_t node : {1, 2}) {
        g_setVestrels.AddNew();
        g_setVestrels.m_VestrelName = QStringLiteral("Panel A%1").arg(node);
        g_setVestrels.m_NetAddress = 1;
        g_setVestrels.m_NodeAddress = node;
        g_setVestrels.m_FileName = QStringLiteral("Vestrel1%1.dat").arg(node);
        g_setVestrels.Update();
    }
    {
        MessageBoxScript boxes;
        AcceptFirstRowOfNextDialog();
        doc.OnFileBackup();
        ASSERT_EQ(boxes.Texts(), QStringList({"Backup completed successfully"}));
    }
    // Clearing the flag and saving before the restore shows that the restore is what sets it.
    doc.SetDataToProgram(0);
    ASSERT_TRUE(doc.OnSaveDocument(doc.GetPathName()));

    MessageBoxScript boxes;
    // Yes confirms the restore, and the first row of the next dialog picks the backup.
    boxes.Answer(IDYES);
    AcceptFirstRowOfNextDialog();
    doc.OnFileRestore();
    ASSERT_EQ(boxes.Texts().size(), 2) << boxes.Texts().join('|').toStdString();
    EXPECT_EQ(boxes.Texts()[1], "Backup was restored successfully\n\nEvery panel of the restored installations will be "
                                "reprogrammed in full the next time its network is programmed.");
    ASSERT_TRUE(doc.m_bInstallationOpen);
    EXPECT_EQ(doc.GetDataToProgram(), 1);
    // Every controller record must carry the whole-node mark, and there must be at least one
    // record.
    int controllers = 0;
    for (g_setVestrels.MoveFirst(); !g_setVestrels.IsEOF(); g_setVestrels.MoveNext()) {
        ++controllers;
        EXPECT_EQ(g_setVestrels.m_Flags & CSetVestrels::kReprogramWholeNode, CSetVestrels::kReprogramWholeNode)
            << g_setVestrels.m_VestrelName.toStdString();
    }
    EXPECT_GT(controllers, 0);
}

// The restored installation file cannot be read as the restore opens the
// installation again: the document holds only what it read before the
// restore, and its close (File > Exit) writes none of it over the file,
// which keeps its data to program and every controller's mark.
TEST_F(DocumentCommands, DocumentThatCouldNotReadTheRestoredFileWritesNothingOverIt)
{
    for (const Unreadable kind : kUnreadableKinds) {
        SCOPED_TRACE(Describe(kind));
        OpenRegistered(kind == Unreadable::Folder ? "Alpha" : "Beta");
        const QString file = doc.GetPathName();
        g_setVestrels.AddNew();
        g_setVestrels.m_VestrelName = QStringLiteral("Panel A1");
        g_setVestrels.m_NetAddress = 1;
        g_setVestrels.m_NodeAddress = 1;
        g_setVestrels.m_FileName = QStringLiteral("Vestrel11.dat");
        g_setVestrels.Update();
        // The same switch the document gives the backup, used to close and reopen its data.
        const auto dataSwitch = [this](bool open) { doc.OpenInstallation(open); };
        MessageBoxScript boxes;
        CInstallationBackup backup;
        backup.SetUnattended(true);
        backup.SetInstallationDataSwitch(dataSwitch);
        backup.SetPaths(BackupsFolder(), QString::fromLatin1(Describe(kind)));
        ASSERT_TRUE(backup.RunBackup());
        doc.SetDataToProgram(0);
        ASSERT_TRUE(doc.OnSaveDocument(file));

        CInstallationBackup restore;
        restore.SetLogPath(backup.GetLogPath());
        // On reopening, the installation file is swapped for an unreadable one of this kind for
        // the reopen alone, then put back. Closing passes through unchanged.
        restore.SetInstallationDataSwitch([&](bool open) {
            if (!open)
                return dataSwitch(open);
            const QString aside = file + ".aside";
            ASSERT_TRUE(QFile::rename(file, aside));
            ASSERT_TRUE(MakeUnreadable(file, kind));
            dataSwitch(open);
            ASSERT_TRUE(RemoveUnreadable(file));
            ASSERT_TRUE(QFile::rename(aside, file));
        });
        ASSERT_TRUE(restore.Restore(true));
        // A single message, naming the file that could not be read.
        ASSERT_EQ(boxes.Texts().size(), 1) << boxes.Texts().join('|').toStdString();
        EXPECT_TRUE(boxes.Texts()[0].contains(file)) << boxes.Texts()[0].toStdString();
        // The file's bytes right after the restore are compared with those after the close.
        const std::optional<QByteArray> restored = ReadWholeFile(file);
        doc.OnCloseDocument();
        EXPECT_EQ(ReadWholeFile(file), restored);
        EXPECT_EQ(PrivateProfile::GetString(kSettings, "Data To Program To Network", {}, file), "1");
        // Reopened from the intact file, the document finds the flag and the controller mark the
        // restore wrote.
        ASSERT_TRUE(doc.OnOpenDocument(file));
        EXPECT_EQ(doc.GetDataToProgram(), 1);
        ASSERT_TRUE(g_setVestrels.FindByAddress(1, 1));
        EXPECT_EQ(g_setVestrels.m_Flags & CSetVestrels::kReprogramWholeNode, CSetVestrels::kReprogramWholeNode);
        doc.OnCloseDocument();
    }
}

// Rejecting the restore dialog shows no box and leaves the installation open.
TEST_F(DocumentCommands, RestoreCancelledChangesNothing)
{
    OpenRegistered("Alpha");
    MessageBoxScript boxes;
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            QMetaObject::invokeMethod(dialog, "reject");
    });
    doc.OnFileRestore();
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_TRUE(doc.m_bInstallationOpen);
}
