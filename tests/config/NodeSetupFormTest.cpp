/*
 * Drives the node setup form through googletest on the demo data the test environment provides.
 * Each test opens a controller's settings form in the main frame's right pane and works its tab
 * pages as an operator would. It then checks the controller's row, the image file on disk, the
 * document's data-to-program flag and the commands the next programming run stores. The
 * NodeSetupForm fixture starts the application, opens forms by node through the global controllers
 * recordset, patches image files and decodes stored memory writes. Derived fixtures plant relay,
 * password and other bytes the pages cannot show, to prove that only what the operator enters
 * reaches the file and the panels. Every programming run is followed by clearing the queue and the
 * flag, so the next check starts with nothing to send.
 */
#include "app/CMainFrame.h"
#include "app/CWFApp.h"
#include "app/CWFDoc.h"
#include "app/RunState.h"
#include "app/ShellHooks.h"
#include "app/TaskState.h"
#include "common/SharedHelpers.h"
#include "config/CSingleVLFloorsForm.h"
#include "config/CSingleVLSettingForm.h"
#include "config/CTabCab.h"
#include "config/CTabCabGeneral.h"
#include "config/CTabNodeGeneral.h"
#include "config/CTabNodeModem.h"
#include "config/CTabNodeNames.h"
#include "config/CTabNodeObstacleXmtrs.h"
#include "config/CTabNodePasswords.h"
#include "config/CTabNodeRelays.h"
#include "config/ZoneNumberSpin.h"
#include "config/CTabNodeRemoteDevice.h"
#include "config/ConfigViews.h"
#include "config/NodeSetupLayout.h"
#include "config/PageLayout.h"
#include "database/FloorRows.h"
#include "database/GlobalRecordsets.h"
#include "image/NetworkPasswords.h"
#include "image/VLMemoryLayout.h"
#include "link/CNetCommand.h"
#include "link/NetCommandKinds.h"
#include "platform/ControlRegistry.h"
#include "platform/Database.h"
#include "platform/WindowMessages.h"
#include "tests/app/PlainOperator.h"
#include "tests/app/StoredCommandReader.h"
#include "tests/config/ControlChanges.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/OperatorKeys.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/StandInViews.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Prints a QString in googletest failure messages as its text in double quotes, converted with
// toStdString, so a failed comparison of two QStrings is readable.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Tab indexes of the node form's pages, in the order the first test checks their titles: Names at
// 0 through General at 7.
constexpr int kNamesPage = 0;
constexpr int kRelaysPage = 1;
constexpr int kModemPage = 2;
constexpr int kPasswordsPage = 3;
constexpr int kDevicesPage = 4;
constexpr int kObstaclesPage = 5;
constexpr int kElevatorPage = 6;
constexpr int kGeneralPage = 7;
// Keys of ReadStoredCommandsByNode's map for nodes 1 to 3 at address 1: 1 shifted four bits left,
// or'd with the node number, gives 17, 18 and 19.
constexpr int kNodeA1 = (1 << 4) | 1;
constexpr int kNodeA2 = (1 << 4) | 2;
constexpr int kNodeA3 = (1 << 4) | 3;
// Positions in the lists of DV1-DV6.
constexpr int kKeypadPosition = 1;
// Position of the first module in a device row's type list. The elevator tests take + 1 as the
// second module (refused when chosen twice) and + 3 as the fourth (Mod4, removed from cab 1).
constexpr int kFirstModulePosition = 7;
// Channel list position of Cab 1: + 1 and + 2 give Cab 2 and Cab 3, as the refusal message for Cab
// 2 and the removed Cab 3 reader show.
constexpr int kFirstCabChannel = 5;
// Floor index of the lobby row in the floor names table, the floor a cab page's floor list shows
// first.
constexpr int kLobby = 0;

// The program started on the demo, its panels programmed once and the queue
// emptied.
class NodeSetupForm : public ::testing::Test
{
protected:
    // Points the control registry at the test's copy before any view exists, registers the views
    // ReplaceRightView builds by class name, then starts the application with no arguments; a
    // failed start ends the test here.
    void SetUp() override
    {
        ControlRegistry::SetLocation(QString::fromUtf8(TEST_CONTROL_REGISTRY));
        RegisterConfigViews();
        RegisterStandInViews();
        ASSERT_TRUE(app.InitInstance({}));
        frame = app.MainFrame();
        doc = app.Document();
        ASSERT_NE(doc, nullptr);
        // Programs the panels once and empties the queue, so any command a test finds later comes
        // from that test's own edits.
        LeaveNothingToSend();
    }
    // Ends the application first, then resets the shell hooks, the two queue globals, the network
    // passwords and the registry location, so the next test starts from their empty values.
    void TearDown() override
    {
        app.ExitInstance();
        Hooks() = ShellHooks{};
        QueueBeingCreated = 0;
        HasControllers = 0;
        NetworkPasswords::Reset();
        ControlRegistry::SetLocation({});
    }

    // Moves g_setVestrels onto the controller at address 1 and the given node, remembers its image
    // path for ImageFile, and has the main frame load the form for that row's ID. Returns null
    // when no such controller exists.
    CSingleVLSettingForm* Open(int node)
    {
        if (!g_setVestrels.FindByAddress(1, node))
            return nullptr;
        m_path = doc->BuildPath(CWFDoc::kVestrels, g_setVestrels.GetFileName());
        frame->ReplaceRightView(PaneKind::NetworkSettings, QStringLiteral("CSingleVLSettingForm"), Msg::LoadController,
                                static_cast<quintptr>(g_setVestrels.m_VestrelID));
        // dynamic_cast gives null when the right pane holds another view; callers assert against
        // that.
        return dynamic_cast<CSingleVLSettingForm*>(frame->RightView());
    }
    // The page at a tab index cast to the expected page class; null when the index is out of range
    // or the page is another class.
    template <typename Page>
    static Page* PageAt(CSingleVLSettingForm* form, int index)
    {
        return dynamic_cast<Page*>(form->Tabs()->widget(index));
    }
    // The whole image file of the node Open last found; an empty array when the file cannot be
    // opened, as when a folder is in its place.
    QByteArray ImageFile() const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Bytes written into node A1's image file, as another tool left them.
    void WriteIntoImage(int at, const QByteArray& bytes)
    {
        // Always node 1's file, whichever node was opened last. These ASSERTs return from this
        // helper only, so the caller goes on after a failure that gtest still records.
        ASSERT_TRUE(g_setVestrels.FindByAddress(1, 1));
        QFile file(doc->BuildPath(CWFDoc::kVestrels, g_setVestrels.GetFileName()));
        // ReadWrite keeps the rest of the file: the write lands at the seek offset and overwrites
        // only bytes.size() bytes.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(at));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // The panels hold what the files give: a run would send nothing.
    void LeaveNothingToSend()
    {
        // The run must report 1; the commands it queued are then dropped and the flag cleared, so
        // the panels count as holding what the files give.
        ASSERT_EQ(doc->PrepareNetworkProgramming(0, 0), 1);
        ASSERT_TRUE(doc->ClearNetCommands());
        doc->SetDataToProgram(0);
    }
    // Leaves g_setVestrels on node 1's row as well, so code reading the recordset afterwards sees
    // that row.
    QString RowChannelA()
    {
        EXPECT_TRUE(g_setVestrels.FindByAddress(1, 1));
        return g_setVestrels.m_RelayAName;
    }
    // Leaving the form the way another command does.
    void Leave() { frame->ReplaceRightView(PaneKind::NetworkSettings, QStringLiteral("CRPNetworkStatusForm")); }
    // The demo's files leave the name slots to the first Apply, which copies
    // them from the controllers table.
    void ApplyOnceOn(int node)
    {
        // The Leave afterwards closes the form, so the next Open builds a fresh one on the stored
        // values.
        CSingleVLSettingForm* form = Open(node);
        ASSERT_NE(form, nullptr);
        form->ApplyButton()->click();
        Leave();
    }
    // The commands the next run stores, by node; then the queue is emptied.
    std::map<int, std::vector<StoredCommand>> NextRun()
    {
        // Each call consumes the queue: the stored commands are read, then cleared and the flag
        // reset, so a second call sees only later edits.
        EXPECT_EQ(doc->PrepareNetworkProgramming(0, 0), 1);
        auto nodes = ReadStoredCommandsByNode(*doc);
        EXPECT_TRUE(doc->ClearNetCommands());
        doc->SetDataToProgram(0);
        return nodes;
    }
    // The bytes the writes of a node's settings image carry at [at, at + size);
    // none when they leave one out.
    static std::optional<QByteArray> SentAt(const std::vector<StoredCommand>& commands, int at, int size)
    {
        // A write's payload opens with five header bytes: the unit (only unit 0, the node's image,
        // is taken), a big-endian block index and a big-endian length; the data follows.
        constexpr int kHeader = 5;
        QByteArray bytes(size, '\0');
        int covered = 0;
        for (const StoredCommand& stored : commands) {
            const QByteArray& write = stored.command.m_payload;
            if (stored.command.m_kind != NetKind::MemoryWrite || write.size() <= kHeader || write[0] != 0)
                continue;
            // Header bytes 0x00 0x02 0x00 0x40 give length 64 and first 2 * 64 = 128, so the write
            // covers image bytes 128 to 191; asking at 130 for 2 bytes copies payload bytes 7 and
            // 8.
            const int length = (static_cast<std::uint8_t>(write[3]) << 8) | static_cast<std::uint8_t>(write[4]);
            const int first = ((static_cast<std::uint8_t>(write[1]) << 8) | static_cast<std::uint8_t>(write[2])) * length;
            for (int i = 0; i < size; ++i) {
                const int in = at + i - first;
                // A byte counts only when this write holds it; a short payload leaves the rest to
                // other writes.
                if (in >= 0 && in < length && kHeader + in < write.size()) {
                    bytes[i] = write[kHeader + in];
                    ++covered;
                }
            }
        }
        // Returns nothing unless the writes covered the whole span, so a field the run left out
        // reads as not sent rather than as zeros.
        if (covered != size)
            return std::nullopt;
        return bytes;
    }

    // Members are built in declaration order and destroyed in reverse, so the environment and the
    // message box script exist before the application starts and outlive it.
    TestEnvironment env;
    MessageBoxScript boxes;
    CWFApp app;
    CMainFrame* frame = nullptr;
    CWFDoc* doc = nullptr;
    // Image path of the node Open last found, read by ImageFile and replaced by a folder in the
    // unwritable file test.
    QString m_path;
};

// Checks the tab titles in order, the Names page shown first with node 1's names, the General
// page's line labels, and that opening shows no box.
TEST_F(NodeSetupForm, OpensOnTheNamesOfTheController)
{
    CSingleVLSettingForm* form = Open(1);
    ASSERT_NE(form, nullptr);
    const QStringList titles = {"Names", "Relays", "Modem", "Passwords", "Remote Device", "Obstacle Transmitters",
                                "Elevator Control", "General"};
    ASSERT_EQ(form->Tabs()->count(), titles.size());
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(form->Tabs()->tabText(i), titles[i]);
    EXPECT_EQ(form->Tabs()->currentIndex(), kNamesPage);
    auto* names = PageAt<CTabNodeNames>(form, kNamesPage);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->InstallationField()->text(), "Acme Manufacturing");
    EXPECT_EQ(names->NetworkField()->text(), "Main Building");
    // The network address shows right-aligned in three characters.
    EXPECT_EQ(names->NetworkAddressLabel()->text(), "  1");
    EXPECT_EQ(names->ControllerField()->text(), "Front Entrance");
    EXPECT_EQ(names->ChannelField(0)->text(), "Door");
    auto* general = PageAt<CTabNodeGeneral>(form, kGeneralPage);
    ASSERT_NE(general, nullptr);
    // Only the labels at the start of each General line are checked, not the values after them.
    EXPECT_TRUE(general->Line(0)->text().startsWith("Database: "));
    EXPECT_TRUE(general->Line(1)->text().startsWith("Firmware: "));
    EXPECT_TRUE(general->Line(2)->text().startsWith("Panel Type: "));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// Renames channel A, applies, and checks the row, the padded name slot in the file, the icon, a
// second Apply that changes nothing, and the exact commands queued.
TEST_F(NodeSetupForm, ApplyStoresTheRenamedChannelAndTheNextRunSendsOnlyThatImage)
{
    CSingleVLSettingForm* form = Open(1);
    ASSERT_NE(form, nullptr);
    // setText without setModified; Apply still stores it, as the row and the file checks below
    // show.
    PageAt<CTabNodeNames>(form, kNamesPage)->ChannelField(0)->setText(QStringLiteral("Front Door"));
    form->ApplyButton()->click();

    EXPECT_EQ(RowChannelA(), "Front Door");
    const QByteArray file = ImageFile();
    // Offset of the first channel name in the names area. The file holds the name padded with
    // spaces to the slot size: "Front Door" is 10 characters, then spaces up to kNames.size.
    const int slot = VLLayout::kNames.At(VLLayout::kFirstChannelName);
    ASSERT_GE(file.size(), slot + VLLayout::kNames.size);
    EXPECT_EQ(file.mid(slot, VLLayout::kNames.size), QByteArray("Front Door").leftJustified(VLLayout::kNames.size, ' '));
    EXPECT_TRUE(frame->HasDataToProgramIcon());

    // Nothing more to write: the second Apply leaves the file and the state.
    doc->SetDataToProgram(0);
    // With the flag cleared just before, an Apply of unchanged fields must neither rewrite the
    // file nor set the flag again.
    form->ApplyButton()->click();
    EXPECT_EQ(ImageFile(), file);
    EXPECT_EQ(doc->GetDataToProgram(), 0);

    // Only the name slot changed, so node 1 alone gets commands: one memory write of image unit 0,
    // then one node command.
    ASSERT_EQ(doc->PrepareNetworkProgramming(0, 0), 1);
    const auto nodes = ReadStoredCommandsByNode(*doc);
    ASSERT_EQ(nodes.size(), 1u);
    ASSERT_EQ(nodes.begin()->first, kNodeA1);
    const auto& commands = nodes.begin()->second;
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].command.m_kind, NetKind::MemoryWrite);
    EXPECT_EQ(static_cast<std::uint8_t>(commands[0].command.m_payload[0]), 0) << "image unit 0";
    EXPECT_EQ(commands[1].command.m_kind, NetKind::NodeCommand);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// What the operator changes in a page is held as not yet applied, for the
