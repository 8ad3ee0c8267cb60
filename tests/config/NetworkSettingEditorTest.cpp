/*
 * Drives the global settings editor through the running application as an operator would, then
 * checks where the edits ended up. It opens the editor from the main frame by command, works its
 * twelve tab pages, and applies, cancels or leaves. The checks cover the settings image and its
 * file, the database recordsets and the command queue of the next programming run. The Editor
 * fixture starts the app with an empty queue and a clear data-to-program flag, so each test sees
 * only its own effects, and MessageBoxScript records every box and supplies queued answers.
 * Derived fixtures plant values the controls cannot show, plant field values across two Applies,
 * drop the global right, or start with no schedule bar registered.
 */
#include "app/CMainFrame.h"
#include "app/CWFApp.h"
#include "app/CWFDoc.h"
#include "app/RunState.h"
#include "app/TaskState.h"
#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "common/ICommControlForm.h"
#include "common/ProgramObjects.h"
#include "common/SharedHelpers.h"
#include "config/CNetworkSettingDlg.h"
#include "config/CScheduleBar.h"
#include "config/CTabAntiPassDlg.h"
#include "config/CTabButtonSchedule.h"
#include "config/CTabDoorSchedules.h"
#include "config/CDlgEditDisplayMessage.h"
#include "config/CRPFloorGrid.h"
#include "config/CTabFacilityCodes.h"
#include "config/CTabFloorNames.h"
#include "config/CTabTelephoneDirectory.h"
#include "config/CTabTimeCalendar.h"
#include "config/CTabTimeZones.h"
#include "config/CTabValGroups.h"
#include "config/PageLayout.h"
#include "config/PeriodValues.h"
#include "config/ConfigViews.h"
#include "config/ScheduleBarRegistration.h"
#include "database/FloorRows.h"
#include "database/GlobalRecordsets.h"
#include "image/VLMemoryLayout.h"
#include "link/CNetCommand.h"
#include "link/NetCommandKinds.h"
#include "platform/ControlHost.h"
#include "platform/ControlRegistry.h"
#include "platform/WindowMessages.h"
#include "tests/app/PlainOperator.h"
#include "tests/app/StoredCommandReader.h"
#include "tests/config/ControlChanges.h"
#include "tests/config/FloorNameDialogWork.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/OperatorKeys.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/StandInViews.h"
#include "tests/support/WarningLog.h"
#include "zonectl/QZIdentifiers.h"

#include <QApplication>
#include <QCheckBox>
#include <QTableWidget>
#include <QTimer>
#include <QCoreApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

// Lets gtest print QString values in failure messages as quoted UTF-8 text instead of as raw
// bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Tab indexes of the editor's pages, in the order the tab bar shows them. The first test checks
// this order against the tab titles.
constexpr int kDoorGroupsPage = 0;
constexpr int kFloorGroupsPage = 1;
constexpr int kZones1Page = 2;
constexpr int kZones16Page = 3;

// A bar counts as active only when three things hold: its properties object is a ControlHost, the
// Active property can be read, and it reads true. A bar without a control, such as a placeholder,
// reads as inactive.
bool BarIsActive(const CScheduleBar& bar)
{
    const auto* control = dynamic_cast<const ControlHost*>(bar.Properties());
    QVariant active;
    return control && control->GetProperty(QZ::DISPID_Active, &active) && active.toBool();
}
constexpr int kDoorSchedulesPage = 4;
constexpr int kButtonSchedulePage = 5;
constexpr int kFacilityCodesPage = 6;
constexpr int kTelephonePage = 7;
constexpr int kCalendarPage = 8;
constexpr int kAntiPassbackPage = 9;
constexpr int kFloorGridPage = 10;
constexpr int kFloorNamesPage = 11;

// Returns null when the widget at index is not of type Page, so callers that dereference the
// result rely on the index constants matching the tab order.
template <typename Page>
Page* PageAt(CNetworkSettingDlg* editor, int index)
{
    return dynamic_cast<Page*>(editor->Tabs()->widget(index));
}

// The program started on the demo, its panels programmed once and the queue
// emptied, with the schedule bars the build registered.
class Editor : public ::testing::Test
{
protected:
    // The control registry location and the view registrations must be in place before
    // InitInstance builds the frame and its views.
    void SetUp() override
    {
        ControlRegistry::SetLocation(RegistryFile());
        RegisterConfigViews();
        RegisterStandInViews();
        ASSERT_TRUE(app.InitInstance({}));
        frame = app.MainFrame();
        doc = app.Document();
        ASSERT_NE(doc, nullptr);
        // A result of 1 means a run was prepared. Its commands are then dropped and the flag is
        // cleared, so later reads of the queue show only what the test caused.
        ASSERT_EQ(doc->PrepareNetworkProgramming(0, 0), 1);
        ASSERT_TRUE(doc->ClearNetCommands());
        doc->SetDataToProgram(0);
    }
    // Resets the process-wide state (shell hooks, queue and controller flags, registry location)
    // so the next test starts from the same globals.
    void TearDown() override
    {
        app.ExitInstance();
        Hooks() = ShellHooks{};
        QueueBeingCreated = 0;
        HasControllers = 0;
        ControlRegistry::SetLocation({});
    }
    // Virtual so that EditorWithoutBars can point at an empty registry in which no schedule bar is
    // registered.
    virtual QString RegistryFile() const { return QString::fromUtf8(TEST_CONTROL_REGISTRY); }