// link's switches to wait on, until Apply; moving about is no change, nor a
// click that changes nothing.
TEST_F(NodeSetupForm, ChangesNotYetAppliedAreHeldUntilApply)
{
    // Presses a widget at (2, 2) through the event system, the way a real click arrives, rather
    // than calling its slots.
    const auto press = [](QWidget* widget) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    };
    // Sends one key press carrying the given text, as typing would.
    const auto key = [](QWidget* widget, Qt::Key code, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(widget, &event);
    };
    const auto channel = [](CSingleVLSettingForm* form) {
        return PageAt<CTabNodeNames>(form, kNamesPage)->ChannelField(0);
    };
    // Each case: what the operator does and whether the form must then hold unapplied changes. A
    // click on the tab bar or the relay spin and a Tab key only move about.
    const struct
    {
        const char* work;
        std::function<void(CSingleVLSettingForm*)> doIt;
        bool held;
    } cases[] = {
        {"another tab chosen", [&](CSingleVLSettingForm* f) { press(f->Tabs()->tabBar()); }, false},
        {"Tab to the next field", [&](CSingleVLSettingForm* f) { key(channel(f), Qt::Key_Tab, QString()); }, false},
        {"a letter typed", [&](CSingleVLSettingForm* f) { key(channel(f), Qt::Key_A, QStringLiteral("a")); }, true},
        {"a relay time clicked", [&](CSingleVLSettingForm* f) { press(PageAt<CTabNodeRelays>(f, kRelaysPage)->ActivationSpin()); },
         false},
        {"a relay time stepped", [](CSingleVLSettingForm* f) { PageAt<CTabNodeRelays>(f, kRelaysPage)->ActivationSpin()->stepBy(1); },
         true},
    };
    // Each case opens the form afresh so one case's state does not carry into the next; its Apply
    // must clear what it held.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.work);
        CSingleVLSettingForm* form = Open(1);
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(form->HoldsUnappliedChanges());
        c.doIt(form);
        EXPECT_EQ(form->HoldsUnappliedChanges(), c.held);
        form->ApplyButton()->click();
        EXPECT_FALSE(form->HoldsUnappliedChanges());
    }
}

// Every control of every page an operator may change holds the link's
// switch, whichever way the change came (text committed by an input method,
// a spin's arrow, a pick, a tick); choosing the relay or the cab floor shown,
// a cab's page, and the zone rows that only show are no change.
TEST_F(NodeSetupForm, EveryChangeOnEveryPageIsHeldAndMovingAboutIsNot)
{
    CSingleVLSettingForm* form = Open(1);
    ASSERT_NE(form, nullptr);
    auto* relays = PageAt<CTabNodeRelays>(form, kRelaysPage);
    // Controls that only choose what is shown: the relay list, the zone rows' day boxes, the
    // elevator cab tab bar and each cab's floor list. Working them must leave nothing held.
    std::set<const QWidget*> noChange = {relays->RelayList()};
    for (int slot = 0; slot < RelaySettings::kZoneSlots; ++slot)
        for (int column = 0; column < ValidDays::kColumns; ++column)
            noChange.insert(relays->DayBox(slot, column));
    auto* elevator = PageAt<CSingleVLFloorsForm>(form, kElevatorPage);
    noChange.insert(elevator->Tabs()->tabBar());
    for (int cab = 1; cab <= CSingleVLFloorsForm::kCabs; ++cab)
        noChange.insert(elevator->CabPage(cab)->FloorList());
    int worked = 0;
    // Each page is made current before its controls are worked, as the operator would see it.
    for (int index = 0; index < form->Tabs()->count(); ++index) {
        form->Tabs()->setCurrentIndex(index);
        for (const ControlChange& control : ControlChangesOf(form->Tabs()->widget(index))) {
            SCOPED_TRACE(control.name.toStdString());
            // The previous control's undo must have brought the form back to nothing held, or this
            // assertion stops the test.
            ASSERT_FALSE(form->HoldsUnappliedChanges());
            control.change();
            EXPECT_EQ(form->HoldsUnappliedChanges(), noChange.count(control.control) == 0);
            control.undo();
            ++worked;
        }
    }
    EXPECT_FALSE(form->HoldsUnappliedChanges());
    // A floor on the number of controls worked, so a page whose controls ControlChangesOf does not
    // list cannot pass unnoticed.
    EXPECT_GT(worked, 80);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

// For each field, a text outside Latin-1 is refused on Apply and on the close after it, and
// nothing is stored, including a good edit on another page.
TEST_F(NodeSetupForm, TextThePanelCannotHoldIsRefusedAndNothingIsStored)
{
    using Field = QLineEdit* (*)(CSingleVLSettingForm*);
    // Each case names the field as the refusal message does, the page it sits on, and how to reach
    // the field from the form.
    const struct
    {
        const char* name;
        int page;
        Field field;
    } cases[] = {
        {"Channel A", kNamesPage,
         [](CSingleVLSettingForm* f) { return PageAt<CTabNodeNames>(f, kNamesPage)->ChannelField(0); }},
        {"Controller", kNamesPage,
         [](CSingleVLSettingForm* f) { return PageAt<CTabNodeNames>(f, kNamesPage)->ControllerField(); }},
        {"Init string 2", kModemPage,
         [](CSingleVLSettingForm* f) { return PageAt<CTabNodeModem>(f, kModemPage)->StringField(1); }},
        {"DV3 name", kDevicesPage,
         [](CSingleVLSettingForm* f) { return PageAt<CTabNodeRemoteDevice>(f, kDevicesPage)->NameEdit(3); }},
        {"OBTx2 name", kObstaclesPage,
         [](CSingleVLSettingForm* f) { return PageAt<CTabNodeObstacleXmtrs>(f, kObstaclesPage)->NameField(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSingleVLSettingForm* form = Open(1);
        ASSERT_NE(form, nullptr);
        // Declared inside the loop, hiding the fixture's script, so the checks below read this
        // case's boxes.
        MessageBoxScript boxes;
        const QByteArray before = ImageFile();
        const auto remoteBefore = NetworkPasswords::Remote(1);
        // A good edit on another page is not stored either.
        QLineEdit* remote = PageAt<CTabNodePasswords>(form, kPasswordsPage)->RemoteField();
        // Qt's setText clears the modified flag, so setModified marks the text as typed by the
        // operator.
        remote->setText(QStringLiteral("123"));
        remote->setModified(true);
        // The first character outside Latin-1 is the one the message quotes.
        c.field(form)->setText(QStringLiteral("漢字 Łódź door"));
        c.field(form)->setModified(true);
        form->ApplyButton()->click();
        EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("%1: the character \"漢\" cannot be stored in a "
                                                            "controller.\n\nControllers hold only Western European "
                                                            "(Latin-1) characters.")
                                                 .arg(QString::fromLatin1(c.name))});
        // The form moves to the page of the refused field.
        EXPECT_EQ(form->Tabs()->currentIndex(), c.page) << "the refused field is shown";
        EXPECT_EQ(ImageFile(), before);
        // The row, the file, the network's password entry and the flag all stay, the good remote
        // edit included.
        EXPECT_EQ(RowChannelA(), "Door");
        EXPECT_EQ(NetworkPasswords::Remote(1), remoteBefore);
        EXPECT_EQ(doc->GetDataToProgram(), 0);

        // Leaving after the refused Apply refuses again rather than store it.
        Leave();
        // The close refuses with a second box, bringing the count to 2, and still stores nothing.
        EXPECT_EQ(boxes.Texts().size(), 2);
        EXPECT_EQ(ImageFile(), before);
        EXPECT_EQ(doc->GetDataToProgram(), 0);
    }
}

TEST_F(NodeSetupForm, AStoredNameThePanelCannotHoldDoesNotBlockOtherEdits)
{
    // Puts a name outside Latin-1 straight into node 1's row before the form opens; Apply must not
    // refuse over a value the operator did not enter.
    ASSERT_TRUE(g_setVestrels.FindByAddress(1, 1));
    g_setVestrels.Edit();
    g_setVestrels.m_VestrelName = QStringLiteral("Łódź Gate");
    g_setVestrels.Update();
    CSingleVLSettingForm* form = Open(1);
    ASSERT_NE(form, nullptr);
    MessageBoxScript boxes;
    auto* channel = PageAt<CTabNodeNames>(form, kNamesPage)->ChannelField(0);
    channel->setText(QStringLiteral("Front Door"));
    channel->setModified(true);
    form->ApplyButton()->click();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
    EXPECT_EQ(RowChannelA(), "Front Door");
}

// Names longer than their fields and a keypad strike count outside its
// list, written by another tool: the form opened on them is no edit, so the
// status pane is free; Apply stores the names as the fields show them and
// keeps the byte no item stands for.
TEST_F(NodeSetupForm, StoredValuesTheControlsCannotShowAreNoEdit)
{
    const QString longName = QStringLiteral("Loading Bay North Entrance Gate");
    // The name must be longer than the fields hold, or the test would prove nothing about cutting
    // it.
    ASSERT_GT(longName.size(), NodeSetupLayout::kNameLength);
    ASSERT_TRUE(g_setVestrels.FindByAddress(1, 1));
    g_setVestrels.Edit();
    g_setVestrels.m_VestrelName = longName;
    g_setVestrels.m_RelayAName = longName;
    g_setVestrels.Update();
    // Written straight into the image at the keypad strikes offset; per the comment above, the
    // strikes list has no item for 12.
    constexpr std::uint8_t kStrikes = 12;
    {
        QFile image(doc->BuildPath(CWFDoc::kVestrels, g_setVestrels.GetFileName()));
        ASSERT_TRUE(image.open(QIODevice::ReadWrite));
        ASSERT_TRUE(image.seek(VLLayout::kKeypadStrikes));
        ASSERT_EQ(image.write(reinterpret_cast<const char*>(&kStrikes), 1), 1);
    }
    CSingleVLSettingForm* form = Open(1);
    ASSERT_NE(form, nullptr);
    // Shows every page once, the point where a page could turn a value it cannot show into an
    // edit.
    for (int index = 0; index < form->Tabs()->count(); ++index)
        form->Tabs()->setCurrentIndex(index);
    EXPECT_FALSE(form->HoldsUnappliedChanges());
    // The right pane turning to the status form shows that the form held no edit back.
    frame->ShowNetworkStatusPanes();
    EXPECT_EQ(frame->RightView()->objectName(), QStringLiteral("CRPNetworkStatusForm")) << "the status pane is free";

    form = Open(1);
    ASSERT_NE(form, nullptr);
    form->ApplyButton()->click();
    EXPECT_FALSE(form->HoldsUnappliedChanges());
    // Apply stores the names cut to the field length: the first kNameLength characters.
    const QString shown = longName.left(NodeSetupLayout::kNameLength);
    EXPECT_EQ(RowChannelA(), shown);
    EXPECT_EQ(g_setVestrels.m_VestrelName, shown);
    const QByteArray file = ImageFile();
    ASSERT_GT(file.size(), VLLayout::kKeypadStrikes);
    // The strikes byte keeps the 12 no item stands for.
    EXPECT_EQ(static_cast<std::uint8_t>(file[VLLayout::kKeypadStrikes]), kStrikes);
    Leave();
    // Leaving after Apply must write nothing more to the file.
    EXPECT_EQ(ImageFile(), file) << "the close after Apply finds nothing more to save";
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

// Relay bytes written by another tool that the Relays page cannot show.
struct UnshowableRelayBytes
{
    // Description used in failure messages.
    const char* value;
    // Offset in node 1's image file.
    int at;
    std::vector<std::uint8_t> bytes;
};

// Written in this order, so the second row's 0x40 overwrites the first of the first row's four
// 0xFF: relay A's zone 1 holds 64, zones 2 to 4 hold 255.
const UnshowableRelayBytes kUnshowableRelayBytes[] = {
    {"relay A's auto-open zones erased", VLLayout::kRelays.At(0) + 7, {0xFF, 0xFF, 0xFF, 0xFF}},
    {"relay A's auto-open zone beyond 31", VLLayout::kRelays.At(0) + 7, {0x40}},
    {"relay B's digit and operation beyond their lists", VLLayout::kRelays.At(1) + 1, {0xCF}},
    {"relay C's associations on a control relay", VLLayout::kRelays.At(2) + 1, {0x00, 0xFF}},
    {"relay D's timing with three mode bits", VLLayout::kRelays.At(3), {0xE5}},
};

// One way an operator works the Relays page, and the bytes it changes.
struct ApplyCase
{
    const char* way;
    std::function<void(CTabNodeRelays*)> change;
    // Image offsets and the bytes they must hold after Apply; empty when nothing may change.
    std::vector<std::pair<int, std::uint8_t>> changed;
};

// The node's image file holds those bytes and the panel has them.
class NodeSetupOnUnshowableRelays : public NodeSetupForm
{
protected:
    // The first Apply fills node 1's name slots; the table's bytes are planted after it and the
    // queue emptied, so the panel counts as holding them.
    void SetUp() override
    {
        NodeSetupForm::SetUp();
        ApplyOnceOn(1);
        WriteUnshowableBytes();
    }

    // The file and the panel hold the table's bytes again.
    void WriteUnshowableBytes()
    {
        for (const UnshowableRelayBytes& v : kUnshowableRelayBytes)
            WriteIntoImage(v.at, QByteArray(reinterpret_cast<const char*>(v.bytes.data()),
                                             static_cast<qsizetype>(v.bytes.size())));
        LeaveNothingToSend();
    }

    // Every relay shown in turn, change made, Apply, leaving: the file keeps
    // every byte but the changed ones, and the next run sends nothing else.
    void Run(const char* way, const std::function<void(CTabNodeRelays*)>& change,
             const std::vector<std::pair<int, std::uint8_t>>& changed)
    {
        SCOPED_TRACE(way);
        CSingleVLSettingForm* form = Open(1);
        ASSERT_NE(form, nullptr);
        // The expected file is the file as opened, with only the case's bytes replaced.
        QByteArray expected = ImageFile();
        for (const auto& [at, byte] : changed)
            expected[at] = static_cast<char>(byte);
        form->Tabs()->setCurrentIndex(kRelaysPage);
        auto* relays = PageAt<CTabNodeRelays>(form, kRelaysPage);
        // Visits relays B, C and D and ends back on A, so the zone checks below read relay A,
        // whose zone 1 holds 64.
        for (int relay : {1, 2, 3, 0})
            relays->RelayList()->setCurrentIndex(relay);
        EXPECT_FALSE(form->HoldsUnappliedChanges()) << "moving between relays is no edit";
        EXPECT_EQ(relays->DayBox(0, 0)->isEnabled(), false) << "a zone beyond 31 shows no zone's days";
        EXPECT_EQ(relays->ZoneSpin(0)->text(), "") << "nor a zone number";
        change(relays);
        // The change must count as held exactly when it changes bytes.
        EXPECT_EQ(form->HoldsUnappliedChanges(), !changed.empty()) << "what the operator entered is an edit";
        form->ApplyButton()->click();
        EXPECT_FALSE(form->HoldsUnappliedChanges());
        Leave();
        const QByteArray file = ImageFile();
        ASSERT_EQ(file.size(), expected.size());
        for (int i = 0; i < file.size(); ++i)
            EXPECT_EQ(static_cast<std::uint8_t>(file[i]), static_cast<std::uint8_t>(expected[i])) << "byte " << i;
        // The flag is set only when Apply wrote something.
        EXPECT_EQ(doc->GetDataToProgram(), changed.empty() ? 0 : 1);
        ASSERT_EQ(doc->PrepareNetworkProgramming(0, 0), 1);
        const auto nodes = ReadStoredCommandsByNode(*doc);
        EXPECT_EQ(nodes.empty(), changed.empty());
        // Every write to node 1 covering a planted byte must carry the expected value; the unit
        // byte is not checked here.
        for (const auto& [address, commands] : nodes) {
            EXPECT_EQ(address, kNodeA1);
            for (const StoredCommand& stored : commands) {
                const QByteArray& write = stored.command.m_payload;
                if (stored.command.m_kind != NetKind::MemoryWrite || write.size() <= 5)
                    continue;
                const int length = (static_cast<std::uint8_t>(write[3]) << 8) | static_cast<std::uint8_t>(write[4]);
                // The same header decoding as SentAt: block index times length gives the first
                // image offset the write covers.
                const int first = ((static_cast<std::uint8_t>(write[1]) << 8) | static_cast<std::uint8_t>(write[2])) * length;
                for (const UnshowableRelayBytes& v : kUnshowableRelayBytes) {
                    for (std::size_t i = 0; i < v.bytes.size(); ++i) {
                        const int at = v.at + static_cast<int>(i) - first;
                        if (at >= 0 && at < length && at + 5 < write.size()) {
                            EXPECT_EQ(static_cast<std::uint8_t>(write[5 + at]), static_cast<std::uint8_t>(expected[v.at + static_cast<int>(i)]))
                                << v.value;
                        }
                    }
                }
            }
        }
        // Empties the queue so the next Run starts with nothing to send.
        ASSERT_TRUE(doc->ClearNetCommands());
        doc->SetDataToProgram(0);
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
    }
};

// Each Run keeps every planted byte unless the case lists a change; the blank, sign and space
// entries are not zone numbers.
TEST_F(NodeSetupOnUnshowableRelays, ApplyKeepsEveryByteTheOperatorDidNotChange)
{
    Run("nothing changed", [](CTabNodeRelays*) {}, {});
    // A blank over the blank a zone beyond 31 shows is no zone number.
    Run("a space typed into zone 1's blank spin",
        [](CTabNodeRelays* relays) {
            // A space in the blank spin leaves it blank, and relay A's zone byte keeps 64.
            TypeKeys(relays->ZoneSpin(0), QStringLiteral(" "));
            EXPECT_EQ(relays->ZoneSpin(0)->text().trimmed(), "");
        },
        {});
    Run("a space pasted into zone 2's blank spin",
        [](CTabNodeRelays* relays) {
            Paste(relays->ZoneSpin(1), QStringLiteral(" "));
            EXPECT_EQ(relays->ZoneSpin(1)->text().trimmed(), "");
        },
        {});
    // Nor is a sign without a digit, left or taken back.
    Run("a '+' typed into zone 1's blank spin",
        [](CTabNodeRelays* relays) {
            // The sign shows while the spin has focus; clearFocus makes it drop the sign, and the
            // zone stays unset.
            TypeKeys(relays->ZoneSpin(0), QStringLiteral("+"));
            EXPECT_EQ(relays->ZoneSpin(0)->text(), "+");
            relays->ZoneSpin(0)->clearFocus();
            EXPECT_EQ(relays->ZoneSpin(0)->text(), "") << "no zone number once left";
            EXPECT_FALSE(relays->DayBox(0, 0)->isEnabled()) << "no zone's days";
        },
        {});
    Run("a '+' typed into zone 1's blank spin and taken back",
        [](CTabNodeRelays* relays) {
            TypeKeys(relays->ZoneSpin(0), QStringLiteral("+"));
            PressKey(relays->ZoneSpin(0), Qt::Key_Backspace);
            EXPECT_EQ(relays->ZoneSpin(0)->text(), "");
        },
        {});
    // Relay B's activation time beside its operation byte the list cannot show.
    Run("relay B's activation time typed",
        [](CTabNodeRelays* relays) {
            // Relay B's planted operation byte stays. Only the time changes: 300 is 0x012C, stored
            // high byte first as 0x01 at offset 3 and 0x2C at offset 4.
            relays->RelayList()->setCurrentIndex(1);
            relays->ActivationField()->setText(QStringLiteral("300"));
        },
        {{VLLayout::kRelays.At(1) + 3, 0x01}, {VLLayout::kRelays.At(1) + 4, 0x2C}});
}

// What the operator enters is compared with the stored bytes, not with what
// the control showed: a zone spin standing blank on 64 or 255 and brought to
// 31, the mode shown for three mode bits chosen again, a control relay made a
// shunt relay whose boxes show its stored associations.
TEST_F(NodeSetupOnUnshowableRelays, AnEntryThatDiffersFromTheStoredBytesIsStored)
{
    const int relayA = VLLayout::kRelays.At(0);
    // Zone 31's day boxes enabled shows the spin holds a number, not the blank.
    const auto zoneEntered = [](CTabNodeRelays* relays, int slot) {
        EXPECT_EQ(relays->ZoneSpin(slot)->text(), "31");
        EXPECT_TRUE(relays->DayBox(slot, 0)->isEnabled()) << "zone 31's days show";
    };
    const ApplyCase cases[] = {
        {"zone 1 moved down and back up to 31",
         [&](CTabNodeRelays* relays) {
             // From the blank, a step down shows 30 and a step up 31; 31 differs from the stored
             // 64, so it is stored at offset 7.
             relays->ZoneSpin(0)->stepDown();
             relays->ZoneSpin(0)->stepUp();
             zoneEntered(relays, 0);
         },
         {{relayA + 7, 31}}},
        {"zone 2 taken down and up with the arrow keys",
         [&](CTabNodeRelays* relays) {
             // Zone 2 held 255; the arrow keys bring it to 31 the same way, stored at offset 8.
             PressKey(relays->ZoneSpin(1), Qt::Key_Down);
             PressKey(relays->ZoneSpin(1), Qt::Key_Up);
             zoneEntered(relays, 1);
         },
         {{relayA + 8, 31}}},
        {"31 typed in zone 3",
         [&](CTabNodeRelays* relays) {
             TypeKeys(relays->ZoneSpin(2), QStringLiteral("31"));
             zoneEntered(relays, 2);
         },
         {{relayA + 9, 31}}},
        {"31 put in zone 4 at one go",
         [&](CTabNodeRelays* relays) {
             // Inserts both digits into the spin's own line edit in one edit, not key by key.
             QLineEdit* text = relays->ZoneSpin(3)->findChild<QLineEdit*>();
             text->insert(QStringLiteral("31"));
             zoneEntered(relays, 3);
         },
         {{relayA + 10, 31}}},
        {"relay D's Pulse, shown for three mode bits, chosen again",
         [](CTabNodeRelays* relays) {
             relays->RelayList()->setCurrentIndex(3);
             // D's byte 0xE5 has all three mode bits set and shows Pulse. Choosing Pulse again
             // stores 0x85: Pulse's 0x80 in the top three bits, the low five bits 0x05 kept.
             EXPECT_EQ(relays->TimingList()->currentText(), "Pulse");
             PressKey(relays->TimingList(), Qt::Key_Down);
             PressKey(relays->TimingList(), Qt::Key_Up);
             EXPECT_EQ(relays->TimingList()->currentText(), "Pulse");
         },
         {{VLLayout::kRelays.At(3), 0x85}}},
        {"relay C, a control relay, made a shunt relay",
         [](CTabNodeRelays* relays) {
             // Relay C holds 0 at offset 1 and 0xFF at offset 2. Shunt stores 1 at offset 1; the
             // 0xFF shows as ticked associations and stays.
             relays->RelayList()->setCurrentIndex(2);
             PressKey(relays->OperationList(), Qt::Key_Down);
             EXPECT_EQ(relays->OperationList()->currentText(), "Shunt");
             EXPECT_TRUE(relays->AssociationBox(0)->isChecked()) << "the stored associations show";
         },
         {{VLLayout::kRelays.At(2) + 1, 0x01}}},
        {"relay B's operation beyond the list chosen as Control",
         [](CTabNodeRelays* relays) {
             // Relay B's 0xCF matches no operation, so no item is current. Control stores 0xC0:
             // the upper four bits kept, the lower four cleared.
             relays->RelayList()->setCurrentIndex(1);
             EXPECT_EQ(relays->OperationList()->currentIndex(), -1);
             relays->OperationList()->setCurrentIndex(0);
         },
         {{VLLayout::kRelays.At(1) + 1, 0xC0}}},
    };
    for (const ApplyCase& c : cases) {
        // Planted again before each case, since the previous case stored its change.
        WriteUnshowableBytes();
        Run(c.way, c.change, c.changed);
    }
}

TEST_F(NodeSetupOnUnshowableRelays, ApplyWithoutTheConfigureRightKeepsEveryByte)
{
    // An operator with no privileges; Apply must still store every planted byte unchanged.
    LogInPlainOperator(app, kNoPrivilege);
    Run("nothing changed", [](CTabNodeRelays*) {}, {});
}

// Passwords of a node that its six-digit fields cannot show: a link password
// with letters as the installation of node 1 copies it into the master's
// image, eight characters or erased bytes written by another tool.
struct StoredPasswords
{
    const char* what;
    // Node whose image gets the bytes: 1 or 2.
    int node;
    // Left as the demo has them when empty.
    QByteArray remote;
    // Same rule for the priority password: empty keeps the demo's bytes.
    QByteArray priority;
};

// Eight bytes: two NULs, then letters and digits, which the six-digit field cannot show.
const QByteArray kLetters("\0\0AB1234", VLLayout::kRemotePasswordLength);
const QByteArray kErasedRemote(VLLayout::kRemotePasswordLength, '\xFF');
const QByteArray kPriorityLetters("PA2468");

// Node 1 cases with remote bytes also become the network's entry in Plant.
const StoredPasswords kUnshowablePasswords[] = {
    {"a link password with letters on node 1", 1, kLetters, {}},
    {"an eight-character remote password", 1, QByteArray("12345678"), {}},
    {"an erased remote password", 1, kErasedRemote, {}},
    {"a priority password with letters", 1, {}, kPriorityLetters},
    {"an erased priority password", 1, {}, QByteArray(VLLayout::kPriorityPasswordLength, '\xFF')},
    {"a priority password with letters on node 2", 2, {}, kPriorityLetters},
    {"an erased priority password on node 2", 2, {}, QByteArray(VLLayout::kPriorityPasswordLength, '\xFF')},
};

// Declared ahead so the fixture can name it in Run's declaration; defined after the key tables
// below.
struct PasswordKeys;

// The node's image file holds the passwords, node 1's give its network's
// entry, and the panels have them all.
class NodeSetupOnUnshowablePasswords : public NodeSetupForm
{
protected:
    // Applies once on the node, writes the non-empty password bytes at their offsets, copies node
    // 1's remote bytes into the network's entry, and empties the queue so the panels count as
    // holding them.
    void Plant(const StoredPasswords& stored)
    {
        ApplyOnceOn(stored.node);
        ASSERT_TRUE(g_setVestrels.FindByAddress(1, stored.node));
        {
            QFile image(doc->BuildPath(CWFDoc::kVestrels, g_setVestrels.GetFileName()));
            ASSERT_TRUE(image.open(QIODevice::ReadWrite));
            for (const auto& [at, bytes] : {std::pair{VLLayout::kRemotePassword, stored.remote},
                                            std::pair{VLLayout::kPriorityPassword, stored.priority}}) {
                // Empty bytes skip that password and keep the demo's.
                if (bytes.isEmpty())
                    continue;
                ASSERT_TRUE(image.seek(at));
                ASSERT_EQ(image.write(bytes), bytes.size());
            }
        }
        if (stored.node == 1 && !stored.remote.isEmpty()) {
            RemotePassword entry{};
            // Copies the stored bytes into the entry from its first byte.
            std::copy(stored.remote.begin(), stored.remote.end(), entry.begin());
            NetworkPasswords::StoreRemote(1, entry);
        }
        LeaveNothingToSend();
    }
    // The entry's bytes, or the text "no entry" when the network has none, so an entry appearing
    // or vanishing shows in a comparison.
    static QByteArray Entry(const std::optional<RemotePassword>& entry)
    {
        return entry ? QByteArray(reinterpret_cast<const char*>(entry->data()), static_cast<qsizetype>(entry->size()))
                     : QByteArray("no entry");
    }

    void Run(const PasswordKeys& c);
};

// For each planted password, opening the page shows an empty field, no edit is held, and Apply and
// the close change no byte, no entry and send nothing.
TEST_F(NodeSetupOnUnshowablePasswords, ApplyWithNothingChangedKeepsEveryPasswordByte)
{
    for (const StoredPasswords& stored : kUnshowablePasswords) {
        SCOPED_TRACE(stored.what);
        Plant(stored);
        CSingleVLSettingForm* form = Open(stored.node);
        ASSERT_NE(form, nullptr);
        const QByteArray file = ImageFile();
        // The network's entry as opened, to compare after Apply and the close.
        const QByteArray entry = Entry(NetworkPasswords::Remote(1));
        form->Tabs()->setCurrentIndex(kPasswordsPage);
        auto* page = PageAt<CTabNodePasswords>(form, kPasswordsPage);
        // A field for a password it cannot show opens empty.
        if (!stored.remote.isEmpty()) {
            EXPECT_EQ(page->RemoteField()->text(), "") << "no digits the password does not hold";
        }
        if (!stored.priority.isEmpty()) {
            EXPECT_EQ(page->PriorityField()->text(), "") << "no digits the password does not hold";
        }
        EXPECT_FALSE(form->HoldsUnappliedChanges()) << "the page as it opened";
        form->ApplyButton()->click();
        Leave();
        EXPECT_EQ(ImageFile().mid(VLLayout::kRemotePassword, VLLayout::kRemotePasswordLength),
                  file.mid(VLLayout::kRemotePassword, VLLayout::kRemotePasswordLength));
        EXPECT_EQ(ImageFile().mid(VLLayout::kPriorityPassword, VLLayout::kPriorityPasswordLength),
                  file.mid(VLLayout::kPriorityPassword, VLLayout::kPriorityPasswordLength));
        EXPECT_EQ(ImageFile(), file);
        EXPECT_EQ(Entry(NetworkPasswords::Remote(1)), entry) << "the network's entry";
        EXPECT_EQ(doc->GetDataToProgram(), 0);
        EXPECT_TRUE(NextRun().empty()) << "nothing goes to any panel";
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
    }
}

// Keys that change no character of a six-digit field that shows empty.
const struct
{
    const char* keys;
    std::function<void(QLineEdit*)> press;
} kKeysThatChangeNoCharacter[] = {
    {"a click and Backspace",
     [](QLineEdit* field) {
         ClickInto(field);
         PressKey(field, Qt::Key_Backspace);
     }},
    {"a click and Delete",
     [](QLineEdit* field) {
         ClickInto(field);
         PressKey(field, Qt::Key_Delete);
     }},
    {"Home and Delete",
     [](QLineEdit* field) {
         ClickInto(field);
         PressKey(field, Qt::Key_Home);
         PressKey(field, Qt::Key_Delete);
     }},
    {"Ctrl+A then Delete",
     [](QLineEdit* field) {
         ClickInto(field);
         PressCtrlKey(field, Qt::Key_A);
         PressKey(field, Qt::Key_Delete);
     }},
    {"Ctrl+A then Backspace",
     [](QLineEdit* field) {
         ClickInto(field);
         PressCtrlKey(field, Qt::Key_A);
         PressKey(field, Qt::Key_Backspace);
     }},
    {"a paste of letters the mask drops",
     [](QLineEdit* field) {
         // The field takes digits only, so pasted letters leave it empty.
         ClickInto(field);
         Paste(field, QStringLiteral("ABCD"));
     }},
    {"Ctrl+A then a paste of letters",
     [](QLineEdit* field) {
         ClickInto(field);
         PressCtrlKey(field, Qt::Key_A);
         Paste(field, QStringLiteral("PASS"));
     }},
    {"letters typed",
     [](QLineEdit* field) {
         ClickInto(field);
         TypeKeys(field, QStringLiteral("ab"));
     }},
    {"End, Backspace, Ctrl+Z",
     [](QLineEdit* field) {
         ClickInto(field);
         PressKey(field, Qt::Key_End);
         PressKey(field, Qt::Key_Backspace);
         PressCtrlKey(field, Qt::Key_Z);
     }},
    {"Ctrl+A, Delete, Ctrl+Z",
     [](QLineEdit* field) {
         ClickInto(field);
         PressCtrlKey(field, Qt::Key_A);
         PressKey(field, Qt::Key_Delete);
         PressCtrlKey(field, Qt::Key_Z);
     }},
    {"Ctrl+A, Ctrl+X, Ctrl+Z",
     [](QLineEdit* field) {
         ClickInto(field);
         PressCtrlKey(field, Qt::Key_A);
         PressCtrlKey(field, Qt::Key_X);
         PressCtrlKey(field, Qt::Key_Z);
     }},
    {"Delete, Ctrl+Z, Ctrl+Shift+Z",
     [](QLineEdit* field) {
         ClickInto(field);
         PressKey(field, Qt::Key_Delete);
         PressCtrlKey(field, Qt::Key_Z);
         // Ctrl+Shift+Z is redo.
         PressKey(field, Qt::Key_Z, QString(), Qt::ControlModifier | Qt::ShiftModifier);
     }},
    {"an input method's commit the mask drops",
     [](QLineEdit* field) {
         ClickInto(field);
         CommitInput(field, QStringLiteral("x"));
     }},
};

// Keys on one field of the Passwords page, and what the field's bytes are
// after Apply.
struct PasswordKeys
{
    std::string what;
    StoredPasswords stored;
    // true for the remote field, false for the priority field.
    bool remoteField;
    std::function<void(QLineEdit*)> keys;
    // What the field shows after the keys.
    QString shows;
    // The field's bytes after Apply; their size is also the span Run checks in the image and in
    // the writes.
    QByteArray bytes;
    // Keys of the nodes the next run must send these bytes to; empty when nothing may be sent.
    std::set<int> sentTo;
    // Keys on the field before an Apply that comes before the keys.
    std::function<void(QLineEdit*)> applied = {};
};

// The keys, Apply and leaving: the field shows what the Apply stored; the
// page held it as a change when it differs from what was stored before; the
// image file changes in the field's bytes alone, node 1's remote password is
// its network's entry, and the next run sends the field's bytes to the nodes
// that take them and nothing else.
void NodeSetupOnUnshowablePasswords::Run(const PasswordKeys& c)
{
    SCOPED_TRACE(c.what);
    Plant(c.stored);
    CSingleVLSettingForm* form = Open(c.stored.node);
    ASSERT_NE(form, nullptr);
    // Image offset of the field's bytes.
    const int at = c.remoteField ? VLLayout::kRemotePassword : VLLayout::kPriorityPassword;
    const int size = static_cast<int>(c.bytes.size());
    // The planted bytes, read before any Apply.
    const QByteArray planted = ImageFile().mid(at, size);
    form->Tabs()->setCurrentIndex(kPasswordsPage);
    auto* page = PageAt<CTabNodePasswords>(form, kPasswordsPage);
    QLineEdit* field = c.remoteField ? page->RemoteField() : page->PriorityField();
    ASSERT_TRUE(field->isEnabled());
    // An Apply before the keys, for the cases that undo across it.
    if (c.applied) {
        c.applied(field);
        form->ApplyButton()->click();
    }
    QByteArray file = ImageFile();
    // The field's bytes after that earlier Apply, or the planted ones when there was none.
    const QByteArray applied = file.mid(at, size);
    // Expected file: the current one with only the field's bytes replaced.
    file.replace(at, size, c.bytes);
    // A remote field's bytes become the network's entry; a priority edit leaves the entry as it
    // was.
    const QByteArray entry = c.remoteField ? c.bytes : Entry(NetworkPasswords::Remote(1));
    c.keys(field);
    EXPECT_EQ(field->text(), c.shows);
    // Held as a change exactly when the keys move the bytes away from what is stored now.
    EXPECT_EQ(form->HoldsUnappliedChanges(), c.bytes != applied);
    form->ApplyButton()->click();
    EXPECT_FALSE(form->HoldsUnappliedChanges());
    EXPECT_EQ(field->text(), c.shows);
    Leave();
    EXPECT_EQ(ImageFile().mid(at, size), c.bytes);
    EXPECT_EQ(ImageFile(), file);
    EXPECT_EQ(Entry(NetworkPasswords::Remote(1)), entry) << "the network's entry";
    // Set when either Apply changed the bytes. Planted 2468, applied 9753, then undone to 2468:
    // planted differs from applied, so the flag is 1 though the bytes end as planted.
    EXPECT_EQ(doc->GetDataToProgram(), planted != applied || applied != c.bytes ? 1 : 0);
    std::set<int> nodes;
    // Every node the run writes to must carry the field's bytes, and the nodes written to must be
    // exactly sentTo.
    for (const auto& [address, commands] : NextRun()) {
        const std::optional<QByteArray> sent = SentAt(commands, at, size);
        // value_or turns a write that leaves the field out into the text "not sent", which fails
        // the comparison.
        EXPECT_EQ(sent.value_or("not sent"), c.bytes) << address;
        nodes.insert(address);
    }
    EXPECT_EQ(nodes, c.sentTo);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

// What the operator types or pastes is compared with the stored bytes, not
// with the empty field a password it could not show left: the digits of a
// password with letters are a new password, the stored digits typed again
// are none. A password cleared where he sees it go is cleared.
TEST_F(NodeSetupOnUnshowablePasswords, EnteredPasswordIsStoredAndSentWhateverTheFieldShowed)
{
    // Digits stand at the end of the eight bytes with NULs before them: "1234" is four NULs, then
    // the digits.
    const QByteArray typedRemote("\0\0\0\0" "1234", VLLayout::kRemotePasswordLength);
    const QByteArray shownRemote("\0\0" "135790", VLLayout::kRemotePasswordLength);
    const QByteArray clearedRemote(VLLayout::kRemotePasswordLength, '\0');
    // A remote password goes to all three nodes of the network, a priority password only to its
    // own node.
    const std::set<int> everyNode{kNodeA1, kNodeA2, kNodeA3};
    // Returns the keys that type the given digits over the field's whole text.
    const auto typing = [](const char* typed) {
        return [typed](QLineEdit* field) { TypeOver(field, QString::fromLatin1(typed)); };
    };
    const PasswordKeys cases[] = {
        {"digits typed over a link password with letters", {"", 1, kLetters, {}}, true, typing("1234"), "1234",
         typedRemote, everyNode},
        {"a new remote password over erased bytes", {"", 1, kErasedRemote, {}}, true, typing("654321"), "654321",
         QByteArray("\0\0" "654321", VLLayout::kRemotePasswordLength), everyNode},
        {"digits typed over a priority password with letters", {"", 1, {}, kPriorityLetters}, false, typing("2468"),
         "2468", QByteArray("\0\0" "2468", VLLayout::kPriorityPasswordLength), {kNodeA1}},
        {"the stored digits typed again", {"", 1, shownRemote, {}}, true, typing("135790"), "135790", shownRemote, {}},
        {"digits pasted over a link password with letters", {"", 1, kLetters, {}}, true,
         [](QLineEdit* field) {
             ClickInto(field);
             PressCtrlKey(field, Qt::Key_A);
             Paste(field, QStringLiteral("4321"));
         },
         "4321", QByteArray("\0\0\0\0" "4321", VLLayout::kRemotePasswordLength), everyNode},
        {"digits pasted over an erased priority password",
         {"", 1, {}, QByteArray(VLLayout::kPriorityPasswordLength, '\xFF')}, false,
         [](QLineEdit* field) {
             ClickInto(field);
             PressKey(field, Qt::Key_Home);
             Paste(field, QStringLiteral("97531"));
         },
         "97531", QByteArray("\0" "97531", VLLayout::kPriorityPasswordLength), {kNodeA1}},
        {"a shown password cleared by Ctrl+A then Delete", {"", 1, shownRemote, {}}, true,
         [](QLineEdit* field) {
             ClickInto(field);
             PressCtrlKey(field, Qt::Key_A);
             PressKey(field, Qt::Key_Delete);
         },
         "", clearedRemote, everyNode},
        {"a shown password cleared by Backspace key by key", {"", 1, shownRemote, {}}, true,
         [](QLineEdit* field) {
             ClickInto(field);
             PressKey(field, Qt::Key_End);
             for (int i = 0; i < NodePasswordValues::kFieldDigits; ++i)
                 PressKey(field, Qt::Key_Backspace);
         },
         "", clearedRemote, everyNode},
        {"a digit typed and taken back over a link password with letters", {"", 1, kLetters, {}}, true,
         [](QLineEdit* field) {
             ClickInto(field);
             PressKey(field, Qt::Key_Home);
             TypeKeys(field, QStringLiteral("7"));
             PressKey(field, Qt::Key_Backspace);
         },
         "", clearedRemote, everyNode},
    };
    // The stored digits typed again send nothing; a digit typed and taken back by Backspace clears
    // the password, unlike the undos of kEditsUndoneBack.
    for (const PasswordKeys& c : cases)
        Run(c);
}

// A password the field could not show keeps every byte, in the image, the
// network's entry and the panels, under any key that leaves the field empty
// without changing a character of it.
TEST_F(NodeSetupOnUnshowablePasswords, AKeyThatChangesNoCharacterKeepsEveryPasswordByte)
{
    // The case's field is the remote one when the planted remote bytes are not empty, otherwise
    // the priority one.
    for (const StoredPasswords& stored : kUnshowablePasswords) {
        const bool remote = !stored.remote.isEmpty();
        // Every key must leave the field empty, the planted bytes as they were, the flag clear and
        // nothing sent.
        for (const auto& k : kKeysThatChangeNoCharacter)
            Run({std::string(stored.what) + ", " + k.keys, stored, remote, k.press, "",
                 remote ? stored.remote : stored.priority, {}});
    }
}

// Edits of a six-digit field that shows empty, undone back to the empty field.
const struct
{
    const char* keys;
    std::function<void(QLineEdit*)> press;
} kEditsUndoneBack[] = {
    {"Home, 7, Ctrl+Z",
     [](QLineEdit* field) {
         ClickInto(field);
         PressKey(field, Qt::Key_Home);
         TypeKeys(field, QStringLiteral("7"));
         PressCtrlKey(field, Qt::Key_Z);
     }},
    {"Home, 5, Ctrl+Z",
     [](QLineEdit* field) {
         ClickInto(field);
         PressKey(field, Qt::Key_Home);
         TypeKeys(field, QStringLiteral("5"));
         PressCtrlKey(field, Qt::Key_Z);
     }},
    {"Home, 5, 6, Ctrl+Z, Ctrl+Shift+Z, Ctrl+Z",
     [](QLineEdit* field) {
         ClickInto(field);
         PressKey(field, Qt::Key_Home);
         TypeKeys(field, QStringLiteral("56"));
         PressCtrlKey(field, Qt::Key_Z);
         PressKey(field, Qt::Key_Z, QString(), Qt::ControlModifier | Qt::ShiftModifier);
         // Redo shows 56 again; one more undo then takes back the whole typing, as the expected
         // empty field shows.
         EXPECT_EQ(field->text(), "56") << "redone";
         PressCtrlKey(field, Qt::Key_Z);
     }},
    {"End, Backspace, Home, 7, Ctrl+Z, Ctrl+Z",
     [](QLineEdit* field) {
         ClickInto(field);
         PressKey(field, Qt::Key_End);
         PressKey(field, Qt::Key_Backspace);
         PressKey(field, Qt::Key_Home);
         TypeKeys(field, QStringLiteral("7"));
         PressCtrlKey(field, Qt::Key_Z);
         PressCtrlKey(field, Qt::Key_Z);
     }},
    {"Home, a paste of digits, Ctrl+Z",
     [](QLineEdit* field) {
         ClickInto(field);
         PressKey(field, Qt::Key_Home);
         Paste(field, QStringLiteral("2468"));
         EXPECT_EQ(field->text(), "2468") << "pasted";
         PressCtrlKey(field, Qt::Key_Z);
     }},
    {"Home, 7 and the field menu's Undo",
     [](QLineEdit* field) {
         ClickInto(field);
         PressKey(field, Qt::Key_Home);
         TypeKeys(field, QStringLiteral("7"));
         ChooseFromContextMenu(field, QStringLiteral("Undo"));
     }},
};

// A password the field could not show keeps every byte when the operator
// undoes his edit back to the empty field the password showed.
TEST_F(NodeSetupOnUnshowablePasswords, AnEditUndoneBackKeepsEveryPasswordByte)
{
    // Each planted password under each undone edit must end as an empty field with its bytes
    // unchanged and nothing sent.
    for (const StoredPasswords& stored : kUnshowablePasswords) {
        const bool remote = !stored.remote.isEmpty();
        for (const auto& k : kEditsUndoneBack)
            Run({std::string(stored.what) + ", " + k.keys, stored, remote, k.press, "",
                 remote ? stored.remote : stored.priority, {}});
    }
}

// An undo across an Apply is an edit like any other: what it brings back,
// the text the page opened with included, is stored and sent as the field
// shows it; an undo or redo back to the applied text stores nothing more.
TEST_F(NodeSetupOnUnshowablePasswords, AnUndoAfterApplyIsStoredAsTheFieldShowsIt)
{
    const QByteArray shownPriority("\0\0" "2468", VLLayout::kPriorityPasswordLength);
    const QByteArray typedPriority("\0\0" "9753", VLLayout::kPriorityPasswordLength);
    const QByteArray shownRemote("\0\0" "135790", VLLayout::kRemotePasswordLength);
    const QByteArray erasedPriority(VLLayout::kPriorityPasswordLength, '\xFF');
    // Priority 2468 on node 1, which the field shows.
    const StoredPasswords priority{"", 1, {}, shownPriority};
    const auto nothing = [](QLineEdit*) {};
    const auto typeOver = [](const char* typed) {
        return [typed](QLineEdit* field) {
            ClickInto(field);
            PressCtrlKey(field, Qt::Key_A);
            TypeKeys(field, QString::fromLatin1(typed));
        };
    };
    // Types at the start of the field, and with undone set takes the typing back at once.
    const auto homeThen = [](const char* typed, bool undone) {
        return [typed, undone](QLineEdit* field) {
            ClickInto(field);
            PressKey(field, Qt::Key_Home);
            TypeKeys(field, QString::fromLatin1(typed));
            if (undone)
                PressCtrlKey(field, Qt::Key_Z);
        };
    };
    const auto undo = [](QLineEdit* field) {
        ClickInto(field);
        PressCtrlKey(field, Qt::Key_Z);
    };
    // The first case applies 9753 over 2468 and undoes back to 2468: the bytes end as planted,
    // nothing is sent, but the flag stays set from that Apply.
    const PasswordKeys cases[] = {
        {"2468: Ctrl+A, 9753, Apply, a click, Ctrl+Z", priority, false, undo, "2468", shownPriority, {},
         typeOver("9753")},
        {"2468: Ctrl+A, 9753, Apply, the field menu's Undo", priority, false,
         [](QLineEdit* field) { ChooseFromContextMenu(field, QStringLiteral("Undo")); }, "2468", shownPriority, {},
         typeOver("9753")},
        {"135790: Ctrl+A, Delete, Apply, Ctrl+Z", {"", 1, shownRemote, {}}, true, undo, "135790", shownRemote, {},
         [](QLineEdit* field) {
             ClickInto(field);
             PressCtrlKey(field, Qt::Key_A);
             PressKey(field, Qt::Key_Delete);
         }},
        {"135790: Ctrl+A, 246801, Apply, Ctrl+Z", {"", 1, shownRemote, {}}, true, undo, "135790", shownRemote, {},
         typeOver("246801")},
        {"2468 on node 2: Ctrl+A, 9753, Apply, Ctrl+Z", {"", 2, {}, shownPriority}, false, undo, "2468",
         shownPriority, {}, typeOver("9753")},
        {"2468: Ctrl+A, 9753, Apply, Ctrl+Z, Ctrl+A, 1357", priority, false,
         [&](QLineEdit* field) {
             // Undo back to 2468, then 1357 over it: 1357 is stored and sent to node 1.
             undo(field);
             typeOver("1357")(field);
         },
         "1357", QByteArray("\0\0" "1357", VLLayout::kPriorityPasswordLength), {kNodeA1}, typeOver("9753")},
        {"2468: Ctrl+A, 9753, Apply, Home, 1, Ctrl+Z", priority, false, homeThen("1", true), "9753", typedPriority,
         {kNodeA1}, typeOver("9753")},
        {"2468: Ctrl+A, 9753, Apply, Ctrl+Z, Ctrl+Shift+Z", priority, false,
         [&](QLineEdit* field) {
             // Redo brings back 9753, the applied text, so nothing new is held; the run still
             // sends the 9753 the first Apply stored.
             undo(field);
             PressKey(field, Qt::Key_Z, QString(), Qt::ControlModifier | Qt::ShiftModifier);
         },
         "9753", typedPriority, {kNodeA1}, typeOver("9753")},
        {"2468: Ctrl+A, 9753, Apply, Ctrl+A, 8642", priority, false, typeOver("8642"), "8642",
         QByteArray("\0\0" "8642", VLLayout::kPriorityPasswordLength), {kNodeA1}, typeOver("9753")},
        {"an erased priority password: Home, 7, Apply, Ctrl+Z", {"", 1, {}, erasedPriority}, false, undo, "",
         QByteArray(VLLayout::kPriorityPasswordLength, '\0'), {kNodeA1}, homeThen("7", false)},
        {"an erased priority password left alone, Apply, Home, 7, Ctrl+Z", {"", 1, {}, erasedPriority}, false,
         homeThen("7", true), "", erasedPriority, {}, nothing},
        {"a link password with letters left alone, Apply, Ctrl+A, Delete, Ctrl+Z", {"", 1, kLetters, {}}, true,
         [](QLineEdit* field) {
             // Left alone until Apply, the letters stay; Delete then Ctrl+Z ends on the empty text
             // the page opened with, so kLetters are kept and nothing is sent.
             ClickInto(field);
             PressCtrlKey(field, Qt::Key_A);
             PressKey(field, Qt::Key_Delete);
             PressCtrlKey(field, Qt::Key_Z);
         },
         "", kLetters, {}, nothing},
    };
    for (const PasswordKeys& c : cases)
        Run(c);
}

// The obstacle page shows what Apply stored in place of its rows' entries:
// an undo after Apply, or an edit taken back to the applied text, leaves
// each field showing what the page opened again shows.
TEST_F(NodeSetupForm, ObstacleFieldsShowWhatIsStoredAfterEachApply)
{
    using Field = QLineEdit* (CTabNodeObstacleXmtrs::*)(int) const;
    // Member pointers to each field getter, so one loop undoes in the facility, the ID and the
    // name in turn.
    const Field fields[] = {&CTabNodeObstacleXmtrs::FacilityField, &CTabNodeObstacleXmtrs::IdField,
                            &CTabNodeObstacleXmtrs::NameField};
    const struct
    {
        const char* keys;
        std::function<void(QLineEdit*)> then;
    } cases[] = {
        {"Ctrl+Z", [](QLineEdit* field) { PressCtrlKey(field, Qt::Key_Z); }},
        {"End, Backspace, Ctrl+Z",
         [](QLineEdit* field) {
             PressKey(field, Qt::Key_End);
             PressKey(field, Qt::Key_Backspace);
             PressCtrlKey(field, Qt::Key_Z);
         }},
    };
    for (const auto& c : cases) {
        for (const Field field : fields) {
            SCOPED_TRACE(c.keys);
            CSingleVLSettingForm* form = Open(1);
            ASSERT_NE(form, nullptr);
            form->Tabs()->setCurrentIndex(kObstaclesPage);
            auto* page = PageAt<CTabNodeObstacleXmtrs>(form, kObstaclesPage);
            // Enters a full row and applies it, so the undo below reaches back across an Apply.
            TypeOver(page->FacilityField(0), QStringLiteral("12"));
            TypeOver(page->IdField(0), QStringLiteral("301"));
            TypeOver(page->NameField(0), QStringLiteral("Gate"));
            form->ApplyButton()->click();
            ClickInto((page->*field)(0));
            c.then((page->*field)(0));
            form->ApplyButton()->click();
            EXPECT_FALSE(form->HoldsUnappliedChanges());
            const QStringList shown = {page->FacilityField(0)->text(), page->IdField(0)->text(),
                                       page->NameField(0)->text()};
            // After the second Apply every field shows the applied row, whichever field was
            // undone.
            EXPECT_EQ(shown, (QStringList{"12", "301", "Gate"}));
            Leave();
            // The reopened form must show the same values, so what the page shows matches what was
            // stored.
            page = PageAt<CTabNodeObstacleXmtrs>(Open(1), kObstaclesPage);
            EXPECT_EQ((QStringList{page->FacilityField(0)->text(), page->IdField(0)->text(),
                                   page->NameField(0)->text()}),
                      shown)
                << "opened again";
            Leave();
        }
    }
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

// Bytes of node 1's image, written by another tool, that the Names, Modem,
// Remote Device, Obstacle Transmitters and Elevator Control pages cannot show:
// flag bits no control stands for, values beyond a list or a range, erased
// bytes, a name with bytes after its end.
struct UnshowableNodeBytes
{
    const char* value;
    int at;
    QByteArray bytes;
};

// The file holds an obstacle block's facility and the byte after it the other
// way round, and its ID and the three bytes after it reversed.
constexpr int kObstacleFileFacility = 2;
// Offset of the ID's low byte, its high byte at offset 6; kNamedGate holds 0x01 0x2C there, ID
// 300.
constexpr int kObstacleFileIdLow = 7;
// Flags 0x96, facility 0x40, 0x11, ID 300, 0xA5 three times, "GATE", NUL, "XY".
const QByteArray kNamedGate("\x96\x11\x40\xA5\xA5\xA5\x01\x2C" "GATE\0XY", 15);

// Written in order at node 1's image offsets after the first Apply; each description says what the
// planted value is.
const UnshowableNodeBytes kUnshowableNodeBytes[] = {
    {"keypad strikes beyond the list", VLLayout::kKeypadStrikes, QByteArray(1, '\xFF')},
    {"radio direction beyond the list, with high bits", VLLayout::kRadioDirection, QByteArray(1, '\xF7')},
    {"priority access bits beyond the four channels", VLLayout::kPriorityDoors, QByteArray(1, '\xF0')},
    {"subset bits beyond the firmware's", VLLayout::kDirectorySubsets, QByteArray(1, '\xFF')},
    {"init string 1 erased", VLLayout::kModemStrings.At(0), QByteArray(VLLayout::kModemStrings.size, '\xFF')},
    {"termination string padded with NULs", VLLayout::kModemStrings.At(2),
     QByteArray("ATH").leftJustified(VLLayout::kModemStrings.size, '\0')},
    {"DV1's settings with bits no control stands for", VLLayout::kDevices.At(1), QByteArray(1, '\x0E')},
    {"DV2's type and channel beyond their lists", VLLayout::kDevices.At(2) + 1, QByteArray(2, '\xFF')},
    {"DV3's direction beyond its list", VLLayout::kDevices.At(3), QByteArray(1, '\x03')},
    {"DV4's settings with bits no control stands for", VLLayout::kDevices.At(4), QByteArray(1, '\x0D')},
    {"the module addresses erased", VLLayout::kTovixAddresses.At(0), QByteArray(VLLayout::kTovixAddresses.count, '\xFF')},
    {"OBTx1 with flag bits, a facility beyond 15 and bytes after its name", VLLayout::kObstacles.At(0), kNamedGate},
    {"OBTx2 erased", VLLayout::kObstacles.At(1), QByteArray(VLLayout::kObstacles.size, '\xFF')},
    {"the module activation time erased", VLLayout::kTovixActivationTime, QByteArray(1, '\xFF')},
};

// One way an operator works the form, and the bytes of the image it changes.
struct NodePageCase
{
    const char* way;
    std::function<void(CSingleVLSettingForm*)> change;
    // Offset and replacement bytes, a value that may span several bytes.
    std::vector<std::pair<int, QByteArray>> changed;
};

// Cab 1's relays of node 1's lobby with bits beyond the four modules the
// cab page shows.
constexpr std::int32_t kLobbyCabRelays = static_cast<std::int32_t>(0xFF000041u);

// The node's image file holds those bytes and the panel has them.
class NodeSetupOnUnshowableBytes : public NodeSetupForm
{
protected:
    // The first Apply fills the name slots; each Run plants its bytes afterwards.
    void SetUp() override
    {
        NodeSetupForm::SetUp();
        ApplyOnceOn(1);
    }

    // planted is written over the bytes of the table.
    void WriteUnshowableBytes(const std::vector<std::pair<int, QByteArray>>& planted)
    {
        for (const UnshowableNodeBytes& v : kUnshowableNodeBytes)
            WriteIntoImage(v.at, v.bytes);
        for (const auto& [at, bytes] : planted)
            WriteIntoImage(at, bytes);
        // Called for its FindFirst, which moves g_setFloorNames onto node 1's lobby row before the
        // edit; its result is not used.
        LobbyCabRelays();
        g_setFloorNames.Edit();
        // Each module takes six bits from module 1 up (module 1 relay 1 is 0x2, module 2 relay 0
        // is 0x40), so 0x41 is those two relays and the top byte lies beyond module 4's bits 18 to
        // 23.
        FloorRows::CabRelays(g_setFloorNames, 1) = kLobbyCabRelays;
        g_setFloorNames.Update();
        LeaveNothingToSend();
    }
    static std::int32_t LobbyCabRelays()
    {
        EXPECT_TRUE(g_setFloorNames.FindFirst(QStringLiteral("[Index] = %1 AND [Net] = 1 AND [Node] = 1").arg(kLobby)));
        return FloorRows::CabRelays(g_setFloorNames, 1);
    }

    // Every page shown in turn, change made, Apply, leaving: the file keeps
    // every byte but the changed ones, and the next run sends nothing else.
    void Run(const NodePageCase& c, const std::vector<std::pair<int, QByteArray>>& planted = {})
    {
        SCOPED_TRACE(c.way);
        WriteUnshowableBytes(planted);
        CSingleVLSettingForm* form = Open(1);
        ASSERT_NE(form, nullptr);
        QByteArray expected = ImageFile();
        for (const auto& [at, bytes] : c.changed)
            expected.replace(at, bytes.size(), bytes);
        // Shows the pages from the last tab back to Names.
        for (int index = form->Tabs()->count() - 1; index >= 0; --index)
            form->Tabs()->setCurrentIndex(index);
        EXPECT_FALSE(form->HoldsUnappliedChanges()) << "showing the pages is no edit";
        c.change(form);
        // Boxes shown so far, counted after the change: the change may show range or removal
        // boxes, but Apply and the close may add none.
        const qsizetype boxesShown = boxes.Shown().size();
        EXPECT_EQ(form->HoldsUnappliedChanges(), !c.changed.empty()) << "what the operator entered is an edit";
        form->ApplyButton()->click();
        EXPECT_FALSE(form->HoldsUnappliedChanges());
        Leave();
        const QByteArray file = ImageFile();
        ASSERT_EQ(file.size(), expected.size());
        for (int i = 0; i < file.size(); ++i)
            EXPECT_EQ(static_cast<std::uint8_t>(file[i]), static_cast<std::uint8_t>(expected[i])) << "byte " << i;
        // The lobby's cab mask, bits beyond the four modules included, survives Apply and the
        // close.
        EXPECT_EQ(LobbyCabRelays(), kLobbyCabRelays);
        EXPECT_EQ(doc->GetDataToProgram(), c.changed.empty() ? 0 : 1);
        const auto nodes = NextRun();
        EXPECT_EQ(nodes.empty(), c.changed.empty());
        for (const auto& [address, commands] : nodes) {
            EXPECT_EQ(address, kNodeA1);
            for (const UnshowableNodeBytes& v : kUnshowableNodeBytes) {
                for (int i = 0; i < v.bytes.size(); ++i) {
                    // Checks only the planted bytes some write covers, each against the expected
                    // file.
                    if (const std::optional<QByteArray> sent = SentAt(commands, v.at + i, 1)) {
                        EXPECT_EQ(static_cast<std::uint8_t>(sent->at(0)), static_cast<std::uint8_t>(expected[v.at + i]))
                            << v.value;
                    }
                }
            }
        }
        EXPECT_EQ(boxes.Shown().size(), boxesShown) << boxes.Texts().join('|').toStdString();
    }

    // Makes the page current before returning it, so the case works it as shown.
    template <typename Page>
    static Page* Show(CSingleVLSettingForm* form, int index)
    {
        form->Tabs()->setCurrentIndex(index);
        return PageAt<Page>(form, index);
    }
};

// Nothing changed, a control beside the bytes changed, and an entry that
// differs from the stored bytes, whatever the control showed.
TEST_F(NodeSetupOnUnshowableBytes, ApplyKeepsEveryByteTheOperatorDidNotChange)
{
    const int obtx1 = VLLayout::kObstacles.At(0);
    const int obtx2 = VLLayout::kObstacles.At(1);
    // One byte holding the given value.
    const auto byte = [](int value) { return QByteArray(1, static_cast<char>(value)); };
    const NodePageCase cases[] = {
        {"nothing changed", [](CSingleVLSettingForm*) {}, {}},
        {"the door ajar time typed",
         [](CSingleVLSettingForm* form) { TypeOver(Show<CTabNodeNames>(form, kNamesPage)->DoorAjarField(), "47"); },
         {{VLLayout::kDoorAjarTime, byte(47)}}},
        {"keypad strikes beyond the list chosen as 0",
         [](CSingleVLSettingForm* form) {
             // The planted 0xFF matches no strikes item, so none is current.
             QComboBox* strikes = Show<CTabNodeNames>(form, kNamesPage)->KeypadStrikesList();
             EXPECT_EQ(strikes->currentIndex(), -1);
             strikes->setCurrentIndex(0);
         },
         {{VLLayout::kKeypadStrikes, byte(0)}}},
        {"the init string 2 typed",
         [](CSingleVLSettingForm* form) { TypeOver(Show<CTabNodeModem>(form, kModemPage)->StringField(1), "ATS0"); },
         {{VLLayout::kModemStrings.At(1), QByteArray("ATS0").leftJustified(VLLayout::kModemStrings.size, ' ')}}},
        {"DV1's option B cleared",
         [](CSingleVLSettingForm* form) { Show<CTabNodeRemoteDevice>(form, kDevicesPage)->OptionBox(1, 1)->click(); },
         {{VLLayout::kDevices.At(1), byte(0x2E)}}},
        {"DV3's direction beyond its list chosen as None",
         [](CSingleVLSettingForm* form) {
             QComboBox* direction = Show<CTabNodeRemoteDevice>(form, kDevicesPage)->DirectionList(3);
             EXPECT_EQ(direction->currentIndex(), -1);
             direction->setCurrentIndex(0);
         },
         {{VLLayout::kDevices.At(3), byte(0x00)}}},
        {"DV4 made a relay module: the module addresses follow the types",
         [](CSingleVLSettingForm* form) {
             // DV4 as the second module stores 0x0C, then 0x09 0x09, and module addresses {0, 4,
             // 0, 0}: slot 1 names row 4, as DV2 made the first module puts 2 in slot 0.
             Show<CTabNodeRemoteDevice>(form, kDevicesPage)->TypeList(4)->setCurrentIndex(kFirstModulePosition + 1);
         },
         {{VLLayout::kDevices.At(4), byte(0x0C)},
          {VLLayout::kDevices.At(4) + 1, QByteArray("\x09\x09", 2)},
          {VLLayout::kTovixAddresses.At(0), QByteArray("\0\x04\0\0", 4)}}},
        {"OBTx1's ID typed",
         [](CSingleVLSettingForm* form) {
             // 301 is 0x012D: the high byte 0x01 at offset 6 is already there, so only offset 7
             // changes, from 0x2C to 0x2D.
             TypeOver(Show<CTabNodeObstacleXmtrs>(form, kObstaclesPage)->IdField(0), "301");
         },
         {{obtx1 + kObstacleFileIdLow, byte(0x2D)}}},
        {"OBTx1's facility typed",
         [](CSingleVLSettingForm* form) {
             // Facility 12 replaces the planted 0x40 at offset 2; nothing else in the block
             // changes.
             TypeOver(Show<CTabNodeObstacleXmtrs>(form, kObstaclesPage)->FacilityField(0), "12");
         },
         {{obtx1 + kObstacleFileFacility, byte(12)}}},
        {"OBTx1's name typed as it shows",
         [](CSingleVLSettingForm* form) {
             // The name shows up to its NUL, so retyping GATE stores NULs over the three bytes
             // from offset 13, where "XY" stood after the NUL.
             QLineEdit* name = Show<CTabNodeObstacleXmtrs>(form, kObstaclesPage)->NameField(0);
             EXPECT_EQ(name->text(), "GATE");
             TypeOver(name, "GATE");
         },
         {{obtx1 + 13, QByteArray(3, '\0')}}},
        {"a facility beyond 15 typed on erased OBTx2",
         [this](CSingleVLSettingForm* form) {
             QLineEdit* facility = Show<CTabNodeObstacleXmtrs>(form, kObstaclesPage)->FacilityField(1);
             // 16 is out of range: a box reports it and the field resets to 0, which differs from
             // the erased byte and so is stored.
             TypeOver(facility, "16");
             EXPECT_EQ(facility->text(), "0");
             EXPECT_EQ(boxes.Texts().last(), "Please enter an integer between 0 and 15.");
         },
         {{obtx2 + kObstacleFileFacility, byte(0)}}},
        {"OBTx2 removed",
         [this](CSingleVLSettingForm* form) {
             // YES is the answer set for the removal question.
             boxes.Answer(IDYES);
             Show<CTabNodeObstacleXmtrs>(form, kObstaclesPage)->RemoveButton(1)->click();
             EXPECT_EQ(boxes.Texts().last(), "Are you sure you want to remove this?");
         },
         {{obtx2, QByteArray(VLLayout::kObstacles.size, '\0')}}},
        // The page's own entries stay entries under an edit the operator undoes.
        {"OBTx2 removed, then a digit typed into its ID and undone",
         [this](CSingleVLSettingForm* form) {
             boxes.Answer(IDYES);
             auto* page = Show<CTabNodeObstacleXmtrs>(form, kObstaclesPage);
             page->RemoveButton(1)->click();
             ClickInto(page->IdField(1));
             PressKey(page->IdField(1), Qt::Key_Home);
             TypeKeys(page->IdField(1), QStringLiteral("7"));
             PressCtrlKey(page->IdField(1), Qt::Key_Z);
             // The undo takes the ID back to the 0 the removal left, so the zeroed block is
             // stored.
             EXPECT_EQ(page->IdField(1)->text(), "0");
         },
         {{obtx2, QByteArray(VLLayout::kObstacles.size, '\0')}}},
        {"a facility beyond 15 typed on erased OBTx2, then a digit typed and undone",
         [this](CSingleVLSettingForm* form) {
             QLineEdit* facility = Show<CTabNodeObstacleXmtrs>(form, kObstaclesPage)->FacilityField(1);
             TypeOver(facility, "16");
             EXPECT_EQ(facility->text(), "0");
             EXPECT_EQ(boxes.Texts().last(), "Please enter an integer between 0 and 15.");
             // Typing 1 before the 0 shows 10; the undo brings back the 0 the range box left, so 0
             // is still stored.
             PressKey(facility, Qt::Key_Home);
             TypeKeys(facility, QStringLiteral("1"));
             EXPECT_EQ(facility->text(), "10");
             PressCtrlKey(facility, Qt::Key_Z);
             EXPECT_EQ(facility->text(), "0");
         },
         {{obtx2 + kObstacleFileFacility, byte(0)}}},
        {"the module activation time typed",
         [](CSingleVLSettingForm* form) {
             TypeOver(Show<CSingleVLFloorsForm>(form, kElevatorPage)->GeneralPage()->TimeEdit(), "9");
         },
         {{VLLayout::kTovixActivationTime, byte(9)}}},
    };
    for (const NodePageCase& c : cases)
        Run(c);
}

// An undefined OBTx2 whose bytes hold facility 5 and ID 123 shows the empty
// row: 5 and 123 typed there are a new transmitter, while an Apply of
// nothing, the 0s typed as they show or a key that changes nothing keeps
// the block's bytes.
TEST_F(NodeSetupOnUnshowableBytes, AnObstacleTypedOverAnUndefinedBlockIsStoredAsTyped)
{
    const int obtx2 = VLLayout::kObstacles.At(1);
    // Flags clear, facility 5 and ID 123, in the file's order.
    const QByteArray undefined =
        QByteArray("\0\0\x05\0\0\0\0\x7B", 8).leftJustified(VLLayout::kObstacles.size, '\0');
    // The same block with 0x80 in the flag byte: typing 5 and 123 into the empty row must store
    // this and keep the other bytes.
    QByteArray defined = undefined;
    defined[0] = '\x80';
    // The undefined block shows as the empty row: 0, 0 and no name.
    const auto row = [](CSingleVLSettingForm* form) {
        auto* page = Show<CTabNodeObstacleXmtrs>(form, kObstaclesPage);
        EXPECT_EQ(page->FacilityField(1)->text(), "0");
        EXPECT_EQ(page->IdField(1)->text(), "0");
        EXPECT_EQ(page->NameField(1)->text(), "");
        return page;
    };
    const NodePageCase cases[] = {
        {"nothing typed", [row](CSingleVLSettingForm* form) { row(form); }, {}},
        {"5 and 123 typed",
         [row](CSingleVLSettingForm* form) {
             CTabNodeObstacleXmtrs* page = row(form);
             TypeOver(page->FacilityField(1), "5");
             TypeOver(page->IdField(1), "123");
         },
         {{obtx2, defined}}},
        {"the 0s typed as they show",
         [row](CSingleVLSettingForm* form) {
             CTabNodeObstacleXmtrs* page = row(form);
             // The 0s typed as shown change nothing the operator sees, so the planted 5 and 123
             // stay.
             TypeOver(page->FacilityField(1), "0");
             TypeOver(page->IdField(1), "0");
         },
         {}},
        {"a click and Backspace in the empty name",
         [row](CSingleVLSettingForm* form) {
             QLineEdit* name = row(form)->NameField(1);
             ClickInto(name);
             PressKey(name, Qt::Key_Backspace);
         },
         {}},
    };
    for (const NodePageCase& c : cases)
        Run(c, {{obtx2, undefined}});
}

// Each page of node setup as an operator who lacks its right sees it, its
// controls disabled and then made to hold another value: Apply and the close
// after it store nothing of it. The display-message set stays every
// operator's.
TEST_F(NodeSetupForm, EveryPageStoresNothingForAnOperatorWithoutItsRight)
{
    const struct
    {
        const char* page;
        int index;
        // The right the page needs: the global programming one for Elevator Control, the configure
        // one for the others.
        int right;
        std::function<QLineEdit*(QWidget*)> field;
        QString text;
    } cases[] = {
        {"Names", kNamesPage, NodeSetupLayout::kConfigurePrivilege,
         [](QWidget* page) { return dynamic_cast<CTabNodeNames*>(page)->ControllerField(); }, QStringLiteral("Side Gate")},
        {"Relays", kRelaysPage, NodeSetupLayout::kConfigurePrivilege,
         [](QWidget* page) { return dynamic_cast<CTabNodeRelays*>(page)->ActivationField(); }, QStringLiteral("300")},
        {"Modem", kModemPage, NodeSetupLayout::kConfigurePrivilege,
         [](QWidget* page) { return dynamic_cast<CTabNodeModem*>(page)->StringField(0); }, QStringLiteral("ATZ9")},
        {"Passwords", kPasswordsPage, NodeSetupLayout::kConfigurePrivilege,
         [](QWidget* page) { return dynamic_cast<CTabNodePasswords*>(page)->RemoteField(); }, QStringLiteral("654321")},
        {"Remote Device", kDevicesPage, NodeSetupLayout::kConfigurePrivilege,
         [](QWidget* page) { return dynamic_cast<CTabNodeRemoteDevice*>(page)->NameEdit(3); }, QStringLiteral("Side reader")},
        {"Obstacle Transmitters", kObstaclesPage, NodeSetupLayout::kConfigurePrivilege,
         [](QWidget* page) { return dynamic_cast<CTabNodeObstacleXmtrs*>(page)->IdField(0); }, QStringLiteral("1234")},
        {"Elevator Control", kElevatorPage, PageLayout::kGlobalProgrammingPrivilege,
         [](QWidget* page) { return dynamic_cast<CSingleVLFloorsForm*>(page)->GeneralPage()->TimeEdit(); }, QStringLiteral("12")},
    };
    // Fills the name slots first, so a later Apply without the right has nothing of its own to
    // store.
    ApplyOnceOn(1);
    LeaveNothingToSend();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        LogInOperatorWithout(app, c.right);
        ASSERT_TRUE(g_setVestrels.FindByAddress(1, 1));
        const QString name = g_setVestrels.m_VestrelName;
        CSingleVLSettingForm* form = Open(1);
        ASSERT_NE(form, nullptr);
        const QByteArray file = ImageFile();
        const auto entry = NetworkPasswords::Remote(1);
        form->Tabs()->setCurrentIndex(c.index);
        // Entered as an operator's text, though no operator could type it.
        QLineEdit* field = c.field(form->Tabs()->widget(c.index));
        EXPECT_FALSE(field->isEnabled());
        // setText and setModified reach the disabled field directly, as no operator could.
        field->setText(c.text);
        field->setModified(true);
        form->ApplyButton()->click();
        Leave();
        EXPECT_EQ(ImageFile(), file);
        ASSERT_TRUE(g_setVestrels.FindByAddress(1, 1));
        EXPECT_EQ(g_setVestrels.m_VestrelName, name);
        EXPECT_EQ(NetworkPasswords::Remote(1), entry);
        EXPECT_EQ(doc->GetDataToProgram(), 0);
        EXPECT_TRUE(NextRun().empty()) << "nothing to send";
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();

        // The same entry by an operator who holds the right is stored.
        LogInAdministrator(app);
        form = Open(1);
        ASSERT_NE(form, nullptr);
        form->Tabs()->setCurrentIndex(c.index);
        field = c.field(form->Tabs()->widget(c.index));
        EXPECT_TRUE(field->isEnabled());
        field->setText(c.text);
        field->setModified(true);
        form->ApplyButton()->click();
        Leave();
        // The same entry made with the right must be stored, so the check above is not passing by
        // accident.
        EXPECT_EQ(doc->GetDataToProgram(), 1) << "the entry was stored";
        // Runs and empties the queue so the next case starts with nothing to send.
        NextRun();
        doc->SetDataToProgram(0);
    }

    LogInOperatorWithout(app, NodeSetupLayout::kConfigurePrivilege);
    CSingleVLSettingForm* form = Open(1);
    ASSERT_NE(form, nullptr);
    QComboBox* sets = PageAt<CTabNodeNames>(form, kNamesPage)->DisplayMessageSetList();
    ASSERT_TRUE(sets->isEnabled());
    // The next set, wrapping to the first: with 4 sets and set 3 current it picks 0.
    const int set = (sets->currentIndex() + 1) % sets->count();
    sets->setCurrentIndex(set);
    form->ApplyButton()->click();
    Leave();
    ASSERT_TRUE(g_setVestrels.FindByAddress(1, 1));
    EXPECT_EQ(g_setVestrels.m_DisplayMessageSet, set) << "the display-message set chosen";
    EXPECT_EQ(doc->GetDataToProgram(), 1);
}

TEST_F(NodeSetupForm, LeavingWithoutApplyDropsTheEdits)
{
    CSingleVLSettingForm* form = Open(1);
    ASSERT_NE(form, nullptr);
    const QByteArray before = ImageFile();
    // Left without Apply, the edit is dropped silently: no box, and the row, file and flag stay.
    PageAt<CTabNodeNames>(form, kNamesPage)->ChannelField(0)->setText(QStringLiteral("Front Door"));
    Leave();
    EXPECT_EQ(RowChannelA(), "Door");
    EXPECT_EQ(ImageFile(), before);
    EXPECT_EQ(doc->GetDataToProgram(), 0);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(NodeSetupForm, LeavingAfterApplyAsksAboutLaterChanges)
{
    CSingleVLSettingForm* form = Open(1);
    ASSERT_NE(form, nullptr);
    auto* passwords = PageAt<CTabNodePasswords>(form, kPasswordsPage);
    ASSERT_NE(passwords, nullptr);
    // Three digits are stored right-aligned in eight bytes: five NULs, then '1', '2', '3'.
    passwords->RemoteField()->setText(QStringLiteral("123"));
    passwords->RemoteField()->setModified(true);
    form->ApplyButton()->click();
    ASSERT_TRUE(NetworkPasswords::Remote(1).has_value());
    EXPECT_EQ(*NetworkPasswords::Remote(1), (RemotePassword{0, 0, 0, 0, 0, '1', '2', '3'}));

    // The second password is turned down at the close: the entry keeps the first.
    passwords->RemoteField()->setText(QStringLiteral("456"));
    passwords->RemoteField()->setModified(true);
    // NO answers the save question the close asks, so 456 is dropped.
    boxes.Answer(IDNO);
    Leave();
    EXPECT_EQ(boxes.Texts(),
              QStringList{"The remote access password for this controller has changed.\nSave the changes?"});
    EXPECT_EQ(*NetworkPasswords::Remote(1), (RemotePassword{0, 0, 0, 0, 0, '1', '2', '3'}));
    const QByteArray file = ImageFile();
    // The file also keeps the 123 applied first.
    EXPECT_EQ(file.mid(VLLayout::kRemotePassword, VLLayout::kRemotePasswordLength), QByteArray("\0\0\0\0\0" "123", 8));
}

TEST_F(NodeSetupForm, AnImageFileThatCannotBeWrittenIsReported)
{
    CSingleVLSettingForm* form = Open(1);
    ASSERT_NE(form, nullptr);
    // A folder in the file's place cannot be written even with every right.
    ASSERT_TRUE(QFile::remove(m_path));
    ASSERT_TRUE(QDir().mkdir(m_path));
    PageAt<CTabNodeNames>(form, kNamesPage)->ChannelField(0)->setText(QStringLiteral("Front Door"));
    form->ApplyButton()->click();
    // The only box is the file error; the folder stays and the flag stays clear.
    EXPECT_EQ(boxes.Texts(), QStringList{"File Error"});
    EXPECT_TRUE(QFileInfo(m_path).isDir());
    EXPECT_EQ(doc->GetDataToProgram(), 0);
    // Removes the folder so later tests find no folder at the image path.
    ASSERT_TRUE(QDir().rmdir(m_path));
}

TEST_F(NodeSetupForm, AFailedRowWriteIsShownAndNothingIsSaved)
{
    CSingleVLSettingForm* form = Open(1);
    ASSERT_NE(form, nullptr);
    const QByteArray before = ImageFile();
    const auto controllers = Database::Open(g_setVestrels.GetDefaultDBName());
    // A temporary trigger on the controllers table aborts every update, so the row write fails.
    controllers->Execute(QStringLiteral("CREATE TEMP TRIGGER RefuseWrites BEFORE UPDATE ON [Vestrels] "
                                        "BEGIN SELECT RAISE(ABORT, 'Disk I/O error'); END"));
    PageAt<CTabNodeNames>(form, kNamesPage)->ControllerField()->setText(QStringLiteral("Lobby"));
    PageAt<CTabNodeNames>(form, kNamesPage)->ChannelField(0)->setText(QStringLiteral("Front Door"));
    form->ApplyButton()->click();
    // The database's own report, and no other box.
    EXPECT_EQ(boxes.Texts().size(), 1);
    // Neither the image nor the row changes, and the flag stays clear.
    EXPECT_EQ(ImageFile(), before);
    EXPECT_EQ(RowChannelA(), QStringLiteral("Door"));
    EXPECT_EQ(doc->GetDataToProgram(), 0);
    controllers->Execute(QStringLiteral("DROP TRIGGER RefuseWrites"));
}

TEST_F(NodeSetupForm, AnUnknownControllerIsNotLoaded)
{
    // ID 9999 matches no controller: the form is created but builds no tabs and shows the loading
    // error.
    frame->ReplaceRightView(PaneKind::NetworkSettings, QStringLiteral("CSingleVLSettingForm"), Msg::LoadController, 9999);
    auto* form = dynamic_cast<CSingleVLSettingForm*>(frame->RightView());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Tabs()->count(), 0);
    EXPECT_EQ(boxes.Texts(), QStringList{"Error loading Vestrel."});
}

TEST_F(NodeSetupForm, CancelWithoutTheRightSaysSoAndStoresNothing)
{
    LogInPlainOperator(app, kNoPrivilege);
    CSingleVLSettingForm* form = Open(1);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(PageAt<CTabNodeNames>(form, kNamesPage)->ChannelField(0)->isEnabled());
    auto* devices = PageAt<CTabNodeRemoteDevice>(form, kDevicesPage);
    // Device rows 1, 7 and 8: every control of each row is disabled for this operator.
    for (int row : {1, 7, 8}) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(devices->TypeList(row)->isEnabled());
        EXPECT_FALSE(devices->ChannelList(row)->isEnabled()) << "the channel follows the right like its row";
        EXPECT_FALSE(devices->DirectionList(row)->isEnabled());
        EXPECT_FALSE(devices->NameEdit(row)->isEnabled());
    }
    form->Tabs()->setCurrentIndex(kElevatorPage);
    auto* elevator = PageAt<CSingleVLFloorsForm>(form, kElevatorPage);
    EXPECT_FALSE(elevator->CabPage(1)->ModuleList(1)->isEnabled());
    // Choosing the floor shown only moves the view, so it stays enabled.
    EXPECT_TRUE(elevator->CabPage(1)->FloorList()->isEnabled());
    const QByteArray before = ImageFile();
    form->CancelButton()->click();
    EXPECT_EQ(boxes.Texts(), QStringList{"User does not have privileges to configure the network."});
    EXPECT_EQ(ImageFile(), before);
    // Cancel closes the form; the right pane no longer holds it.
    EXPECT_EQ(dynamic_cast<CSingleVLSettingForm*>(frame->RightView()), nullptr);
}

TEST_F(NodeSetupForm, ObstacleTransmittersAreCheckedAsTypedAndStoredOnApply)
{
    CSingleVLSettingForm* form = Open(1);
    ASSERT_NE(form, nullptr);
    auto* page = PageAt<CTabNodeObstacleXmtrs>(form, kObstaclesPage);
    ASSERT_NE(page, nullptr);
    // setText runs the range check at once: 16 is refused with a box and the field shows 0.
    page->FacilityField(1)->setText(QStringLiteral("16"));
    EXPECT_EQ(boxes.Texts(), QStringList{"Please enter an integer between 0 and 15."});
    EXPECT_EQ(page->FacilityField(1)->text(), "0");
    TypeOver(page->FacilityField(1), QStringLiteral("15"));
    TypeOver(page->IdField(1), QStringLiteral("65535"));
    TypeOver(page->NameField(1), QStringLiteral("ABCD"));

    boxes.Answer(IDNO);
    page->RemoveButton(1)->click();
    // The removal question answered NO leaves the row's entries in place.
    EXPECT_EQ(page->IdField(1)->text(), "65535") << "a No removes nothing";
    form->ApplyButton()->click();
    // The in-memory image after Apply; ID 65535 reads back as the word 0xFFFF at offset 3.
    EXPECT_EQ(doc->m_controllerMemory.Byte(VLLayout::kObstacles.At(1)), 0x90);
    EXPECT_EQ(doc->m_controllerMemory.Word(VLLayout::kObstacles.At(1) + 3), 0xFFFF);
    EXPECT_TRUE(frame->HasDataToProgramIcon());

    boxes.Answer(IDYES);
    page->RemoveButton(1)->click();
    EXPECT_EQ(page->IdField(1)->text(), "0");
    EXPECT_TRUE(page->NameField(1)->text().isEmpty());
    form->ApplyButton()->click();
    ObstacleRecord block{};
    // After the confirmed removal and Apply, the block compares equal to a value-initialized
    // record.
    doc->m_controllerMemory.ExchangeObstacleBlock(1, block, 1);
    EXPECT_EQ(block, ObstacleRecord{});
    // Three boxes in all: the range message and the two removal questions.
    EXPECT_EQ(boxes.Texts().size(), 3);
}

TEST_F(NodeSetupForm, AnotherNodeShowsTheNetworksPasswordDisabled)
{
    // Clears the network password entries before node 2's form opens.
    NetworkPasswords::Reset();
    CSingleVLSettingForm* form = Open(2);
    ASSERT_NE(form, nullptr);
    auto* passwords = PageAt<CTabNodePasswords>(form, kPasswordsPage);
    ASSERT_NE(passwords, nullptr);
    EXPECT_EQ(passwords->RemoteField()->text(), "418275");
    // On node 2 the remote field is disabled with its note shown, while the priority field stays
    // editable.
    EXPECT_FALSE(passwords->RemoteField()->isEnabled());
    EXPECT_FALSE(passwords->Note()->isHidden());
    EXPECT_TRUE(passwords->PriorityField()->isEnabled());
}

TEST_F(NodeSetupForm, ADoorAjarTimeOutOfRangeBecomesZero)
{
    CSingleVLSettingForm* form = Open(1);
    ASSERT_NE(form, nullptr);
    auto* names = PageAt<CTabNodeNames>(form, kNamesPage);
    // 300 exceeds 255: a box, and the field is set to 0, unlike the cab activation time, which
    // goes back to its previous value.
    names->DoorAjarField()->setText(QStringLiteral("300"));
    EXPECT_EQ(boxes.Texts(), QStringList{"Please enter an integer between 0 and 255."});
    EXPECT_EQ(names->DoorAjarField()->text(), "0");
    names->DoorAjarField()->setText(QStringLiteral("45"));
    form->ApplyButton()->click();
    EXPECT_EQ(doc->m_controllerMemory.Byte(VLLayout::kDoorAjarTime), 45);
}

TEST_F(NodeSetupForm, RelaysAreCommittedOnSwitchAndOnApply)
{
    CSingleVLSettingForm* form = Open(1);
    ASSERT_NE(form, nullptr);
    auto* relays = PageAt<CTabNodeRelays>(form, kRelaysPage);
    ASSERT_NE(relays, nullptr);
    CVLControllerMemory& image = doc->m_controllerMemory;
    const int relayA = VLLayout::kRelays.At(0);
    // Relay A's bytes before any edit, copied out of the in-memory image.
    const QByteArray before(reinterpret_cast<const char*>(image.Image().data()) + relayA, VLLayout::kRelays.size);

    relays->ActivationField()->setText(QStringLiteral("0"));
    // Stepping down from 0 wraps to 65535.
    relays->ActivationSpin()->stepDown();
    EXPECT_EQ(relays->ActivationField()->text(), "65535") << "stepping down from 0 wraps";

    // An invalid time keeps relay A as it was and still shows relay C.
    relays->TimingList()->setCurrentIndex(1);
    relays->ActivationField()->setText(QStringLiteral("x"));
    // The unparsable time is reported as typed and again when another relay is chosen; relay A's
    // bytes stay, and the switch still happens, as relay C's association box shows.
    relays->RelayList()->setCurrentIndex(2);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(image.Image().data()) + relayA, VLLayout::kRelays.size), before);
    EXPECT_EQ(boxes.Texts(), (QStringList{"Please enter an integer.",
                                          "Invalid Activation Time - no data saved.\nEnter a number between 0 and 65535"}));
    EXPECT_TRUE(relays->AssociationBox(0)->text().startsWith("[A1A]"));

    relays->RelayList()->setCurrentIndex(0);
    relays->TimingList()->setCurrentIndex(1);
    relays->ActivationField()->setText(QStringLiteral("3"));
    relays->ZoneSpin(0)->setValue(0);
    // With zone 0 chosen, that zone's day boxes are disabled.
    EXPECT_FALSE(relays->DayBox(0, 0)->isEnabled());
    form->ApplyButton()->click();
    // Pulse is 0x80 in the top three bits; time 3 is stored high byte first, 0 then 3.
    EXPECT_EQ(image.Byte(relayA) & 0xE0, 0x80) << "Pulse";
    EXPECT_EQ(image.Byte(relayA + 3), 0);
    EXPECT_EQ(image.Byte(relayA + 4), 3);
    EXPECT_TRUE(frame->HasDataToProgramIcon());
}

} // namespace