    // Delivers the command id as a WM_COMMAND message to the frame, the way a menu pick reaches
    // it.
    void Send(unsigned command) { SendAppMessage(frame, Msg::WM_COMMAND, command); }
    // Returns null when the right view is not the editor after the command.
    CNetworkSettingDlg* OpenEditor()
    {
        Send(CommandId::GlobalSettings);
        return dynamic_cast<CNetworkSettingDlg*>(frame->RightView());
    }
    QByteArray GlobalSettingsFile() const
    {
        QFile file(doc->BuildPath(CWFDoc::kVestrels, QStringLiteral("GlobalSettings.dat")));
        // A file that cannot be opened reads as empty, so checks on its size or bytes fail instead
        // of reading garbage.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Sets transmitter or card facility code 1 as an operator types it.
    static void TypeCardCode(CNetworkSettingDlg* editor, const QString& text)
    {
        // CardField(0) is card code 1. After an Apply it is stored high byte first at file offset
        // 44, as the later tests check.
        dynamic_cast<CTabFacilityCodes*>(editor->Tabs()->widget(kFacilityCodesPage))->CardField(0)->setText(text);
    }

    // Ticks a door for a schedule of 1 to 15 as an operator does.
    static void TickDoor(CNetworkSettingDlg* editor, const QString& label, int schedule)
    {
        auto* page = dynamic_cast<CTabDoorSchedules*>(editor->Tabs()->widget(kDoorSchedulesPage));
        ASSERT_NE(page, nullptr);
        // The schedule list is zero-based, so schedule 3 is index 2. The door is then found by its
        // exact label, and exactly one line must match.
        page->ScheduleList(0)->setCurrentIndex(schedule - 1);
        const QList<QListWidgetItem*> lines = page->DoorList(0)->findItems(label, Qt::MatchExactly);
        ASSERT_EQ(lines.size(), 1);
        lines[0]->setCheckState(Qt::Checked);
    }
    static std::uint32_t DoorScheduleA(int node)
    {
        // Requery reloads the controller rows so a value written by the editor becomes visible.
        // Bit n-1 of m_DoorScheduleA marks schedule n, so schedule 3 reads as 1 << 2.
        g_setVestrels.Requery();
        EXPECT_TRUE(g_setVestrels.FindByAddress(1, node));
        return static_cast<std::uint32_t>(g_setVestrels.m_DoorScheduleA);
    }
    // The next run queues one write of image unit 0 and the end command for
    // the one controller whose door changed.
    void ExpectRunForNodeOnly(int node)
    {
        ASSERT_EQ(doc->PrepareNetworkProgramming(0, 0), 1);
        const auto nodes = ReadStoredCommandsByNode(*doc);
        ASSERT_EQ(nodes.size(), 1u);
        // A node's address combines bus 1 and the node number as (1 << 4) | node; for example,
        // node 2 gives 0x12 (18).
        EXPECT_EQ(nodes.begin()->first, (1 << 4) | node);
        const auto& commands = nodes.begin()->second;
        ASSERT_EQ(commands.size(), 2u);
        EXPECT_EQ(commands[0].command.m_kind, NetKind::MemoryWrite);
        EXPECT_EQ(static_cast<std::uint8_t>(commands[0].command.m_payload[0]), 0) << "image unit 0";
        EXPECT_EQ(commands[1].command.m_kind, NetKind::NodeCommand);
    }
    // Switching to the cardholders view closes the editor. Flushing the deferred deletes runs the
    // editor's destruction now, so anything it does as it goes has happened before the test
    // checks.
    void Leave()
    {
        Send(CommandId::CardholdersView);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Declared in this order so the environment and the box script are built before the app and
    // outlive it. Boxes shown during ExitInstance are therefore still caught.
    TestEnvironment env;
    MessageBoxScript boxes;
    CWFApp app;
    CMainFrame* frame = nullptr;
    CWFDoc* doc = nullptr;
};

TEST_F(Editor, OpensOnTheFirstOfTwelvePagesBesideTheMainMenu)
{
    // Both commands must open the same editor on the first page. The tab text "Time && Calendar"
    // shows a single ampersand.
    for (unsigned command : {CommandId::GlobalSettings, CommandId::TimeAndCalendar}) {
        SCOPED_TRACE(command);
        Send(command);
        auto* editor = dynamic_cast<CNetworkSettingDlg*>(frame->RightView());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(frame->UpperLeftView()->objectName(), "CMainMenu");
        const QStringList titles = {"Door Validation Groups", "Floor Validation Groups", "Time Zones 1-15",
                                    "Time Zones 16-31", "Door Schedules", "Button Schedule", "Facility Codes",
                                    "Telephone Directory", "Time && Calendar", "Anti-PassBack", "Floor Schedule",
                                    "Floor Names"};
        ASSERT_EQ(editor->Tabs()->count(), titles.size());
        for (int i = 0; i < titles.size(); ++i)
            EXPECT_EQ(editor->Tabs()->tabText(i), titles[i]);
        EXPECT_EQ(editor->Tabs()->currentIndex(), kDoorGroupsPage);
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// One edit on each of three pages: card code 1, a holiday, and period 1 of zone 1. Apply must
// store all three, and the next run must write image unit 0 to each controller.
TEST_F(Editor, ApplyStoresTheChangedPagesAndTheNextRunSendsOnlyThem)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    TypeCardCode(editor, QStringLiteral("4660"));

    auto* calendar = PageAt<CTabTimeCalendar>(editor, kCalendarPage);
    calendar->MonthList()->setCurrentIndex(11);
    calendar->DayList()->setCurrentIndex(24);
    calendar->AddButton(false)->click();
    ASSERT_EQ(calendar->List(false)->count(), 1);
    EXPECT_EQ(calendar->List(false)->item(0)->text(), QStringLiteral("December, 25"));
    // Holiday data packs the day and the month as day * 256 + month, so December 25 is 25 * 256 +
    // 12 = 6412.
    EXPECT_EQ(calendar->List(false)->item(0)->data(Qt::UserRole).toUInt(), 25u * 256 + 12);

    auto* zones = PageAt<CTabTimeZones>(editor, kZones1Page);
    ILongProperties* bar = zones->Bar(1)->Properties();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(BarIsActive(*zones->Bar(1)));
    // 22:00 and 02:00 in minutes are 1320 and 120, which makes a period that crosses midnight.
    bar->SetLong(QZ::DISPID_lTimeZone1Begin, 22 * 60);
    bar->SetLong(QZ::DISPID_lTimeZone1End, 2 * 60);

    EXPECT_TRUE(editor->OnApply());
    const QByteArray file = GlobalSettingsFile();
    ASSERT_GE(file.size(), 4481);
    // Offset 44 holds card code 1 as 0x12, 0x34. Offset 2778 holds the holiday as month, then day
    // (12, 25). Offset 2946 holds the period as hour and minute bytes, 22:00 and then 02:00.
    EXPECT_EQ(file.mid(44, 2), QByteArray("\x12\x34", 2));
    EXPECT_EQ(file.mid(2778, 2), QByteArray("\x0C\x19", 2));
    EXPECT_EQ(file.mid(2946, 4), QByteArray("\x16\x00\x02\x00", 4));
    EXPECT_EQ(static_cast<std::uint8_t>(file[VLLayout::kAntiPassbackTime]), 0) << "the untouched time stays none";
    EXPECT_TRUE(frame->HasDataToProgramIcon());

    ASSERT_EQ(doc->PrepareNetworkProgramming(0, 0), 1);
    const auto nodes = ReadStoredCommandsByNode(*doc);
    // Three controllers are queued, each with one write of image unit 0 and one node command.
    ASSERT_EQ(nodes.size(), 3u);
    for (const auto& [address, commands] : nodes) {
        SCOPED_TRACE(address);
        ASSERT_EQ(commands.size(), 2u);
        const CNetCommand& write = commands[0].command;
        EXPECT_EQ(write.m_kind, NetKind::MemoryWrite);
        EXPECT_EQ(static_cast<std::uint8_t>(write.m_payload[0]), 0) << "image unit 0";
        EXPECT_EQ(commands[1].command.m_kind, NetKind::NodeCommand);
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// An Apply that finds nothing changed leaves the flag, the icon and the file as they were, and
// leaves nothing to ask about when the editor closes.
TEST_F(Editor, ApplyWithoutChangeDoesNotMark)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    const QByteArray before = GlobalSettingsFile();
    EXPECT_TRUE(editor->OnApply());
    EXPECT_EQ(doc->GetDataToProgram(), 0);
    EXPECT_FALSE(frame->HasDataToProgramIcon());
    EXPECT_EQ(GlobalSettingsFile(), before);
    // Leaving after that Apply asks nothing either.
    Send(CommandId::CardholdersView);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// After the deferred delete, the frame must show the cardholder menu and a blank pane. The editor
// opened again must show the stored 0, not the typed 77.
TEST_F(Editor, CancelDropsTheEditsAndLeadsToTheCardholderSets)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    TypeCardCode(editor, QStringLiteral("77"));
    editor->CancelButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->UpperLeftView()->objectName(), "CMenuUsers");
    EXPECT_EQ(frame->RightView()->objectName(), "CRPBlankPane");
    EXPECT_EQ(doc->GetDataToProgram(), 0);
    CNetworkSettingDlg* next = OpenEditor();
    ASSERT_NE(next, nullptr);
    // A new editor is built from the stored values, so the 77 from before Cancel must not
    // reappear.
    EXPECT_EQ(PageAt<CTabFacilityCodes>(next, kFacilityCodesPage)->CardField(0)->text(), QStringLiteral("0"));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// The first Apply stores 12, and the later 99 is only held. Answering No to the leave question
// drops the 99, so both memory and file keep 12 (0x00, 0x0C).
TEST_F(Editor, LeavingAfterAnApplyAsksAboutEachChangeAndNoRestoresIt)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    TypeCardCode(editor, QStringLiteral("12"));
    editor->OnApply();
    TypeCardCode(editor, QStringLiteral("99"));
    // Queues No as the answer to the next box, before the command that raises it.
    boxes.Answer(IDNO);
    Send(CommandId::NavigationView);
    EXPECT_EQ(boxes.Texts(), QStringList{"The card facility codes have changed.\nSave the changes?"});
    std::uint16_t code = 0;
    doc->CardFacilityCode(code, 0, 1);
    EXPECT_EQ(code, 12);
    EXPECT_EQ(GlobalSettingsFile().mid(44, 2), QByteArray("\x00\x0C", 2));
}

// A second installation is made and then opened through the file-open hook while the editor holds
// an unapplied 99. Answering Yes must save 99 (0x00, 0x63) into the demo installation's file
// before switching. The second installation's file must stay exactly as it was.
TEST_F(Editor, OpeningAnotherInstallationSavesTheEditsIntoTheirOwn)
{
    const QString second = doc->MakeNewInstallation(QStringLiteral("Second Site"));
    ASSERT_FALSE(second.isEmpty());
    const QString secondSettings = QFileInfo(second).absolutePath() + QStringLiteral("/Vestrels/GlobalSettings.dat");
    QFile secondFile(secondSettings);
    ASSERT_TRUE(secondFile.open(QIODevice::ReadOnly));
    const QByteArray secondBefore = secondFile.readAll();
    secondFile.close();
    const QString demoSettings = doc->BuildPath(CWFDoc::kVestrels, QStringLiteral("GlobalSettings.dat"));

    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    TypeCardCode(editor, QStringLiteral("12"));
    editor->OnApply();
    TypeCardCode(editor, QStringLiteral("99"));
    boxes.Answer(IDYES);
    // The hook replaces the installations dialog, so FileOpen picks the second installation
    // without any window appearing.
    Hooks().installationsDialog = [&second] { return second; };
    Send(CommandId::FileOpen);

    EXPECT_EQ(boxes.Texts(), QStringList{"The card facility codes have changed.\nSave the changes?"});
    ASSERT_EQ(doc->GetPathName(), QFileInfo(second).absoluteFilePath());
    ASSERT_TRUE(secondFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(secondFile.readAll(), secondBefore) << "the new installation got the old one's edits";
    QFile demoFile(demoSettings);
    ASSERT_TRUE(demoFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(demoFile.readAll().mid(44, 2), QByteArray("\x00\x63", 2));
}

// The field normalises 007 to 7. 65536 is refused with the range message, and the field is reset
// to 0 and left selected for retyping.
TEST_F(Editor, FacilityFieldsShowTheirNumberAndRefuseOutOfRange)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->Tabs()->setCurrentIndex(kFacilityCodesPage);
    QLineEdit* field = PageAt<CTabFacilityCodes>(editor, kFacilityCodesPage)->CardField(2);
    field->setText(QStringLiteral("007"));
    EXPECT_EQ(field->text(), QStringLiteral("7"));
    field->setText(QStringLiteral("65536"));
    EXPECT_EQ(boxes.Texts(), QStringList{"Please enter an integer between 0 and 65535."});
    EXPECT_EQ(field->text(), QStringLiteral("0"));
    EXPECT_EQ(field->selectedText(), QStringLiteral("0"));
}

// The name typed for group 3 is dropped when the spin moves to group 4, so Apply stores only group
// 4's name and group 3 keeps its earlier one. The group spin must also wrap.
TEST_F(Editor, AGroupChangeDropsTheEditsOfTheGroupShownBefore)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    auto* page = PageAt<CTabValGroups>(editor, kDoorGroupsPage);
    QString before;
    doc->DoorValGroupName(3, before, 1);
    page->GroupSpin()->setValue(3);
    TypeOver(page->NameEdit(), QStringLiteral("Renamed"));
    // Moving the spin reloads the page from the stored groups, which discards the unapplied edit
    // of group 3.
    page->GroupSpin()->setValue(4);
    TypeOver(page->NameEdit(), QStringLiteral("Four"));
    editor->OnApply();
    QString three;
    QString four;
    doc->DoorValGroupName(3, three, 1);
    doc->DoorValGroupName(4, four, 1);
    EXPECT_EQ(three, before);
    EXPECT_EQ(four, QStringLiteral("Four"));
    EXPECT_TRUE(page->GroupSpin()->wrapping());
}

// Twenty-four holidays fill the list and disable Add. Deleting one after a Yes enables it again.
TEST_F(Editor, HolidayAddIsDisabledAtTwentyFourEntries)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    auto* calendar = PageAt<CTabTimeCalendar>(editor, kCalendarPage);
    calendar->MonthList()->setCurrentIndex(0);
    for (int day = 0; day < 24; ++day) {
        calendar->DayList()->setCurrentIndex(day);
        calendar->AddButton(false)->click();
    }
    EXPECT_EQ(calendar->List(false)->count(), 24);
    EXPECT_FALSE(calendar->AddButton(false)->isEnabled());
    calendar->List(false)->setCurrentRow(5);
    boxes.Answer(IDYES);
    calendar->DeleteButton(false)->click();
    EXPECT_EQ(calendar->List(false)->count(), 23);
    EXPECT_TRUE(calendar->AddButton(false)->isEnabled());
}

// SetDisplayMessagesChanged makes every Apply set the flag, even though the image bytes are equal.
// The flag is cleared before each Apply, so the second Apply is tested on its own.
TEST_F(Editor, AChangedDisplayMessageMarksAtEveryApply)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->SetDisplayMessagesChanged();
    for (int apply = 0; apply < 2; ++apply) {
        SCOPED_TRACE(apply);
        doc->SetDataToProgram(0);
        EXPECT_TRUE(editor->OnApply());
        EXPECT_EQ(doc->GetDataToProgram(), 1) << "the image compares equal, yet the messages go out";
    }
}

// Leaving writes the tick without asking. Only controller 1's record changes, so the run holds
// commands for node 1 alone.
TEST_F(Editor, DoorScheduleMarksLeftWithoutApplyAreWrittenAndSent)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    TickDoor(editor, QStringLiteral("[A1A] Door"), 3);
    Leave();
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(DoorScheduleA(1), 1U << 2);
    EXPECT_TRUE(frame->HasDataToProgramIcon());
    ExpectRunForNodeOnly(1);
}

// The same as the previous test, but stored by Apply and for node 2's door.
TEST_F(Editor, DoorScheduleMarksAppliedAreSentForTheirControllerOnly)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    TickDoor(editor, QStringLiteral("[A2A] Door"), 3);
    EXPECT_TRUE(editor->OnApply());
    EXPECT_EQ(DoorScheduleA(2), 1U << 2);
    EXPECT_TRUE(frame->HasDataToProgramIcon());
    ExpectRunForNodeOnly(2);
}

// Each schedule shows its own ticks: schedule 5 shows the door unticked, and back on schedule 3
// (index 2) it is ticked again. The ticks of a schedule not shown are kept by the page.
TEST_F(Editor, ADoorScheduleMarkSurvivesShowingAnotherSchedule)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    TickDoor(editor, QStringLiteral("[A1A] Door"), 3);
    auto* page = PageAt<CTabDoorSchedules>(editor, kDoorSchedulesPage);
    QListWidgetItem* line = page->DoorList(0)->findItems(QStringLiteral("[A1A] Door"), Qt::MatchExactly).value(0);
    ASSERT_NE(line, nullptr);
    page->ScheduleList(0)->setCurrentIndex(4);
    EXPECT_EQ(line->checkState(), Qt::Unchecked);
    page->ScheduleList(0)->setCurrentIndex(2);
    EXPECT_EQ(line->checkState(), Qt::Checked);
    EXPECT_EQ(page->DoorList(0)->count(), 12) << "four doors of each of the three controllers";
    EXPECT_EQ(page->DoorList(0)->selectionMode(), QAbstractItemView::NoSelection);
}

// Cancel drops the unapplied tick, so schedule A of node 1 stays 0 and nothing is marked.
TEST_F(Editor, CancelWritesNoDoorSchedule)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    TickDoor(editor, QStringLiteral("[A1A] Door"), 3);
    editor->CancelButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DoorScheduleA(1), 0u);
    EXPECT_EQ(doc->GetDataToProgram(), 0);
}

// Node 1's tick is applied and node 2's is only held. Leaving asks two questions, answered Yes and
// then No. The result keeps node 1's applied tick and does not write node 2's.
TEST_F(Editor, LeavingAfterADoorScheduleApplyAsksTwiceAndNoKeepsTheTable)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    TickDoor(editor, QStringLiteral("[A1A] Door"), 3);
    EXPECT_TRUE(editor->OnApply());
    TickDoor(editor, QStringLiteral("[A2A] Door"), 3);
    // Answers are consumed in order, one for each box, so Yes goes to the first question and No to
    // the second.
    boxes.Answer(IDYES);
    boxes.Answer(IDNO);
    Leave();
    EXPECT_EQ(boxes.Texts(), (QStringList{"The door schedule setup has changed\nSave the changes?",
                                          "The door schedule (1-31) setup has changed\nSave the changes?"}));
    EXPECT_EQ(DoorScheduleA(1), 1U << 2);
    EXPECT_EQ(DoorScheduleA(2), 0u) << "No keeps the page from writing when it goes";
}

// Ticking a door and then unticking it leaves the marks as they were loaded, so Apply finds no
// change and the page's changed flag ends clear.
TEST_F(Editor, ApplyWithoutADoorMarkChangeLeavesTheChangedFlagClear)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    TickDoor(editor, QStringLiteral("[A1A] Door"), 3);
    auto* page = PageAt<CTabDoorSchedules>(editor, kDoorSchedulesPage);
    page->DoorList(0)->findItems(QStringLiteral("[A1A] Door"), Qt::MatchExactly).value(0)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(editor->OnApply());
    EXPECT_FALSE(page->Changed());
    EXPECT_EQ(doc->GetDataToProgram(), 0);
}

// The rows of one floor and the schedule masks they hold.
struct FloorRowsHeld
{
    int count = 0;
    std::set<std::int32_t> scheds;
};

// Visits every g_setFloorNames row whose Index equals index, using FindFirst and FindNext on the
// same criteria. It counts the rows and collects their distinct Sched values. It moves the
// recordset's current row.
FloorRowsHeld RowsOfFloor(int index)
{
    FloorRowsHeld rows;
    const QString criteria = QStringLiteral("[Index] = %1").arg(index);
    for (bool found = g_setFloorNames.FindFirst(criteria); found; found = g_setFloorNames.FindNext(criteria)) {
        ++rows.count;
        rows.scheds.insert(g_setFloorNames.m_Sched);
    }
    return rows;
}

// Returns the first-column text of each top-level item, in list order.
QStringList ListedFloors(CTabFloorNames* page)
{
    QStringList names;
    for (int i = 0; i < page->List()->topLevelItemCount(); ++i)
        names << page->List()->topLevelItem(i)->text(0);
    return names;
}

// Adding Roof gives it index 3 with a full set of rows per floor, without marking anything.
// Deleting Floor 2, the second row, removes every row of index 1 and marks data to program.
TEST_F(Editor, AFloorIsAddedWithoutAMarkAndDeletedWithOne)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    auto* names = PageAt<CTabFloorNames>(editor, kFloorNamesPage);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(ListedFloors(names), (QStringList{"Lobby", "Floor 2", "Floor 3"}));
    EXPECT_TRUE(names->AddButton()->isVisibleTo(names));

    WorkFloorNameDialog(names->AddButton(), [](CDlgEditFloorName& dialog) { dialog.NameEdit()->setText("Roof"); });
    EXPECT_EQ(ListedFloors(names), (QStringList{"Lobby", "Floor 2", "Floor 3", "Roof"}));
    EXPECT_EQ(RowsOfFloor(3).count, FloorRows::kRowsPerFloor);
    EXPECT_EQ(doc->GetDataToProgram(), 0);

    // The page's Delete works on the selected item, so the row is selected first.
    names->List()->topLevelItem(1)->setSelected(true);
    names->DeleteButton()->click();
    EXPECT_EQ(RowsOfFloor(1).count, 0);
    EXPECT_EQ(ListedFloors(names), (QStringList{"Lobby", "Floor 3", "Roof"}));
    EXPECT_TRUE(frame->HasDataToProgramIcon());
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// Floor 2 is renamed Lobby, so two columns share the name. The tick in column 0 must reach index 0
// only: every row of floor 0 holds Sched 1 afterwards, while floor 2 keeps 0.
TEST_F(Editor, ATickForOneOfTwoFloorsNamedAlikeSchedulesOnlyThatFloor)
{
    ASSERT_TRUE(FloorRows::Rename(g_setFloorNames, 2, QStringLiteral("Lobby")));
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->Tabs()->setCurrentIndex(kFloorGridPage);
    QTableWidget* grid = PageAt<CRPFloorGrid>(editor, kFloorGridPage)->Grid();
    ASSERT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Lobby"));
    // Column 0 is floor index 0 and row 0 is the first schedule.
    grid->item(0, 0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(editor->OnApply());
    EXPECT_EQ(RowsOfFloor(0).scheds, std::set<std::int32_t>{1});
    EXPECT_EQ(RowsOfFloor(0).count, FloorRows::kRowsPerFloor);
    EXPECT_EQ(RowsOfFloor(2).scheds, std::set<std::int32_t>{0});
    EXPECT_EQ(doc->GetDataToProgram(), 1);
}

// Floor 0 starts with schedule 1 and the grid is shown once. Floor 0 is then deleted and Roof
// reuses index 0. Apply must not write the tick the grid showed earlier into Roof's rows.
TEST_F(Editor, AFloorTakingAFreedIndexGetsNoScheduleOfTheGridShownBefore)
{
    // Gives floor index 0 schedule 1 before the editor opens, so the grid loads that tick.
    FloorRows::WriteSchedules(g_setFloorNames, {{0, 1}});
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->Tabs()->setCurrentIndex(kFloorGridPage);
    editor->Tabs()->setCurrentIndex(kFloorNamesPage);
    auto* names = PageAt<CTabFloorNames>(editor, kFloorNamesPage);
    names->List()->topLevelItem(0)->setSelected(true);
    names->DeleteButton()->click();
    WorkFloorNameDialog(names->AddButton(), [](CDlgEditFloorName& dialog) { dialog.NameEdit()->setText("Roof"); });
    ASSERT_EQ(ListedFloors(names), (QStringList{"Floor 2", "Floor 3", "Roof"}));
    EXPECT_TRUE(editor->OnApply());
    EXPECT_EQ(RowsOfFloor(0).scheds, std::set<std::int32_t>{0}) << "Roof took Index 0";
}

// Double-clicks a row of the display messages and lets the dialog be
// worked on as the operator would before OK.
void EditDisplayRow(CTabTelephoneDirectory* page, int row, const std::function<void(CDlgEditDisplayMessage&)>& work)
{
    bool shown = false;
    // The dialog is modal, so the work is queued on a zero-delay timer that fires inside the
    // dialog's event loop. The double-click signal below returns only once the dialog closes.
    // shown confirms that the dialog opened at all.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CDlgEditDisplayMessage*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        work(*dialog);
        dialog->accept();
    });
    emit page->MessageList()->cellDoubleClicked(row, 1);
    EXPECT_TRUE(shown);
}

// slot is the zero-based row, and DisplayMessageText takes slot + 1. The last argument 1 reads,
// while the tests that plant a message pass 0.
QString StoredMessage(CWFDoc& doc, int slot, int set, int* justification = nullptr)
{
    QString text;
    // Starts at -1, so a justification that was never filled in stays recognisable.
    int stored = -1;
    EXPECT_TRUE(doc.DisplayMessageText(text, stored, slot + 1, set, 1));
    if (justification)
        *justification = stored;
    return text;
}

// Double-clicking row 7 opens messages 6 and 7 as a pair. Accepting without a change marks
// nothing.
TEST_F(Editor, ADisplayIsEditedAsItsPairAndOnlyAChangeMarks)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    auto* page = PageAt<CTabTelephoneDirectory>(editor, kTelephonePage);
    EditDisplayRow(page, 7, [](CDlgEditDisplayMessage& dialog) {
        EXPECT_EQ(dialog.SlotLabel(0)->text(), QStringLiteral("# 6"));
        EXPECT_EQ(dialog.SlotLabel(1)->text(), QStringLiteral("# 7"));
        EXPECT_EQ(dialog.TextEdit(0)->text(), QStringLiteral("OR ENTER CODE ON"));
        EXPECT_EQ(dialog.AlignList(1)->currentText(), QStringLiteral("Center"));
    });
    // 0 selects the 16-character display, which is the width the next check relies on.
    EXPECT_EQ(app.Settings().m_display20Characters, 0);
    EXPECT_TRUE(editor->OnApply());
    EXPECT_EQ(doc->GetDataToProgram(), 0) << "OK without a change";

    // Row 33's text appears in the dialog cut to 16 characters. Accepting it stores the cut text
    // in the set shown, which marks data to program, while set 2 keeps its full text.
    EditDisplayRow(page, 33, [](CDlgEditDisplayMessage& dialog) {
        EXPECT_EQ(dialog.TextEdit(1)->text(), QStringLiteral("CANNOT DIAL NUMB"));
    });
    EXPECT_EQ(page->MessageList()->item(33, 1)->text(), QStringLiteral("CANNOT DIAL NUMB"));
    EXPECT_TRUE(editor->OnApply());
    EXPECT_EQ(doc->GetDataToProgram(), 1);
    EXPECT_EQ(StoredMessage(*doc, 33, 1), QStringLiteral("CANNOT DIAL NUMB"));
    EXPECT_EQ(StoredMessage(*doc, 33, 2), QStringLiteral("CANNOT DIAL NUMBER")) << "only the set shown";
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(Editor, ADisplayLineThePanelCannotShowKeepsTheDialogOpen)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    auto* page = PageAt<CTabTelephoneDirectory>(editor, kTelephonePage);
    // accept refuses a character outside Latin-1. The dialog stays visible with a Rejected result,
    // and one box names the character. The text is then changed to Latin-1 only, and the helper's
    // own accept closes the dialog.
    EditDisplayRow(page, 1, [](CDlgEditDisplayMessage& dialog) {
        dialog.TextEdit(1)->setText(QStringLiteral("CAFÉ → LOBBY"));
        dialog.TextEdit(1)->setModified(true);
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        dialog.TextEdit(1)->setText(QStringLiteral("CAFÉ LOBBY"));
    });
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Display message # 1: the character \"→\" cannot be stored "
                                                        "in a controller.\n\nControllers hold only Western European "
                                                        "(Latin-1) characters.")});
    EXPECT_TRUE(editor->OnApply());
    EXPECT_EQ(StoredMessage(*doc, 1, 1), QStringLiteral("CAFÉ LOBBY"));
}

// Message 1 is planted with justification 2, which shows as Right. Editing its partner, message 2,
// must keep message 1's text and its justification of 2.
TEST_F(Editor, AStoredRightLineSurvivesAnEditOfItsPartner)
{
    QString text = QStringLiteral("WELCOME");
    int right = 2;
    ASSERT_TRUE(doc->DisplayMessageText(text, right, 1, 1, 0));
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    auto* page = PageAt<CTabTelephoneDirectory>(editor, kTelephonePage);
    EXPECT_EQ(page->MessageList()->item(0, 2)->text(), QStringLiteral("Right"));
    EditDisplayRow(page, 1, [](CDlgEditDisplayMessage& dialog) {
        // The pair dialog shows no alignment (index -1) for a justification its list does not
        // hold, and saving must not turn that into a value.
        EXPECT_EQ(dialog.AlignList(0)->currentIndex(), -1);
        dialog.TextEdit(1)->setText(QStringLiteral("HELLO"));
    });
    EXPECT_TRUE(editor->OnApply());
    int justification = -1;
    EXPECT_EQ(StoredMessage(*doc, 0, 1, &justification), QStringLiteral("WELCOME"));
    EXPECT_EQ(justification, 2);
    EXPECT_EQ(StoredMessage(*doc, 1, 1), QStringLiteral("HELLO"));
}

// A link that stays connected until told to disconnect.
class ConnectedForm : public ICommControlForm
{
public:
    // Reports a connection until Disconnect is called. GoOnline and ServiceQueue do nothing.
    bool IsConnected() const override { return connected; }
    void Disconnect() override { connected = false; }
    int GoOnline() override { return 0; }
    void ServiceQueue() override {}
    bool connected = true;
};

// With the link connected, opening a message first asks to go offline. No opens nothing and leaves
// the link connected. Yes disconnects before the dialog appears. Both questions carry the same
// text.
TEST_F(Editor, EditingADisplayWhileConnectedAsksToGoOffline)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    auto* page = PageAt<CTabTelephoneDirectory>(editor, kTelephonePage);
    ICommControlForm* previous = GetCommControlForm();
    ConnectedForm form;
    // Installs the local form for this test. The previous form is put back at the end, so later
    // tests see the app's own.
    SetCommControlForm(&form);
    const QString question = QStringLiteral("To proceed with this function you will be taken offline.\n\nDo you want to proceed?");
    // No to the offline question: the double click must open no dialog and leave the link
    // connected.
    boxes.Answer(IDNO);
    emit page->MessageList()->cellDoubleClicked(2, 1);
    EXPECT_TRUE(form.connected);
    // Yes: the link must already be disconnected when the dialog's work runs.
    boxes.Answer(IDYES);
    EditDisplayRow(page, 2, [&form](CDlgEditDisplayMessage&) { EXPECT_FALSE(form.connected) << "offline first"; });
    EXPECT_EQ(boxes.Texts(), QStringList(2, question));
    SetCommControlForm(previous);
}

// The message-set spin steps from set 1 up to 8, and from 8 down to 1.
TEST_F(Editor, ThePositiveSetStepFromOneShowsEight)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    auto* page = PageAt<CTabTelephoneDirectory>(editor, kTelephonePage);
    page->SetSpin()->stepBy(1);
    EXPECT_EQ(page->MessageSet(), 8);
    EXPECT_EQ(page->SetLabel()->text(), QStringLiteral("8"));
    page->SetSpin()->stepBy(-1);
    EXPECT_EQ(page->MessageSet(), 1);
}