namespace {

// Elevator control of the demo's node A3.
class ElevatorControl : public NodeSetupForm
{
protected:
    void SetUp() override
    {
        NodeSetupForm::SetUp();
        // Node 3 of the demo; devices and elevator are its Remote Device and Elevator Control
        // pages.
        form = Open(3);
        ASSERT_NE(form, nullptr);
        devices = PageAt<CTabNodeRemoteDevice>(form, kDevicesPage);
        elevator = PageAt<CSingleVLFloorsForm>(form, kElevatorPage);
        ASSERT_NE(devices, nullptr);
        ASSERT_NE(elevator, nullptr);
    }
    // A device row as the operator sets it.
    void SetDevice(int row, int typePosition, int channel = -1)
    {
        devices->TypeList(row)->setCurrentIndex(typePosition);
        // A negative channel leaves the channel list as it is.
        if (channel >= 0)
            devices->ChannelList(row)->setCurrentIndex(channel);
    }
    // Moves g_setFloorNames onto node 3's row for the floor index and returns that cab's relay
    // mask.
    static std::int32_t CabOfA3(int index, int cab)
    {
        EXPECT_TRUE(g_setFloorNames.FindFirst(QStringLiteral("[Index] = %1 AND [Net] = 1 AND [Node] = 3").arg(index)));
        return FloorRows::CabRelays(g_setFloorNames, cab);
    }
    static void SetCabOfA3(int index, int cab, std::int32_t value)
    {
        // Called for its FindFirst, which positions the recordset on the row to edit.
        CabOfA3(index, cab);
        g_setFloorNames.Edit();
        FloorRows::CabRelays(g_setFloorNames, cab) = value;
        g_setFloorNames.Update();
    }
    // Ticks one relay on a module list of a cab page; the page decides whether the tick is kept.
    static void Tick(CTabCab* page, int module, int relay) { page->ModuleList(module)->item(relay)->setCheckState(Qt::Checked); }