// Index 1 of the code length (two digits) is planted, and two entries with codes 7 and 12 are
// added.
TEST_F(Editor, ALongerCodeLengthConvertsTheCodesAndIsStoredAtOnce)
{
    std::uint8_t twoDigits = 1;
    doc->DirectoryCodeLength(twoDigits, 0);
    ASSERT_TRUE(doc->ExchangeGlobalSettings(false, false));
    for (const auto& [user, code] : {std::pair{1, "7"}, std::pair{2, "12"}}) {
        g_setPhoneEntries.AddNew();
        g_setPhoneEntries.m_UserID = user;
        g_setPhoneEntries.m_UserDirectoryCode = QString::fromLatin1(code);
        g_setPhoneEntries.Update();
    }
    g_setPhoneEntries.Requery();
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    auto* page = PageAt<CTabTelephoneDirectory>(editor, kTelephonePage);
    ASSERT_EQ(page->CodeLengthList()->currentIndex(), 1);

    // Choosing index 3 stores 3 at once, in memory and in the file, and pads each existing code
    // with leading zeros to four digits.
    page->CodeLengthList()->setCurrentIndex(3);
    QStringList codes;
    for (g_setPhoneEntries.MoveFirst(); !g_setPhoneEntries.IsEOF(); g_setPhoneEntries.MoveNext())
        codes << g_setPhoneEntries.m_UserDirectoryCode;
    EXPECT_EQ(codes, (QStringList{"0007", "0012"}));
    EXPECT_EQ(doc->m_globalMemory.Byte(VLLayout::kDirCodeLength), 3);
    EXPECT_EQ(static_cast<std::uint8_t>(GlobalSettingsFile()[VLLayout::kDirCodeLength]), 3) << "before any Apply";

    // Going back to index 0 is refused while codes exist, and the list returns to index 3.
    page->CodeLengthList()->setCurrentIndex(0);
    EXPECT_EQ(boxes.Texts(), QStringList{"You must delete all directory codes before decreasing the length of all codes."});
    EXPECT_EQ(page->CodeLengthList()->currentIndex(), 3);
}

// Flipping the ignore-case box and applying flips the document's flag and marks data to program.
TEST_F(Editor, TheIgnoreCaseBoxMarksOnApply)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    auto* page = PageAt<CTabTelephoneDirectory>(editor, kTelephonePage);
    const bool before = doc->m_bIgnoreCaseDirCodes != 0;
    page->IgnoreCaseBox()->setChecked(!before);
    EXPECT_TRUE(editor->OnApply());
    EXPECT_EQ(doc->GetDataToProgram(), 1);
    EXPECT_EQ(doc->m_bIgnoreCaseDirCodes != 0, !before);
}

// Reset replaces the message list with the factory defaults after the OK box. Cancel then throws
// that away: the stored text stays WELCOME and nothing is marked.
TEST_F(Editor, ResetThenCancelKeepsTheStoredMessages)
{
    QString text = QStringLiteral("WELCOME");
    int left = 0;
    ASSERT_TRUE(doc->DisplayMessageText(text, left, 1, 1, 0));
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    auto* page = PageAt<CTabTelephoneDirectory>(editor, kTelephonePage);
    // The reset box offers only OK here, so OK is queued as its answer.
    boxes.Answer(IDOK);
    page->ResetButton()->click();
    EXPECT_EQ(boxes.Texts(), QStringList{"This sets all telephone entry display messages to the factory default."});
    EXPECT_EQ(page->MessageList()->item(0, 1)->text(), QStringLiteral("QUORIN ACCESS"));
    editor->CancelButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(StoredMessage(*doc, 0, 1), QStringLiteral("WELCOME"));
    EXPECT_EQ(doc->GetDataToProgram(), 0);
}

// Every control of every page an operator may change holds the link's
// switch to the status pane, whichever way the change came (text committed
// by an input method, a spin's arrow, a pick, a tick, a bar's period); what
// only moves about or only shows is no change, nor a change taken back.
TEST_F(Editor, EveryChangeOnEveryPageIsHeldAndMovingAboutIsNot)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    auto* telephone = PageAt<CTabTelephoneDirectory>(editor, kTelephonePage);
    auto* calendar = PageAt<CTabTimeCalendar>(editor, kCalendarPage);
    auto* doors = PageAt<CTabDoorSchedules>(editor, kDoorSchedulesPage);
    // Controls that only choose what is shown: the message set spin, the calendar's day, month and
    // year lists, and the door schedule lists. Working them must leave HoldsUnappliedChanges
    // false.
    std::set<const QWidget*> noChange = {telephone->SetSpin(), calendar->DayList(),
                                         calendar->MonthList(), calendar->YearList(), doors->ScheduleList(0),
                                         doors->ScheduleList(1)};
    // kDoorGroupsPage + 1 is the floor groups page. Each groups page adds its group spin and all
    // of its day boxes to the same set.
    for (int page : {kDoorGroupsPage, kDoorGroupsPage + 1}) {
        auto* groups = PageAt<CTabValGroups>(editor, page);
        noChange.insert(groups->GroupSpin());
        for (int slot = 0; slot < CValGroupModel::kSlots; ++slot)
            for (int column = 0; column < ValidDays::kColumns; ++column)
                noChange.insert(groups->DayBox(slot, column));
    }
    int worked = 0;
    for (int index = 0; index < editor->Tabs()->count(); ++index) {
        editor->Tabs()->setCurrentIndex(index);
        for (const ControlChange& control : ControlChangesOf(editor->Tabs()->widget(index))) {
            SCOPED_TRACE(control.name.toStdString());
            // Nothing may be held before each change, so a change whose undo does not bring the
            // editor back shows up on the next control as well.
            ASSERT_FALSE(editor->HoldsUnappliedChanges());
            control.change();
            EXPECT_EQ(editor->HoldsUnappliedChanges(), noChange.count(control.control) == 0);
            control.undo();
            ++worked;
        }
    }
    // Schedule bars are worked through their properties, not as widgets. Period 4's end moves 30
    // minutes, wrapping within a day, and is then set back.
    for (int index : {kZones1Page, kZones1Page + 1}) {
        auto* zones = PageAt<CTabTimeZones>(editor, index);
        // Zones run from the page's first zone until Bar returns null.
        for (int zone = zones->FirstZone(); zones->Bar(zone); ++zone) {
            SCOPED_TRACE(zone);
            ILongProperties* bar = zones->Bar(zone)->Properties();
            ASSERT_NE(bar, nullptr);
            std::int32_t end = 0;
            ASSERT_TRUE(bar->GetLong(QZ::EndDispid(3), &end));
            ASSERT_FALSE(editor->HoldsUnappliedChanges());
            bar->SetLong(QZ::EndDispid(3), (end + 30) % PeriodValues::kAllDay);
            EXPECT_TRUE(editor->HoldsUnappliedChanges());
            bar->SetLong(QZ::EndDispid(3), end);
            ++worked;
        }
    }
    EXPECT_FALSE(editor->HoldsUnappliedChanges());
    // More than 350 edits must have been made, so that a silently empty list of controls cannot
    // pass the test.
    EXPECT_GT(worked, 350);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

// A modal dialog that opens while it lives is given answer.
class DialogAnswer
{
public:
    // Polls every 5 ms for the active modal widget. Each poll that finds a QDialog counts it and
    // calls answer, so an answer that leaves the dialog open is called again. The timer stops when
    // the object is destroyed, so it must be created before, and outlive, the call that opens the
    // dialog.
    explicit DialogAnswer(std::function<void(QDialog&)> answer)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer = std::move(answer)] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++opened;
                answer(*dialog);
            }
        });
        m_timer.start(5);
    }
    int opened = 0;

private:
    QTimer m_timer;
};

// The range dialog must hold exactly two line edits, begin and then end, in findChildren order.
// Accepting it closes the dialog.
void TypeRange(QDialog& dialog, const QString& begin, const QString& end)
{
    const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 2);
    edits[0]->setText(begin);
    edits[1]->setText(end);
    dialog.accept();
}

// Sends the event at x and two thirds of the bar's height, with the matching global position,
// straight to the bar.
void MouseAtX(QWidget* bar, QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held)
{
    const QPoint at(x, bar->height() * 2 / 3);
    QMouseEvent event(type, QPointF(at), QPointF(bar->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &event);
}

// Converts minutes to x in proportion to the bar's width, rounding down through integer division.
void MouseOnBar(QWidget* bar, QEvent::Type type, int minutes, Qt::MouseButton button, Qt::MouseButtons held)
{
    MouseAtX(bar, type, bar->width() * minutes / PeriodValues::kAllDay, button, held);
}

// Values written by another tool that a page's control cannot show as they
// stand, each at its place in the global image.
struct UnshowableValue
{
    const char* value;
    // A byte offset into the global image. The values in bytes are written from that offset on,
    // one per byte.
    int at;
    std::vector<std::uint8_t> bytes;
};

// The zone's start, plus the offset of its periods block, plus the period number times the period
// size. Period numbers are zero-based, so PeriodAt(4, 2) is period 3 of zone 4.
int PeriodAt(int zone, int period)
{
    return VLLayout::kTimeZones.At(zone) + VLLayout::TimeZone::kPeriods + period * VLLayout::TimeZone::kPeriodSize;
}

// WriteUnshowableValues plants each entry, and ExpectSameBytes uses each entry's label to name the
// value behind a failing byte.
const UnshowableValue kUnshowableValues[] = {
    {"a period ending past 24:00", PeriodAt(1, 0), {8, 0, 25, 30}},
    {"a period beginning past 24:00", PeriodAt(3, 0), {25, 0, 6, 0}},
    {"an erased period", PeriodAt(2, 1), {255, 255, 255, 255}},
    {"an erased begin ending at midnight", PeriodAt(17, 3), {255, 255, 0, 0}},
    {"a period of minutes past 59", PeriodAt(4, 2), {1, 75, 2, 0}},
    {"a period beginning at 25:30, ending at 01:75", PeriodAt(4, 0), {25, 30, 1, 75}},
    {"a PBX digit outside its list", VLLayout::kPbxDigit, {20}},
    {"a postal key door outside its list", VLLayout::kPostKeyChannel, {9}},
    {"a directory code length outside its list", VLLayout::kDirCodeLength, {7}},
    {"a downlight on time of 100 hours", VLLayout::kDownlightTimes.At(0) + VLLayout::kDownlightOn, {0x17, 0x70}},
    {"a downlight off time past 24:00", VLLayout::kDownlightTimes.At(0) + VLLayout::kDownlightOn + 2, {0x05, 0xDC}},
    {"a button schedule beyond its list", VLLayout::kButtonSchedules.At(0), {200}},
    {"a holiday after an empty slot", VLLayout::kHolidays.At(1), {3, 17}},
    {"a holiday without a month", VLLayout::kHolidays.At(2), {0, 9}},
    {"an expiring holiday without a year", VLLayout::kExpiringHolidays.At(5), {7, 4, 0}},
    {"a door group schedule beyond its list", VLLayout::kDoorValGroups.At(3), {40}},
    {"a door group zone beyond its spin", VLLayout::kDoorValGroups.At(3) + 1, {200}},
};

// One Apply of the editor as it opened on those values, after change, then
// leaving it: every other byte of the image and of its file stays, and the
// next run sends only what changed.
struct ApplyCase
{
    const char* way;
    std::function<void(CNetworkSettingDlg*)> change;
    // Image offsets paired with the byte each must hold after Apply. An empty list means no byte
    // may change.
    std::vector<std::pair<int, std::uint8_t>> changed;
};

class EditorOnUnshowableValues : public Editor
{
protected:
    void SetUp() override
    {
        Editor::SetUp();
        WriteUnshowableValues();
    }

    // The image, its file and the panels hold the table's values again.
    void WriteUnshowableValues()
    {
        for (const UnshowableValue& v : kUnshowableValues) {
            for (std::size_t i = 0; i < v.bytes.size(); ++i)
                doc->m_globalMemory.SetByte(v.at + static_cast<int>(i), v.bytes[i]);
        }
        // The group name is 20 characters longer than its field. It is written with 0 (write) and
        // exchanged into the file. The run that follows is prepared and dropped, so the panels
        // count as already holding these values.
        QString name = kLongName;
        doc->DoorValGroupName(1, name, 0);
        ASSERT_TRUE(doc->ExchangeGlobalSettings(false, false));
        ASSERT_EQ(doc->PrepareNetworkProgramming(0, 0), 1);
        ASSERT_TRUE(doc->ClearNetCommands());
        doc->SetDataToProgram(0);
    }

    // Returns the label of the table entry that covers offset, or a fixed text when no entry does.
    static QString Named(int offset)
    {
        for (const UnshowableValue& v : kUnshowableValues) {
            if (offset >= v.at && offset < v.at + static_cast<int>(v.bytes.size()))
                return QString::fromLatin1(v.value);
        }
        return QStringLiteral("no stored value of the table");
    }
    // Checks the size first, then every byte. Each mismatch names its offset and the planted value
    // there.
    static void ExpectSameBytes(const QByteArray& now, const QByteArray& expected, const char* what)
    {
        ASSERT_EQ(now.size(), expected.size()) << what;
        for (int i = 0; i < now.size(); ++i)
            EXPECT_EQ(static_cast<std::uint8_t>(now[i]), static_cast<std::uint8_t>(expected[i]))
                << what << " byte " << i << ": " << Named(i).toStdString();
    }
    // Returns a copy of the document's image as it stands now.
    QByteArray Image() const
    {
        const VLImage& image = doc->m_globalMemory.Image();
        return QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()));
    }

    // expected is the image before the editor opens, with the case's bytes written in.
    void Run(const ApplyCase& c)
    {
        SCOPED_TRACE(c.way);
        QByteArray expected = Image();
        for (const auto& [at, byte] : c.changed)
            expected[at] = static_cast<char>(byte);
        CNetworkSettingDlg* editor = OpenEditor();
        ASSERT_NE(editor, nullptr);
        // Every page is shown once, and showing them must not count as an edit.
        for (int index = 0; index < editor->Tabs()->count(); ++index)
            editor->Tabs()->setCurrentIndex(index);
        EXPECT_FALSE(editor->HoldsUnappliedChanges()) << "opened and moved about in";
        c.change(editor);
        EXPECT_EQ(editor->HoldsUnappliedChanges(), !c.changed.empty()) << "what the operator entered is an edit";
        ASSERT_TRUE(editor->OnApply());
        ExpectSameBytes(Image(), expected, "image after Apply");
        ExpectSameBytes(GlobalSettingsFile(), expected, "file after Apply");
        EXPECT_FALSE(editor->HoldsUnappliedChanges()) << "after Apply";
        Leave();
        ExpectSameBytes(Image(), expected, "image after leaving");
        QString name;
        doc->DoorValGroupName(1, name, 1);
        EXPECT_EQ(name, kLongName) << "a group name longer than its field";
        EXPECT_EQ(doc->GetDataToProgram(), c.changed.empty() ? 0 : 1);

        // After the checks on image, file, name and flag, the queue is read. With no change it
        // must be empty.
        ASSERT_EQ(doc->PrepareNetworkProgramming(0, 0), 1);
        const auto nodes = ReadStoredCommandsByNode(*doc);
        if (c.changed.empty()) {
            ASSERT_TRUE(nodes.empty()) << "nothing to send";
        }
        for (const auto& [address, commands] : nodes) {
            SCOPED_TRACE(address);
            // One write of the unit that holds the change, carrying each
            // stored value of the table in it as the panel already has it.
            ASSERT_EQ(commands.size(), 2u);
            const QByteArray& write = commands[0].command.m_payload;
            EXPECT_EQ(commands[0].command.m_kind, NetKind::MemoryWrite);
            constexpr int kHeader = 5;
            ASSERT_GT(write.size(), kHeader);
            EXPECT_EQ(static_cast<std::uint8_t>(write[0]), 0) << "the settings image";
            // The write's header is the image byte, then a 16-bit unit number and a 16-bit length,
            // both high byte first, so the data starts at byte 5.
            const int unit = (static_cast<std::uint8_t>(write[1]) << 8) | static_cast<std::uint8_t>(write[2]);
            const int length = (static_cast<std::uint8_t>(write[3]) << 8) | static_cast<std::uint8_t>(write[4]);
            ASSERT_EQ(write.size(), kHeader + length);
            // The unit is the first changed offset divided by the length. For example, with a
            // length of 256, offset 300 lies in unit 1.
            EXPECT_EQ(unit, c.changed.front().first / length);
            for (const UnshowableValue& v : kUnshowableValues) {
                for (std::size_t i = 0; i < v.bytes.size(); ++i) {
                    // The planted byte's position inside the written unit. Only positions within
                    // the unit are compared.
                    const int at = v.at + static_cast<int>(i) - unit * length;
                    if (at >= 0 && at < length) {
                        EXPECT_EQ(static_cast<std::uint8_t>(write[kHeader + at]),
                                  static_cast<std::uint8_t>(expected[v.at + static_cast<int>(i)]))
                            << v.value;
                    }
                }
            }
        }
        // Clears the queue and the flag so that Run can be called again on the same fixture.
        ASSERT_TRUE(doc->ClearNetCommands());
        doc->SetDataToProgram(0);
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
    }

    // Longer than the name field, so the field shows only the first kNameLength characters.
    inline static const QString kLongName = QString(CValGroupModel::kNameLength + 20, QLatin1Char('N'));
};