    CSingleVLSettingForm* form = nullptr;
    CTabNodeRemoteDevice* devices = nullptr;
    CSingleVLFloorsForm* elevator = nullptr;
};

TEST_F(ElevatorControl, AReaderAndAModuleDeclaredGiveTheCabItsRelaysAndTheRunSendsThem)
{
    // DV1 as a keypad on Cab 1, DV2 as the first module.
    SetDevice(1, kKeypadPosition, kFirstCabChannel);
    SetDevice(2, kFirstModulePosition);
    // A module row's channel is fixed to Elevator Control and disabled.
    EXPECT_EQ(devices->ChannelList(2)->currentText(), QStringLiteral("Elevator Control"));
    EXPECT_FALSE(devices->ChannelList(2)->isEnabled());
    form->ApplyButton()->click();
    // Module address slot 0 takes 2, DV2's row, in memory and in the file after Apply.
    EXPECT_EQ(doc->m_controllerMemory.Byte(VLLayout::kTovixAddresses.At(0)), 2);
    EXPECT_EQ(static_cast<std::uint8_t>(ImageFile()[VLLayout::kTovixAddresses.At(0)]), 2);

    form->Tabs()->setCurrentIndex(kElevatorPage);
    CTabCab* cab1 = elevator->CabPage(1);
    EXPECT_EQ(cab1->DeviceText()->text(), QStringLiteral(" Keypad"));
    EXPECT_TRUE(cab1->Hint()->isHidden());
    EXPECT_TRUE(cab1->ModuleList(1)->isEnabled());
    EXPECT_FALSE(cab1->ModuleList(2)->isEnabled());
    ASSERT_EQ(cab1->FloorList()->currentText(), QStringLiteral("Lobby"));
    // Module 1 relay 1 of the lobby is bit 1, 0x2, written to the floor row once the Elevator page
    // is left.
    Tick(cab1, 1, 1);
    form->Tabs()->setCurrentIndex(kNamesPage);
    EXPECT_EQ(CabOfA3(kLobby, 1), 0x2);
    EXPECT_TRUE(boxes.Texts().isEmpty());

    FloorRows::WriteSchedules(g_setFloorNames, {{kLobby, 1}});
    // Drops the flag and queue left by the earlier Apply so the run below starts from nothing
    // queued.
    doc->SetDataToProgram(0);
    ASSERT_TRUE(doc->ClearNetCommands());
    ASSERT_EQ(doc->PrepareNetworkProgramming(0, 0), 1);
    const auto nodes = ReadStoredCommandsByNode(*doc);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes.begin()->first, kNodeA3);
    const auto& commands = nodes.begin()->second;
    // Two memory writes of the node's image, blocks 0 and 1 by the block index's low byte, then a
    // node command.
    ASSERT_EQ(commands.size(), 3u);
    for (int unit = 0; unit < 2; ++unit) {
        const CNetCommand& write = commands[static_cast<size_t>(unit)].command;
        EXPECT_EQ(write.m_kind, NetKind::MemoryWrite);
        EXPECT_EQ(static_cast<std::uint8_t>(write.m_payload[0]), 0) << "the node's image";
        EXPECT_EQ(static_cast<std::uint8_t>(write.m_payload[2]), unit);
    }
    EXPECT_EQ(commands[2].command.m_kind, NetKind::NodeCommand);
}