// The operator types a card facility code, changes nothing at all, or
// presses keys that change no character of a field.
TEST_F(EditorOnUnshowableValues, ApplyKeepsEveryByteTheOperatorDidNotChange)
{
    // Opening, showing every page and applying with no edit must leave every planted byte and
    // queue nothing.
    Run({"nothing changed", [](CNetworkSettingDlg*) {}, {}});
    Run({"a card facility code typed", [](CNetworkSettingDlg* editor) { TypeCardCode(editor, QStringLiteral("4660")); },
         {{VLLayout::kCardFacilityCodes.At(0), 0x12}, {VLLayout::kCardFacilityCodes.At(0) + 1, 0x34}}});
    // End, Delete and x on the full time mask, and End and x on a name field that is already full,
    // leave both texts as they were, so nothing is held.
    Run({"keys that change no character of the downlight on time and the full group name",
         [this](CNetworkSettingDlg* editor) {
             QLineEdit* on = PageAt<CTabTimeCalendar>(editor, kCalendarPage)->OnField();
             ClickInto(on);
             PressKey(on, Qt::Key_End);
             PressKey(on, Qt::Key_Delete);
             TypeKeys(on, QStringLiteral("x"));
             EXPECT_EQ(on->text(), "10:00");
             QLineEdit* name = PageAt<CTabValGroups>(editor, kDoorGroupsPage)->NameEdit();
             ClickInto(name);
             PressKey(name, Qt::Key_End);
             TypeKeys(name, QStringLiteral("x"));
             EXPECT_EQ(name->text(), kLongName.left(CValGroupModel::kNameLength));
         },
         {}});
    // An edit undone back to the time the field showed, by keys or the field's menu.
    const struct
    {
        const char* way;
        std::function<void(QLineEdit*)> press;
    } undone[] = {
        {"Home, 2, Ctrl+Z on the downlight on time",
         [](QLineEdit* on) {
             PressKey(on, Qt::Key_Home);
             TypeKeys(on, QStringLiteral("2"));
             EXPECT_EQ(on->text(), "20:00");
             PressCtrlKey(on, Qt::Key_Z);
         }},
        {"Ctrl+A, Ctrl+X, Ctrl+Z on the downlight on time",
         [](QLineEdit* on) {
             PressCtrlKey(on, Qt::Key_A);
             PressCtrlKey(on, Qt::Key_X);
             EXPECT_EQ(on->text(), ":");
             PressCtrlKey(on, Qt::Key_Z);
         }},
        {"Home, 2 and the field menu's Undo on the downlight on time",
         [](QLineEdit* on) {
             PressKey(on, Qt::Key_Home);
             TypeKeys(on, QStringLiteral("2"));
             ChooseFromContextMenu(on, QStringLiteral("Undo"));
         }},
        {"Home, ':', Home, 2, Ctrl+Z on the downlight on time",
         [](QLineEdit* on) {
             PressKey(on, Qt::Key_Home);
             TypeKeys(on, QStringLiteral(":"));
             PressKey(on, Qt::Key_Home);
             TypeKeys(on, QStringLiteral("2"));
             PressCtrlKey(on, Qt::Key_Z);
         }},
        {"Home, 1 over itself, Ctrl+Z on the downlight on time",
         [](QLineEdit* on) {
             PressKey(on, Qt::Key_Home);
             TypeKeys(on, QStringLiteral("1"));
             PressCtrlKey(on, Qt::Key_Z);
         }},
    };
    // Each way edits the downlight on time and brings it back to 10:00, and none of them counts as
    // an entry.
    for (const auto& u : undone) {
        Run({u.way,
             [this, &u](CNetworkSettingDlg* editor) {
                 QLineEdit* on = PageAt<CTabTimeCalendar>(editor, kCalendarPage)->OnField();
                 ClickInto(on);
                 u.press(on);
                 EXPECT_EQ(on->text(), "10:00");
             },
             {}});
    }
    // A time refused at Apply was never stored: undone back to what the field
    // showed, it is no entry.
    Run({"Home, 9, an Apply that refuses it, Ctrl+Z on the downlight on time",
         [this](CNetworkSettingDlg* editor) {
             QLineEdit* on = PageAt<CTabTimeCalendar>(editor, kCalendarPage)->OnField();
             ClickInto(on);
             PressKey(on, Qt::Key_Home);
             TypeKeys(on, QStringLiteral("9"));
             {
                 // A nested script takes the refusal box, so the fixture's boxes stay empty for
                 // Run's final check.
                 MessageBoxScript refusal;
                 ASSERT_TRUE(editor->OnApply());
                 EXPECT_EQ(refusal.Texts(), QStringList{QStringLiteral(
                                                "The downlight on time \"90:00\" is not a time of day and was not "
                                                "stored.\n\nEnter a time from 00:00 to 23:59.")});
             }
             PressCtrlKey(on, Qt::Key_Z);
             EXPECT_EQ(on->text(), "10:00");
         },
         {}});
    // The mask's ':' typed only steps over it, wherever the cursor stands before it.
    for (const int right : {0, 1}) {
        // right 0 or 1 puts the cursor before the first or the second digit.
        Run({right == 0 ? "':' typed at the downlight on time's first digit" : "':' typed before its separator",
             [this, right](CNetworkSettingDlg* editor) {
                 QLineEdit* on = PageAt<CTabTimeCalendar>(editor, kCalendarPage)->OnField();
                 ClickInto(on);
                 PressKey(on, Qt::Key_Home);
                 for (int i = 0; i < right; ++i)
                     PressKey(on, Qt::Key_Right);
                 TypeKeys(on, QStringLiteral(":"));
                 EXPECT_EQ(on->text(), "10:00");
             },
             {}});
    }
}

// Zone 4's bar on its page, one pixel a minute, so that a drag lands on
// whole minutes and comes back to where it began.
QWidget* ZoneFourBar(CNetworkSettingDlg* editor)
{
    editor->Tabs()->setCurrentIndex(kZones1Page);
    // Lets the page lay out before the bar is resized.
    QApplication::processEvents();
    auto* zones = dynamic_cast<CTabTimeZones*>(editor->Tabs()->widget(kZones1Page));
    QWidget* bar = zones->Bar(4)->Widget();
    bar->resize(PeriodValues::kAllDay - 1, bar->height());
    return bar;
}

// Reads one period time of zone 4 in minutes. It gives -1 if the property could not be read.
std::int32_t ZoneFourTime(CNetworkSettingDlg* editor, int dispid)
{
    auto* zones = dynamic_cast<CTabTimeZones*>(editor->Tabs()->widget(kZones1Page));
    std::int32_t minutes = -1;
    zones->Bar(4)->Properties()->GetLong(dispid, &minutes);
    return minutes;
}