TEST_F(ElevatorControl, ARemovedCabReaderOrModuleLosesItsRelaysAlsoWhenAddedInTheSameForm)
{
    // DV1 as a keypad on Cab 3, DV2 as the fourth module.
    SetDevice(1, kKeypadPosition, kFirstCabChannel + 2);
    SetDevice(2, kFirstModulePosition + 3);
    form->ApplyButton()->click();
    SetCabOfA3(kLobby, 3, 0x3);
    // 0xFC0003 is module 4's bits 18 to 23 plus module 1's relays 0 and 1.
    SetCabOfA3(kLobby, 1, 0xFC0003);
    // Both devices set back to the first type position and DV1's channel to the first.
    SetDevice(1, 0);
    devices->ChannelList(1)->setCurrentIndex(0);
    SetDevice(2, 0);
    // Apply drops cab 3's relays with its reader and module 4's bits from cab 1, leaving 0x3.
    form->ApplyButton()->click();
    EXPECT_EQ(CabOfA3(kLobby, 3), 0) << "the Cab 3 reader went";
    EXPECT_EQ(CabOfA3(kLobby, 1), 0x3) << "Mod4 went";
}

TEST_F(ElevatorControl, ARefusedDeviceChoiceComesBack)
{
    SetDevice(1, kFirstModulePosition + 1);
    // Mod2 is already DV1's: a box, and DV3 goes back to position 0.
    SetDevice(3, kFirstModulePosition + 1);
    EXPECT_EQ(boxes.Texts(), QStringList{"Tovix Mod2 is already selected."});
    EXPECT_EQ(devices->TypeList(3)->currentIndex(), 0);
    SetDevice(8, 0, kFirstCabChannel + 1);
    // DV8 holds Cab 2, so DV4 on Cab 2 is refused and its channel goes back to 0.
    SetDevice(4, kKeypadPosition, kFirstCabChannel + 1);
    // value(1) gives an empty string when fewer boxes were shown, so a missing box fails the
    // comparison rather than reading past the list.
    EXPECT_EQ(boxes.Texts().value(1), QStringLiteral("Cab 2 is already associated with device DV8."));
    EXPECT_EQ(devices->ChannelList(4)->currentIndex(), 0);
    EXPECT_EQ(devices->TypeList(8)->count(), 4);
    EXPECT_FALSE(devices->TypeList(7)->isEnabled());
}