// What the operator enters is compared with the stored bytes, not with what
// the control showed: a time typed as its field shows a stored time of 100
// hours, a holiday list worked back to what it showed over an empty and a
// half-filled slot, a zone spin standing blank on 200 brought to 31, a
// period time of minutes past 59 dragged away and back or taken in the
// range dialog as it showed there. Zone 4's period 1, which begins at
// 25:30, keeps its bytes beside them until a right click takes its place.
TEST_F(EditorOnUnshowableValues, AnEntryThatDiffersFromTheStoredBytesIsStored)
{
    // The byte offsets the cases expect to change.
    const int downlightOn = VLLayout::kDownlightTimes.At(0) + VLLayout::kDownlightOn;
    const int thirdBegin = PeriodAt(4, 2);
    // Each case starts from freshly planted values, because the loop below writes them again
    // before each Run.
    const ApplyCase cases[] = {
        {"a begin stored 01:75 dragged away and back to 02:15",
         [](CNetworkSettingDlg* editor) {
             // The begin stored as hour 1, minute 75 reads on the bar as 135 minutes. Dragging
             // away and back gives the same minutes, yet it is an entry, stored as 2 and 15.
             QWidget* bar = ZoneFourBar(editor);
             EXPECT_EQ(ZoneFourTime(editor, QZ::BeginDispid(2)), 135);
             MouseAtX(bar, QEvent::MouseButtonPress, 140, Qt::LeftButton, Qt::LeftButton);
             MouseAtX(bar, QEvent::MouseMove, 200, Qt::NoButton, Qt::LeftButton);
             EXPECT_EQ(ZoneFourTime(editor, QZ::BeginDispid(2)), 195) << "dragged away";
             MouseAtX(bar, QEvent::MouseMove, 140, Qt::NoButton, Qt::LeftButton);
             MouseAtX(bar, QEvent::MouseButtonRelease, 140, Qt::LeftButton, Qt::NoButton);
             EXPECT_EQ(ZoneFourTime(editor, QZ::BeginDispid(2)), 135) << "and back";
         },
         {{thirdBegin, 2}, {thirdBegin + 1, 15}}},
        {"period 3 double-clicked and its times taken as the dialog shows them",
         [](CNetworkSettingDlg* editor) {
             // The range dialog shows the stored times normalised. Taking them as shown stores
             // proper hour and minute bytes for the begin.
             QWidget* bar = ZoneFourBar(editor);
             QStringList shown;
             DialogAnswer answer([&shown](QDialog& dialog) {
                 for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
                     shown.append(edit->text());
                 TypeRange(dialog, QStringLiteral("02:15"), QStringLiteral("02:00"));
             });
             MouseAtX(bar, QEvent::MouseButtonDblClick, 140, Qt::LeftButton, Qt::LeftButton);
             EXPECT_EQ(answer.opened, 1);
             EXPECT_EQ(shown, (QStringList{"02:15", "02:00"}));
         },
         {{thirdBegin, 2}, {thirdBegin + 1, 15}}},
        {"a new period by a right click, ending where the one it replaces ends",
         [](CNetworkSettingDlg* editor) {
             // A right click at minute 700 opens the range dialog for period 1. The entered range
             // replaces period 1's stored 25:30 begin.
             QWidget* bar = ZoneFourBar(editor);
             QString label;
             DialogAnswer answer([&label](QDialog& dialog) {
                 label = dialog.findChildren<QLabel*>().value(0)->text();
                 TypeRange(dialog, QStringLiteral("22:00"), QStringLiteral("02:15"));
             });
             MouseAtX(bar, QEvent::MouseButtonPress, 700, Qt::RightButton, Qt::RightButton);
             EXPECT_EQ(answer.opened, 1);
             EXPECT_EQ(label, "Enter range for Time period 1:");
         },
         {{PeriodAt(4, 0), 22}, {PeriodAt(4, 0) + 1, 0}, {PeriodAt(4, 0) + 2, 2}, {PeriodAt(4, 0) + 3, 15}}},
        {"the downlight on time typed as it shows",
         [this](CNetworkSettingDlg* editor) {
             // Typing 10:00 over the 10:00 the field shows stores those bytes in place of the
             // stored value the field could not show.
             QLineEdit* on = PageAt<CTabTimeCalendar>(editor, kCalendarPage)->OnField();
             EXPECT_EQ(on->text(), "10:00");
             TypeOver(on, QStringLiteral("10:00"));
             EXPECT_EQ(on->text(), "10:00");
         },
         {{downlightOn, 0x02}, {downlightOn + 1, 0x58}}},
        {"the downlight on time typed as it shows from its first digit, each over itself",
         [this](CNetworkSettingDlg* editor) {
             QLineEdit* on = PageAt<CTabTimeCalendar>(editor, kCalendarPage)->OnField();
             ClickInto(on);
             PressKey(on, Qt::Key_Home);
             TypeKeys(on, QStringLiteral("1000"));
             EXPECT_EQ(on->text(), "10:00");
         },
         {{downlightOn, 0x02}, {downlightOn + 1, 0x58}}},
        {"the holiday shown deleted and added again",
         [this](CNetworkSettingDlg* editor) {
             // Deleting and adding the one holiday shown writes it into slot 0, clears slot 1 and
             // clears the day byte of slot 2.
             auto* calendar = PageAt<CTabTimeCalendar>(editor, kCalendarPage);
             ASSERT_EQ(calendar->List(false)->count(), 1);
             calendar->List(false)->setCurrentRow(0);
             MessageBoxScript asked({IDYES});
             calendar->DeleteButton(false)->click();
             EXPECT_EQ(asked.Texts(), QStringList{"Are you sure you want to remove this holiday?"});
             calendar->MonthList()->setCurrentIndex(2);
             calendar->DayList()->setCurrentIndex(16);
             calendar->AddButton(false)->click();
             EXPECT_EQ(calendar->List(false)->item(0)->text(), "March, 17");
         },
         {{VLLayout::kHolidays.At(0), 3},
          {VLLayout::kHolidays.At(0) + 1, 17},
          {VLLayout::kHolidays.At(1), 0},
          {VLLayout::kHolidays.At(1) + 1, 0},
          {VLLayout::kHolidays.At(2) + 1, 0}}},
        {"a door group's zone beyond its spin moved down and back up to 31",
         [this](CNetworkSettingDlg* editor) {
             // Group 3's first zone, stored as 200, shows blank. Stepping down and back up lands
             // on 31, which is stored, and zone 31's day boxes come on.
             auto* groups = PageAt<CTabValGroups>(editor, kDoorGroupsPage);
             groups->GroupSpin()->setValue(3);
             EXPECT_EQ(groups->ZoneSpin(0)->text(), "") << "no zone number the group does not have";
             groups->ZoneSpin(0)->stepDown();
             groups->ZoneSpin(0)->stepUp();
             EXPECT_EQ(groups->ZoneSpin(0)->text(), "31");
             EXPECT_TRUE(groups->DayBox(0, 0)->isEnabled()) << "zone 31's days show";
         },
         {{VLLayout::kDoorValGroups.At(3) + 1, 31}}},
    };
    for (const ApplyCase& c : cases) {
        WriteUnshowableValues();
        Run(c);
    }
}