// Cabs 1 and 2 with readers and Mod2 declared, straight in the image.
class TwoCabs : public ElevatorControl
{
protected:
    void SetUp() override
    {
        ElevatorControl::SetUp();
        const std::pair<int, int> rows[] = {{1, kFirstCabChannel}, {2, kFirstCabChannel + 1}};
        for (const auto& [row, channel] : rows) {
            // Type byte 1 at offset 1 and the cab channel at offset 2 of rows 1 and 2, set
            // straight in the in-memory image without Apply.
            doc->m_controllerMemory.SetByte(VLLayout::kDevices.At(row) + 1, 1);
            doc->m_controllerMemory.SetByte(VLLayout::kDevices.At(row) + 2, static_cast<std::uint8_t>(channel));
        }
        // Row 3 gets type byte 9 at offset 1.
        doc->m_controllerMemory.SetByte(VLLayout::kDevices.At(3) + 1, 9);
        form->Tabs()->setCurrentIndex(kElevatorPage);
    }
};

TEST_F(TwoCabs, ARelayShownTickedOnAnotherCabIsRefused)
{
    // Cab 1's lobby: module 2, relay 2.
    Tick(elevator->CabPage(1), 2, 2);
    elevator->Tabs()->setCurrentIndex(1);
    CTabCab* cab2 = elevator->CabPage(2);
    // The same relay on cab 2 while cab 1 shows it ticked is refused with a box and left
    // unchecked.
    Tick(cab2, 2, 2);
    EXPECT_EQ(boxes.Texts(), QStringList{"This relay is already selected for Cab1."});
    EXPECT_EQ(cab2->ModuleList(2)->item(2)->checkState(), Qt::Unchecked);
    // Once cab 1 shows another floor, the tick on cab 2 is kept without a box.
    elevator->CabPage(1)->FloorList()->setCurrentIndex(1);
    Tick(cab2, 2, 2);
    EXPECT_EQ(cab2->ModuleList(2)->item(2)->checkState(), Qt::Checked) << "Cab 1 shows another floor now";
    EXPECT_EQ(boxes.Texts().size(), 1);
}