// A group name longer than its field shows cut short: typed back to what it
// showed, it is the operator's name and is stored.
TEST_F(EditorOnUnshowableValues, AGroupNameTypedAsItShowsIsStored)
{
    // The name shows cut to its field. End, Backspace and N bring the same text back, yet it
    // counts as an edit and is stored cut short.
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    QLineEdit* name = PageAt<CTabValGroups>(editor, kDoorGroupsPage)->NameEdit();
    const QString shown = kLongName.left(CValGroupModel::kNameLength);
    EXPECT_EQ(name->text(), shown);
    PressKey(name, Qt::Key_End);
    PressKey(name, Qt::Key_Backspace);
    TypeKeys(name, QStringLiteral("N"));
    EXPECT_EQ(name->text(), shown);
    EXPECT_TRUE(editor->HoldsUnappliedChanges());
    ASSERT_TRUE(editor->OnApply());
    EXPECT_FALSE(editor->HoldsUnappliedChanges());
    Leave();
    QString stored;
    doc->DoorValGroupName(1, stored, 1);
    EXPECT_EQ(stored, shown);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

// A text field of the editor and where what it shows is kept.
struct EditorField
{
    // page is the tab holding the field. field finds the control on an open editor, stored reads
    // the document's value, and planted is what Plant writes first.
    const char* name;
    int page;
    QLineEdit* (*field)(CNetworkSettingDlg*);
    QString (*stored)(CWFDoc&);
    // Its value is in the panels' settings image.
    bool sent;
    const char* planted;
};

// Reads both downlight times and returns the one asked for.
QString StoredDownlight(CWFDoc& doc, bool on)
{
    QString onTime;
    QString offTime;
    doc.DownlightTimes(onTime, offTime, 1);
    return on ? onTime : offTime;
}

// The downlight times are in the settings image, so sent is true. The group names below are not in
// the image (sent false).
const EditorField kDownlightOn{
    "the downlight on time", kCalendarPage,
    [](CNetworkSettingDlg* editor) { return PageAt<CTabTimeCalendar>(editor, kCalendarPage)->OnField(); },
    [](CWFDoc& doc) { return StoredDownlight(doc, true); }, true, "07:00"};
const EditorField kDownlightOff{
    "the downlight off time", kCalendarPage,
    [](CNetworkSettingDlg* editor) { return PageAt<CTabTimeCalendar>(editor, kCalendarPage)->OffField(); },
    [](CWFDoc& doc) { return StoredDownlight(doc, false); }, true, "18:00"};
const EditorField kDoorGroupName{
    "door group 1's name", kDoorGroupsPage,
    [](CNetworkSettingDlg* editor) { return PageAt<CTabValGroups>(editor, kDoorGroupsPage)->NameEdit(); },
    [](CWFDoc& doc) {
        QString name;
        doc.DoorValGroupName(1, name, 1);
        return name;
    },
    false, "Front"};
const EditorField kFloorGroupName{
    "floor group 1's name", kFloorGroupsPage,
    [](CNetworkSettingDlg* editor) { return PageAt<CTabValGroups>(editor, kFloorGroupsPage)->NameEdit(); },
    [](CWFDoc& doc) {
        QString name;
        doc.FloorValGroupName(1, 1, name);
        return name;
    },
    false, "Upper"};

// Keys on one field, Apply, more keys on it, and Apply again.
struct FieldKeysAcrossApply
{
    // first runs before the first Apply and then before the second. shows is the text expected
    // after then.
    const EditorField& field;
    const char* keys;
    std::function<void(QLineEdit*)> first;
    std::function<void(QLineEdit*)> then;
    QString shows;
};

// The fields' planted values, and the panels holding them.
class EditorAcrossApply : public Editor
{
protected:
    // Writes all four planted values through the document, with 0 selecting the write. It then
    // drops the queue, so each Run starts from the same stored values.
    void Plant()
    {
        QString on = QString::fromLatin1(kDownlightOn.planted);
        QString off = QString::fromLatin1(kDownlightOff.planted);
        ASSERT_TRUE(doc->DownlightTimes(on, off, 0));
        QString door = QString::fromLatin1(kDoorGroupName.planted);
        doc->DoorValGroupName(1, door, 0);
        QString floor = QString::fromLatin1(kFloorGroupName.planted);
        doc->FloorValGroupName(1, 0, floor);
        ASSERT_TRUE(doc->ExchangeGlobalSettings(false, false));
        ASSERT_EQ(doc->PrepareNetworkProgramming(0, 0), 1);
        ASSERT_TRUE(doc->ClearNetCommands());
        doc->SetDataToProgram(0);
    }

    // After each Apply the field shows what is stored; between them the page
    // holds what it shows as a change when that differs from what the first
    // Apply stored; the page opened again shows it, and the panels get it.
    void Run(const FieldKeysAcrossApply& c)
    {
        SCOPED_TRACE(std::string(c.field.name) + ": " + c.keys);
        Plant();
        const QString opened = QString::fromLatin1(c.field.planted);
        ASSERT_EQ(c.field.stored(*doc), opened);
        CNetworkSettingDlg* editor = OpenEditor();
        ASSERT_NE(editor, nullptr);
        editor->Tabs()->setCurrentIndex(c.field.page);
        QLineEdit* field = c.field.field(editor);
        ClickInto(field);
        c.first(field);
        ASSERT_TRUE(editor->OnApply());
        const QString applied = field->text();
        EXPECT_EQ(c.field.stored(*doc), applied) << "the first Apply";
        ClickInto(field);
        c.then(field);
        EXPECT_EQ(field->text(), c.shows);
        // A change is held only when the text differs from what the first Apply stored.
        EXPECT_EQ(editor->HoldsUnappliedChanges(), c.shows != applied);
        ASSERT_TRUE(editor->OnApply());
        EXPECT_FALSE(editor->HoldsUnappliedChanges());
        EXPECT_EQ(c.field.stored(*doc), c.shows) << "the second Apply";
        Leave();
        EXPECT_EQ(c.field.stored(*doc), c.shows) << "after leaving";

        editor = OpenEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(c.field.field(editor)->text(), c.shows) << "opened again";
        Leave();
        ASSERT_EQ(doc->PrepareNetworkProgramming(0, 0), 1);
        const auto nodes = ReadStoredCommandsByNode(*doc);
        // The three controllers get commands only when the field is in the image and its final
        // text differs from the planted one.
        EXPECT_EQ(nodes.size(), c.field.sent && c.shows != opened ? 3u : 0u) << "the panels that get it";
        ASSERT_TRUE(doc->ClearNetCommands());
        doc->SetDataToProgram(0);
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
    }
};

// An undo across an Apply is an edit like any other: what it brings back,
// the text the page opened with included, is stored and sent as the field
// shows it; an undo or redo back to the applied text stores nothing more.
TEST_F(EditorAcrossApply, AnUndoAfterApplyIsStoredAsTheFieldShowsIt)
{
    // Each helper returns a closure that works on the field given at run time.
    const auto home = [](const char* text) {
        return [text](QLineEdit* field) {
            PressKey(field, Qt::Key_Home);
            TypeKeys(field, QString::fromLatin1(text));
        };
    };
    const auto undo = [](QLineEdit* field) { PressCtrlKey(field, Qt::Key_Z); };
    const auto menuUndo = [](QLineEdit* field) { ChooseFromContextMenu(field, QStringLiteral("Undo")); };
    // Undo and then Ctrl+Shift+Z, which redoes the undone edit.
    const auto redo = [](QLineEdit* field) {
        PressCtrlKey(field, Qt::Key_Z);
        PressKey(field, Qt::Key_Z, QString(), Qt::ControlModifier | Qt::ShiftModifier);
    };
    const auto typedOver = [](const char* text) {
        return [text](QLineEdit* field) {
            PressCtrlKey(field, Qt::Key_A);
            TypeKeys(field, QString::fromLatin1(text));
        };
    };
    // Downlight off is planted at 18:00. Home and 0 make it 08:00, which is applied. The undo
    // after Apply brings 18:00 back, and it is stored and sent.
    const FieldKeysAcrossApply cases[] = {
        {kDownlightOff, "Home, 0, Apply, Ctrl+Z", home("0"), undo, "18:00"},
        {kDownlightOff, "Home, 0, Apply, the field menu's Undo", home("0"), menuUndo, "18:00"},
        {kDownlightOff, "Home, 0, Apply, Home, 2, Ctrl+Z", home("0"),
         [&](QLineEdit* field) {
             home("2")(field);
             undo(field);
         },
         "08:00"},
        {kDownlightOff, "Home, 0, Apply, Ctrl+Z, Ctrl+Shift+Z", home("0"), redo, "08:00"},
        {kDownlightOff, "Home, 0, Apply, Home, 1, 9", home("0"), home("19"), "19:00"},
        {kDownlightOn, "Home, Right, 8, Apply, Ctrl+Z, Home, Right, 9",
         [](QLineEdit* field) {
             // On 07:00, the 8 typed after the first digit makes 08:00. After the undo, 9 in the
             // same place makes 09:00.
             PressKey(field, Qt::Key_Home);
             PressKey(field, Qt::Key_Right);
             TypeKeys(field, QStringLiteral("8"));
         },
         [](QLineEdit* field) {
             PressCtrlKey(field, Qt::Key_Z);
             PressKey(field, Qt::Key_Home);
             PressKey(field, Qt::Key_Right);
             TypeKeys(field, QStringLiteral("9"));
         },
         "09:00"},
        {kDownlightOn, "nothing, Apply, Home, 1, Ctrl+Z", [](QLineEdit*) {},
         [&](QLineEdit* field) {
             // Home, 1 and undo end on 07:00, which equals what the first Apply stored, so nothing
             // more is held or sent.
             home("1")(field);
             undo(field);
         },
         "07:00"},
    };
    for (const FieldKeysAcrossApply& c : cases)
        Run(c);
    for (const EditorField* name : {&kDoorGroupName, &kFloorGroupName}) {
        const QString opened = QString::fromLatin1(name->planted);
        // Main is typed over the planted name and applied. An undo brings the planted name back
        // and stores it, and a redo or a second edit stores the text the field shows.
        const FieldKeysAcrossApply names[] = {
            {*name, "Ctrl+A, Main, Apply, Ctrl+Z", typedOver("Main"), undo, opened},
            {*name, "Ctrl+A, Main, Apply, the field menu's Undo", typedOver("Main"), menuUndo, opened},
            {*name, "Ctrl+A, Main, Apply, End, Backspace, Ctrl+Z", typedOver("Main"),
             [&](QLineEdit* field) {
                 PressKey(field, Qt::Key_End);
                 PressKey(field, Qt::Key_Backspace);
                 undo(field);
             },
             "Main"},
            {*name, "Ctrl+A, Main, Apply, Ctrl+Z, Ctrl+Shift+Z", typedOver("Main"), redo, "Main"},
            {*name, "Ctrl+A, Main, Apply, Ctrl+Z, Ctrl+A, Side", typedOver("Main"),
             [&](QLineEdit* field) {
                 undo(field);
                 typedOver("Side")(field);
             },
             "Side"},
        };
        for (const FieldKeysAcrossApply& c : names)
            Run(c);
    }
}

// Without the global right the pages only show: Apply stores nothing of
// them, whatever the operator chose on a page he may change.
class EditorOnUnshowableValuesWithoutGlobalRight : public EditorOnUnshowableValues
{
protected:
    void SetUp() override
    {
        EditorOnUnshowableValues::SetUp();
        // Logs in the operator who lacks the right after the values are planted.
        LogInPlainOperator(app, 4);
    }
};

TEST_F(EditorOnUnshowableValuesWithoutGlobalRight, ApplyKeepsEveryByte)
{
    Run({"nothing changed", [](CNetworkSettingDlg*) {}, {}});
    // The anti-passback page remains the operator's: index 3 is stored as 4, and it is the only
    // byte that changes.
    Run({"an anti-passback time chosen",
         [this](CNetworkSettingDlg* editor) {
             QComboBox* list = PageAt<CTabAntiPassDlg>(editor, kAntiPassbackPage)->TimeList();
             list->setCurrentIndex(3);
             emit list->activated(3);
         },
         {{VLLayout::kAntiPassbackTime, 4}}});
}

// Zone 1's bar edited in each of its three ways, its period 1 at first
// 10:00 to 12:00: the change holds the switch and Apply stores it.
TEST_F(Editor, ABarEditedInAnyOfItsWaysIsHeldAndApplied)
{
    // Each way works zone 1's bar and lists the four period times expected after Apply.
    const struct
    {
        const char* way;
        std::function<void(QWidget*)> work;
        // Begin and end of periods 1 and 2 once applied; a dragged end is
        // wherever the bar's pixels put it, past 12:00.
        std::array<std::int32_t, 4> periods;
    } cases[] = {
        {"an end dragged",
         [](QWidget* bar) {
             // Pressed inside the period nearer its end, which it grabs.
             MouseOnBar(bar, QEvent::MouseButtonPress, 700, Qt::LeftButton, Qt::LeftButton);
             // Moves the grabbed end to minute 820, then releases it there.
             MouseOnBar(bar, QEvent::MouseMove, 820, Qt::NoButton, Qt::LeftButton);
             MouseOnBar(bar, QEvent::MouseButtonRelease, 820, Qt::LeftButton, Qt::NoButton);
         },
         {600, -1, 0, 0}},
        {"a period added by a right click and the range dialog",
         [](QWidget* bar) {
             DialogAnswer answer([](QDialog& dialog) { TypeRange(dialog, "22:00", "23:30"); });
             MouseOnBar(bar, QEvent::MouseButtonPress, 300, Qt::RightButton, Qt::RightButton);
             EXPECT_EQ(answer.opened, 1);
         },
         {600, 720, 1320, 1410}},
        {"times typed after a double click",
         [](QWidget* bar) {
             DialogAnswer answer([](QDialog& dialog) { TypeRange(dialog, "09:15", "12:00"); });
             MouseOnBar(bar, QEvent::MouseButtonDblClick, 660, Qt::LeftButton, Qt::LeftButton);
             EXPECT_EQ(answer.opened, 1);
         },
         {555, 720, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        CNetworkSettingDlg* editor = OpenEditor();
        ASSERT_NE(editor, nullptr);
        editor->Tabs()->setCurrentIndex(kZones1Page);
        QApplication::processEvents();
        CScheduleBar* bar = PageAt<CTabTimeZones>(editor, kZones1Page)->Bar(1);
        ILongProperties* periods = bar->Properties();
        ASSERT_NE(periods, nullptr);
        PeriodValues first;
        // Period 1 is set to 10:00 to 12:00 (600 to 720 minutes) and applied first, so each way
        // starts with nothing held.
        first.m_minutes = {600, 720, 0, 0, 0, 0, 0, 0};
        first.CopyTo(*periods);
        ASSERT_TRUE(editor->OnApply());
        ASSERT_FALSE(editor->HoldsUnappliedChanges());

        c.work(bar->Widget());
        EXPECT_TRUE(editor->HoldsUnappliedChanges());
        ASSERT_TRUE(editor->OnApply());
        EXPECT_FALSE(editor->HoldsUnappliedChanges());
        PeriodValues stored;
        std::array<std::uint8_t, 20> record{};
        // Reads zone 1 back from the document. Only periods 1 and 2 are compared.
        doc->ExchangeTimeZone(record, stored, 1, 1);
        std::array<std::int32_t, 4> applied{stored.m_minutes[0], stored.m_minutes[1], stored.m_minutes[2],
                                            stored.m_minutes[3]};
        // For a dragged end, the test only requires it to lie past 780 minutes, then replaces it
        // with -1 so it matches the case.
        if (c.periods[1] < 0) {
            EXPECT_GT(applied[1], 780);
            applied[1] = -1;
        }
        EXPECT_EQ(applied, c.periods);
        // Cancel closes the editor, so the next way opens it fresh.
        editor->CancelButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

// Floor schedules are global programming: without its right the grid only
// shows and Apply leaves the floors' Sched as it was.
TEST_F(Editor, TheFloorScheduleGridChangesOnlyWithTheGlobalRight)
{
    // One case with the right and one without. Each case restores floor 0's schedule and the flag
    // at its end.
    for (const OperatorCase& who : CasesForRight(PageLayout::kGlobalProgrammingPrivilege)) {
        SCOPED_TRACE(who.who);
        ASSERT_NO_FATAL_FAILURE(who.logIn(app));
        CNetworkSettingDlg* editor = OpenEditor();
        ASSERT_NE(editor, nullptr);
        editor->Tabs()->setCurrentIndex(kFloorGridPage);
        QTableWidget* grid = PageAt<CRPFloorGrid>(editor, kFloorGridPage)->Grid();
        ASSERT_GT(grid->columnCount(), 0);
        QTableWidgetItem* cell = grid->item(0, 0);
        // The cell can be ticked only with the right, but the tick is set either way. Without the
        // right, Apply must ignore it.
        EXPECT_EQ((cell->flags() & Qt::ItemIsUserCheckable) != 0, who.holdsRight);
        cell->setCheckState(Qt::Checked);
        EXPECT_TRUE(editor->OnApply());
        EXPECT_EQ(RowsOfFloor(0).scheds, std::set<std::int32_t>{who.holdsRight ? 1 : 0});
        EXPECT_EQ(doc->GetDataToProgram(), who.holdsRight ? 1 : 0);
        editor->CancelButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Puts floor 0's schedule back to 0 for the next case.
        FloorRows::WriteSchedules(g_setFloorNames, {{0, 0}});
        doc->SetDataToProgram(0);
    }
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

// Ticks not yet applied stay through whatever shows the grid again; Apply
// then stores them.
TEST_F(Editor, FloorScheduleTicksSurviveTheGridShownAgainAndApplyStoresThem)
{
    const struct
    {
        const char* way;
        std::function<void(CNetworkSettingDlg*)> showAgain;
    } cases[] = {
        {"another page and back",
         [](CNetworkSettingDlg* editor) {
             editor->Tabs()->setCurrentIndex(kFloorNamesPage);
             editor->Tabs()->setCurrentIndex(kFloorGridPage);
         }},
        {"the window minimised and restored",
         [this](CNetworkSettingDlg*) {
             // Minimising and hiding work on the whole main frame, so the grid is hidden and then
             // shown again by the window system.
             frame->showMinimized();
             QApplication::processEvents();
             frame->showNormal();
             QApplication::processEvents();
         }},
        {"the window hidden and shown again",
         [this](CNetworkSettingDlg*) {
             frame->hide();
             QApplication::processEvents();
             frame->show();
             QApplication::processEvents();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        CNetworkSettingDlg* editor = OpenEditor();
        ASSERT_NE(editor, nullptr);
        editor->Tabs()->setCurrentIndex(kFloorGridPage);
        QApplication::processEvents();
        QTableWidget* grid = PageAt<CRPFloorGrid>(editor, kFloorGridPage)->Grid();
        ASSERT_GT(grid->columnCount(), 0);
        grid->item(0, 0)->setCheckState(Qt::Checked);
        c.showAgain(editor);
        // The grid shown again must keep the tick that was not applied and still count it as held.
        EXPECT_EQ(grid->item(0, 0)->checkState(), Qt::Checked);
        EXPECT_TRUE(editor->HoldsUnappliedChanges());
        EXPECT_TRUE(editor->OnApply());
        EXPECT_EQ(RowsOfFloor(0).scheds, std::set<std::int32_t>{1});
        EXPECT_EQ(doc->GetDataToProgram(), 1);
        editor->CancelButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FloorRows::WriteSchedules(g_setFloorNames, {{0, 0}});
        doc->SetDataToProgram(0);
    }
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

class EditorWithoutGlobalRight : public Editor
{
protected:
    void SetUp() override
    {
        Editor::SetUp();
        // Logs in an operator without the global right after the fixture's start.
        LogInPlainOperator(app, 4);
    }
};

TEST_F(EditorWithoutGlobalRight, PagesCanBeBrowsedButNotChanged)
{
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    auto* groups = PageAt<CTabValGroups>(editor, kDoorGroupsPage);
    // The group spin only chooses what is shown, so it stays enabled, and moving it changes the
    // group the model holds.
    EXPECT_TRUE(groups->GroupSpin()->isEnabled());
    EXPECT_FALSE(groups->NameEdit()->isEnabled());
    EXPECT_FALSE(groups->ScheduleList()->isEnabled());
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_FALSE(groups->ZoneSpin(slot)->isEnabled());
    groups->GroupSpin()->setValue(7);
    EXPECT_EQ(groups->Model().Group(), 7);

    auto* zones = PageAt<CTabTimeZones>(editor, kZones1Page);
    EXPECT_FALSE(zones->DayBox(1, 0)->isEnabled());
    ASSERT_NE(zones->Bar(1)->Properties(), nullptr);
    EXPECT_FALSE(BarIsActive(*zones->Bar(1))) << "periods cannot be dragged";
    EXPECT_FALSE(PageAt<CTabFacilityCodes>(editor, kFacilityCodesPage)->CardField(0)->isEnabled());
    EXPECT_FALSE(PageAt<CTabTimeCalendar>(editor, kCalendarPage)->AddButton(true)->isEnabled());
    auto* doors = PageAt<CTabDoorSchedules>(editor, kDoorSchedulesPage);
    EXPECT_TRUE(doors->ScheduleList(1)->isEnabled());
    EXPECT_FALSE(doors->DoorList(1)->isEnabled());
    auto* telephone = PageAt<CTabTelephoneDirectory>(editor, kTelephonePage);
    EXPECT_FALSE(telephone->TalkTimeSpin()->isEnabled());
    EXPECT_FALSE(telephone->ResetButton()->isEnabled());
    EXPECT_TRUE(telephone->SetSpin()->isEnabled());
    EXPECT_TRUE(telephone->IgnoreCaseBox()->isEnabled());
    // A double click on a message opens no dialog for this operator.
    emit telephone->MessageList()->cellDoubleClicked(3, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    auto* floors = PageAt<CTabFloorNames>(editor, kFloorNamesPage);
    EXPECT_FALSE(floors->AddButton()->isVisibleTo(floors)) << "floors are named with the cardholder right";
    EXPECT_FALSE(floors->DeleteButton()->isVisibleTo(floors));
}

// Each page of the editor as an operator who lacks the global right sees it,
// a control it disabled then made to hold another value: Apply and leaving
// after it store nothing of it, in the image, the controllers, the floors or
// the directory settings. The ignore-case box stays every operator's.
TEST_F(Editor, EveryPageStoresNothingForAnOperatorWithoutItsRight)
{
    // Flips the box and reports whether it was disabled, that is, whether the operator could not
    // have flipped it.
    const auto toggle = [](QCheckBox* box) {
        box->setChecked(!box->isChecked());
        return !box->isEnabled();
    };
    const struct
    {
        const char* page;
        int index;
        // Makes the change; whether the operator could not have made it.
        std::function<bool(CNetworkSettingDlg*)> change;
    } cases[] = {
        {"Door Validation Groups", kDoorGroupsPage,
         [this](CNetworkSettingDlg* editor) {
             QLineEdit* name = PageAt<CTabValGroups>(editor, kDoorGroupsPage)->NameEdit();
             name->setText(QStringLiteral("Night shift"));
             name->setModified(true);
             return !name->isEnabled();
         }},
        {"Floor Validation Groups", kFloorGroupsPage,
         [this](CNetworkSettingDlg* editor) {
             QLineEdit* name = PageAt<CTabValGroups>(editor, kFloorGroupsPage)->NameEdit();
             name->setText(QStringLiteral("Night shift"));
             name->setModified(true);
             return !name->isEnabled();
         }},
        {"Time Zones 1-15", kZones1Page,
         [this, toggle](CNetworkSettingDlg* editor) {
             return toggle(PageAt<CTabTimeZones>(editor, kZones1Page)->DayBox(1, 0));
         }},
        {"Time Zones 16-31", kZones16Page,
         [this, toggle](CNetworkSettingDlg* editor) {
             return toggle(PageAt<CTabTimeZones>(editor, kZones16Page)->DayBox(16, 0));
         }},
        {"Door Schedules", kDoorSchedulesPage,
         [this](CNetworkSettingDlg* editor) {
             QListWidget* doors = PageAt<CTabDoorSchedules>(editor, kDoorSchedulesPage)->DoorList(0);
             QListWidgetItem* door = doors->item(0);
             door->setCheckState(door->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
             return !doors->isEnabled();
         }},
        {"Button Schedule", kButtonSchedulePage,
         [this](CNetworkSettingDlg* editor) {
             QComboBox* list = PageAt<CTabButtonSchedule>(editor, kButtonSchedulePage)->RelayList(0);
             list->setCurrentIndex((list->currentIndex() + 1) % list->count());
             return !list->isEnabled();
         }},
        {"Facility Codes", kFacilityCodesPage,
         [this](CNetworkSettingDlg* editor) {
             QLineEdit* code = PageAt<CTabFacilityCodes>(editor, kFacilityCodesPage)->CardField(0);
             code->setText(QStringLiteral("4660"));
             return !code->isEnabled();
         }},
        {"Telephone Directory", kTelephonePage,
         [this](CNetworkSettingDlg* editor) {
             QSpinBox* talk = PageAt<CTabTelephoneDirectory>(editor, kTelephonePage)->TalkTimeSpin();
             talk->setValue(talk->value() + 1);
             return !talk->isEnabled();
         }},
        {"Time & Calendar", kCalendarPage,
         [this](CNetworkSettingDlg* editor) {
             QLineEdit* on = PageAt<CTabTimeCalendar>(editor, kCalendarPage)->OnField();
             on->setText(QStringLiteral("07:30"));
             on->setModified(true);
             return !on->isEnabled();
         }},
        {"Floor Schedule", kFloorGridPage,
         [this](CNetworkSettingDlg* editor) {
             QTableWidget* grid = PageAt<CRPFloorGrid>(editor, kFloorGridPage)->Grid();
             QTableWidgetItem* cell = grid->item(0, 0);
             cell->setCheckState(Qt::Checked);
             // A cell that cannot be ticked is one the operator could not have changed.
             return !(cell->flags() & Qt::ItemIsUserCheckable);
         }},
    };
    // Every door's schedules: the door a tick names depends on the list's sort.
    const auto doorSchedules = [] {
        // Collects the four schedule fields of each of nodes 1 to 3.
        std::vector<std::int32_t> fields;
        g_setVestrels.Requery();
        for (int node = 1; node <= 3; ++node) {
            EXPECT_TRUE(g_setVestrels.FindByAddress(1, node));
            fields.insert(fields.end(), {g_setVestrels.m_DoorScheduleA, g_setVestrels.m_DoorScheduleB,
                                         g_setVestrels.m_DoorScheduleC, g_setVestrels.m_DoorScheduleD});
        }
        return fields;
    };
    // Every case below runs as an operator lacking the global programming right.
    LogInOperatorWithout(app, PageLayout::kGlobalProgrammingPrivilege);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // Takes snapshots before each page's change: the file, the door schedules, floor 0's
        // schedules and group 1's name. All must compare equal after Apply and leaving.
        const QByteArray file = GlobalSettingsFile();
        const std::vector<std::int32_t> doors = doorSchedules();
        const auto floor = RowsOfFloor(0).scheds;
        QString group;
        doc->DoorValGroupName(1, group, 1);
        CNetworkSettingDlg* editor = OpenEditor();
        ASSERT_NE(editor, nullptr);
        editor->Tabs()->setCurrentIndex(c.index);
        // Each change is made on a disabled control, and Apply must store nothing of it.
        EXPECT_TRUE(c.change(editor)) << "a control the operator may change";
        EXPECT_TRUE(editor->OnApply());
        Leave();
        EXPECT_EQ(GlobalSettingsFile(), file);
        EXPECT_EQ(doorSchedules(), doors);
        EXPECT_EQ(RowsOfFloor(0).scheds, floor);
        QString now;
        doc->DoorValGroupName(1, now, 1);
        EXPECT_EQ(now, group);
        EXPECT_EQ(doc->GetDataToProgram(), 0);
        ASSERT_EQ(doc->PrepareNetworkProgramming(0, 0), 1);
        EXPECT_TRUE(ReadStoredCommandsByNode(*doc).empty()) << "nothing to send";
        ASSERT_TRUE(doc->ClearNetCommands());
        doc->SetDataToProgram(0);
    }
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();

    // The ignore-case box stays enabled for this operator. A click on it is stored and marks data
    // to program.
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    QCheckBox* ignoreCase = PageAt<CTabTelephoneDirectory>(editor, kTelephonePage)->IgnoreCaseBox();
    ASSERT_TRUE(ignoreCase->isEnabled());
    const bool was = doc->m_bIgnoreCaseDirCodes != 0;
    ignoreCase->click();
    EXPECT_TRUE(editor->OnApply());
    EXPECT_EQ(doc->m_bIgnoreCaseDirCodes != 0, !was);
    EXPECT_EQ(doc->GetDataToProgram(), 1);
}

class EditorWithoutBars : public Editor
{
protected:
    // An empty registry, so no schedule bar class can be found.
    QString RegistryFile() const override { return env.Path("empty-registry.conf"); }
};

TEST_F(EditorWithoutBars, PagesShowPlaceholdersAndApplyStillWorks)
{
    // Lets the right view reach its width before the editor replaces it.
    QApplication::processEvents();
    const int rightWidth = frame->RightView()->width();
    ASSERT_GT(rightWidth, 0);
    WarningLog log;
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(boxes.Shown().isEmpty()) << "the operator cannot act on a class identifier";
    // One warning line for all the bars, no box, and the editor keeps the pane's width.
    EXPECT_EQ(log.Lines().size(), 1) << "logged once for all the bars";
    QApplication::processEvents();
    EXPECT_EQ(editor->width(), rightWidth) << "the editor keeps its pane";
    auto* zones = PageAt<CTabTimeZones>(editor, kZones1Page);
    EXPECT_EQ(zones->Bar(1)->Properties(), nullptr);
    EXPECT_EQ(zones->Bar(1)->Widget()->objectName(), QStringLiteral("ScheduleBarPlaceholder"));
    const QByteArray before = GlobalSettingsFile();
    // Unticking box 7 of zone 1 must still apply: bit 7 of the day mask is set, and the 16 period
    // bytes that start 4 bytes after the zone's start stay as stored.
    zones->DayBox(1, 7)->setChecked(false);
    EXPECT_TRUE(editor->OnApply());
    const QByteArray after = GlobalSettingsFile();
    const int dayMask = VLLayout::kTimeZones.At(1) + 1;
    EXPECT_EQ(static_cast<std::uint8_t>(after[dayMask]), static_cast<std::uint8_t>(before[dayMask]) | 0x80)
        << "unticking H sets bit 7 only";
    EXPECT_EQ(after.mid(VLLayout::kTimeZones.At(1) + 4, 16), before.mid(VLLayout::kTimeZones.At(1) + 4, 16))
        << "periods stay as stored";
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

// The program started without anyone registering the bar.
TEST_F(EditorWithoutBars, StartRegistersTheBarShippedBesideTheProgram)
{
    const QString clsid = QString::fromLatin1(QZ::kClsidQZCtrl);
    const QString shipped = QStringLiteral(TEST_PROGRAM_FOLDER "/zonectl/libzonectl.so");
    QString message;
    // Registering from a folder without the library fails with a message and registers nothing.
    EXPECT_FALSE(EnsureScheduleBarRegistered(env.Path("bare"), &message));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_TRUE(ControlRegistry().InprocServer(clsid).isEmpty());

    // Fresh, and once more after the registered library went away.
    for (const QString& before : {QString(), env.Path("gone/libzonectl.so")}) {
        SCOPED_TRACE(before.toStdString());
        // Plants a registration that points at a library that does not exist.
        if (!before.isEmpty())
            ControlRegistry().SetValue(QStringLiteral("CLSID\\%1\\InprocServer32").arg(clsid), {}, before);
        // From the program folder, the shipped library is registered both when nothing was
        // registered and when the registered path has gone.
        ASSERT_TRUE(EnsureScheduleBarRegistered(QStringLiteral(TEST_PROGRAM_FOLDER), &message)) << message.toStdString();
        EXPECT_EQ(ControlRegistry().InprocServer(clsid), shipped);
    }
    // What is registered and there stays as it is.
    EXPECT_TRUE(EnsureScheduleBarRegistered(env.Path("bare"), &message));

    // Opened after registration, the bars have properties and are not placeholders.
    CNetworkSettingDlg* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(boxes.Shown().isEmpty());
    auto* zones = PageAt<CTabTimeZones>(editor, kZones1Page);
    EXPECT_NE(zones->Bar(1)->Properties(), nullptr);
    EXPECT_NE(zones->Bar(1)->Widget()->objectName(), QStringLiteral("ScheduleBarPlaceholder"));
}

} // namespace