TEST_F(TwoCabs, ACabWithoutAReaderRefusesTicks)
{
    elevator->Tabs()->setCurrentIndex(2);
    CTabCab* cab3 = elevator->CabPage(3);
    EXPECT_EQ(cab3->DeviceText()->text(), QStringLiteral(" Not assigned"));
    EXPECT_FALSE(cab3->Hint()->isHidden());
    // Cab 3 has no reader, so its tick is refused with a box and left unchecked.
    Tick(cab3, 2, 0);
    EXPECT_EQ(boxes.Texts(), QStringList{"You must assign a device for Cab3.\n\nSelect the Remote Devices tab in Node Setup."});
    EXPECT_EQ(cab3->ModuleList(2)->item(0)->checkState(), Qt::Unchecked);
}

TEST_F(TwoCabs, OnlyAChangeIsWrittenAndMarked)
{
    CTabCab* cab1 = elevator->CabPage(1);
    // Ticked and cleared before leaving the cab: no net change, so nothing is marked.
    Tick(cab1, 2, 0);
    cab1->ModuleList(2)->item(0)->setCheckState(Qt::Unchecked);
    elevator->Tabs()->setCurrentIndex(1);
    EXPECT_EQ(doc->GetDataToProgram(), 0) << "ticked and cleared again";

    elevator->Tabs()->setCurrentIndex(0);
    // Module 2 relay 0 is bit 6, 0x40, written when the Elevator page is left.
    Tick(cab1, 2, 0);
    form->Tabs()->setCurrentIndex(kNamesPage);
    EXPECT_EQ(CabOfA3(kLobby, 1), 0x40);
    EXPECT_EQ(doc->GetDataToProgram(), 1);
}

TEST_F(TwoCabs, NothingIsWrittenAfterCancel)
{
    Tick(elevator->CabPage(1), 2, 0);
    // OnCancel drops the pending tick, so leaving the pages writes nothing.
    elevator->OnCancel();
    elevator->Tabs()->setCurrentIndex(1);
    form->Tabs()->setCurrentIndex(kNamesPage);
    EXPECT_EQ(CabOfA3(kLobby, 1), 0);
    EXPECT_EQ(doc->GetDataToProgram(), 0);
}

TEST_F(ElevatorControl, SelectingANodeLoadsItsImageAndBuildsItsCabs)
{
    // SendAppMessage returns 0 for an unknown ID, with the loading error box, and 1 for node 2's
    // ID.
    EXPECT_EQ(SendAppMessage(elevator, Msg::SelectNode, 9999), 0);
    EXPECT_EQ(boxes.Texts(), QStringList{"Error loading Vestrel."});
    ASSERT_TRUE(g_setVestrels.FindByAddress(1, 2));
    EXPECT_EQ(SendAppMessage(elevator, Msg::SelectNode, static_cast<quintptr>(g_setVestrels.m_VestrelID)), 1);
    // Node 2's elevator page has five tabs and its lobby cab list three floors.
    EXPECT_EQ(elevator->Tabs()->count(), 5);
    EXPECT_EQ(elevator->CabPage(1)->FloorList()->count(), 3) << "A2's floors";
}

TEST_F(ElevatorControl, AnActivationTimeOutOfRangeBringsBackThePreviousOne)
{
    CTabCabGeneral* general = elevator->GeneralPage();
    EXPECT_EQ(general->TimeEdit()->text(), QStringLiteral("5"));
    general->TimeEdit()->setText(QStringLiteral("12"));
    // 256 is refused: a box, and the field goes back to 12, the last accepted value, selected for
    // retyping.
    general->TimeEdit()->setText(QStringLiteral("256"));
    EXPECT_EQ(boxes.Texts(), QStringList{"Please enter an integer between 0 and 255."});
    EXPECT_EQ(general->TimeEdit()->text(), QStringLiteral("12"));
    EXPECT_EQ(general->TimeEdit()->selectedText(), QStringLiteral("12"));
    form->ApplyButton()->click();
    EXPECT_EQ(doc->m_controllerMemory.Byte(VLLayout::kTovixActivationTime), 12);
}

} // namespace

// Standing at its top, the spin would name a zone the relay does not have.
TEST_F(NodeSetupOnUnshowableRelays, ZoneBeyondTheRangeShowsNoNumberUntilTheSpinMoves)
{
    CSingleVLSettingForm* form = Open(1);
    ASSERT_NE(form, nullptr);
    form->Tabs()->setCurrentIndex(kRelaysPage);
    auto* relays = PageAt<CTabNodeRelays>(form, kRelaysPage);
    // Relay A's zone 2, planted as 255, shows blank.
    ZoneNumberSpin* spin = relays->ZoneSpin(1);
    EXPECT_EQ(spin->text(), "");
    // The blank spin is still wide enough for a two-digit zone once one appears.
    EXPECT_GE(spin->width(), spin->fontMetrics().horizontalAdvance(QStringLiteral("31"))) << "room for a number";
    // One step down from the blank gives 30, so the blank stands at the spin's top; the step is an
    // edit and is held.
    spin->stepDown();
    EXPECT_EQ(spin->text(), "30");
    EXPECT_TRUE(relays->DayBox(1, 0)->isEnabled()) << "zone 30's days show";
    EXPECT_TRUE(form->HoldsUnappliedChanges());
}
