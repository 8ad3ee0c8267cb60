/*
 * Tests CTaskStepDriver, which is called from idle processing, posts the steps of the current task
 * mode as AppMessageEvents to TaskTargetWindow, paces them and finally posts WM_CLOSE to the main
 * window. ScriptedTarget plays both windows: it logs every message and, by default, marks the
 * matching global step variable done, which is what lets the driver move on. The driver reads
 * those step globals, the task mode, the target and ProgramDeferred as shared state, so the
 * fixture resets them around each test. Posted messages arrive only when
 * QCoreApplication::sendPostedEvents runs, so tests drain the queue after idle calls.
 */
#include "app/CTaskStepDriver.h"
#include "app/CWFDoc.h"
#include "app/TaskState.h"
#include "platform/WindowMessages.h"

#include <QCoreApplication>
#include <QObject>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Records the messages posted to it; optionally finishes each step it gets.
class ScriptedTarget : public QObject
{
public:
    // Handles only AppMessageEvent. Each one is logged with its message and wParam. Then onMessage
    // runs. Then, if finishSteps is set, the step variable belonging to that message is set to
    // kStepDone, as the window running the step would do.
    bool event(QEvent* e) override
    {
        if (e->type() != AppMessageEvent::Type())
            return QObject::event(e);
        const auto* m = static_cast<AppMessageEvent*>(e);
        received.push_back({m->msg, m->wParam});
        // Running the hook before the step is marked done lets a test act while that step still
        // counts as under way.
        if (onMessage)
            onMessage();
        if (finishSteps) {
            // Maps each step message to its global. A message with no entry here, such as
            // WM_CLOSE, is logged but changes no step.
            for (auto [msg, step] : {std::pair{Msg::TaskStepProgram, &TaskStepProgram},
                                     std::pair{Msg::TaskStepSend, &TaskStepSend},
                                     std::pair{Msg::TaskStepEventLogs, &TaskStepEventLogs},
                                     std::pair{Msg::TaskStepBackup, &TaskStepBackup},
                                     std::pair{Msg::TaskStepSetTime, &TaskStepSetTime}}) {
                if (m->msg == msg)
                    *step = kStepDone;
            }
        }
        // Every AppMessageEvent counts as handled, whether or not it matched a step.
        return true;
    }
    std::vector<std::pair<unsigned, quintptr>> received;
    // When false, posted steps stay at kStepPosted, so the driver sees them as running and posts
    // nothing further.
    bool finishSteps = true;
    // Called as each message arrives, before its step is finished.
    std::function<void()> onMessage;
};

class TaskStepDriverTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetSteps(); }
    // The step variables, task mode, target window and ProgramDeferred are globals the driver
    // reads, so each test leaves them as it found them.
    void TearDown() override
    {
        ResetSteps();
        SetTaskMode(TaskMode::None);
        TaskTargetWindow = nullptr;
        ProgramDeferred = 0;
    }
    static void ResetSteps()
    {
        for (int* step : {&TaskStepProgram, &TaskStepSend, &TaskStepEventLogs, &TaskStepBackup, &TaskStepSetTime})
            *step = kStepNotStarted;
    }
    // Runs idle calls until the main window is asked to close (or a bound is hit);
    // returns every message in the order the two objects got them.
    std::vector<unsigned> RunUntilClosed(int maxIdleCalls = 200)
    {
        std::vector<unsigned> order;
        // Stops as soon as the main window has received anything, which in these runs is the
        // close. The bound keeps a driver that never closes from looping forever.
        for (int i = 0; i < maxIdleCalls && mainWindow.received.empty(); ++i) {
            driver.OnIdle(&mainWindow);
            // OnIdle only posts, so the count taken before draining marks where this call's
            // deliveries begin in target.received.
            const size_t before = target.received.size();
            QCoreApplication::sendPostedEvents();
            for (size_t k = before; k < target.received.size(); ++k)
                order.push_back(target.received[k].first);
        }
        // The close is appended after all step messages, and only the first main-window message is
        // taken.
        if (!mainWindow.received.empty())
            order.push_back(mainWindow.received.front().first);
        return order;
    }

    // Made fresh for each test. The loops that reuse it call Reset between cases.
    CTaskStepDriver driver;
    ScriptedTarget target;
    ScriptedTarget mainWindow;
};

TEST_F(TaskStepDriverTest, EachModeRunsItsStepsInOrderThenCloses)
{
    const struct
    {
        TaskMode mode;
        std::vector<unsigned> order;
    } cases[] = {
        {TaskMode::Update, {Msg::TaskStepProgram, Msg::TaskStepSend, Msg::TaskStepEventLogs, Msg::WM_CLOSE}},
        {TaskMode::Backup, {Msg::TaskStepBackup, Msg::WM_CLOSE}},
        {TaskMode::SetTime, {Msg::TaskStepProgram, Msg::TaskStepSend, Msg::TaskStepSetTime, Msg::WM_CLOSE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Each case starts from unstarted steps, empty logs and a reset driver, so one mode's run
        // cannot leak into the next.
        ResetSteps();
        target.received.clear();
        mainWindow.received.clear();
        driver.Reset();
        SetTaskMode(c.mode);
        TaskTargetWindow = &target;
        EXPECT_EQ(RunUntilClosed(), c.order);
    }
    // received now holds only the last case, SetTime, whose first message is TaskStepProgram with
    // wParam 0, unlike Backup's step, which carries 1.
    ASSERT_FALSE(target.received.empty());
    EXPECT_EQ(target.received.front(), (std::pair<unsigned, quintptr>{Msg::TaskStepProgram, 0}));
}

// A panel asked for its whole memory after the run had programmed: the run
// programs and sends once more, then closes.
TEST_F(TaskStepDriverTest, FullSendAskedDuringTheRunIsProgrammedAndSentBeforeClosing)
{
    SetTaskMode(TaskMode::Update);
    TaskTargetWindow = &target;
    // Set before the run. The expected order repeats programming and sending once after event
    // logs, and the flag must be cleared by the close.
    FullSendRequested = 1;
    EXPECT_EQ(RunUntilClosed(), (std::vector<unsigned>{Msg::TaskStepProgram, Msg::TaskStepSend, Msg::TaskStepEventLogs,
                                                       Msg::TaskStepProgram, Msg::TaskStepSend, Msg::WM_CLOSE}));
    EXPECT_EQ(FullSendRequested, 0);
}

// Another start asked the run to close while the step given was under way
// (0: before the first): that step finishes, no other starts, and a run
// that leaves steps undone says so once.
TEST_F(TaskStepDriverTest, CloseAskedForLetsTheStepUnderWayFinishAndStartsNoOther)
{
    const struct
    {
        TaskMode mode;
        std::size_t askedDuringStep;
        std::vector<unsigned> order;
        int notes;
    } cases[] = {
        {TaskMode::Update, 0, {Msg::WM_CLOSE}, 1},
        {TaskMode::Update, 1, {Msg::TaskStepProgram, Msg::WM_CLOSE}, 1},
        {TaskMode::Update, 3, {Msg::TaskStepProgram, Msg::TaskStepSend, Msg::TaskStepEventLogs, Msg::WM_CLOSE}, 0},
        {TaskMode::SetTime, 2, {Msg::TaskStepProgram, Msg::TaskStepSend, Msg::WM_CLOSE}, 1},
        {TaskMode::Backup, 0, {Msg::WM_CLOSE}, 1},
        {TaskMode::Backup, 1, {Msg::TaskStepBackup, Msg::WM_CLOSE}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.mode) << " asked during step " << c.askedDuringStep);
        ResetSteps();
        target.received.clear();
        mainWindow.received.clear();
        // A driver is built per case, so a close asked in one case cannot carry into the next.
        CTaskStepDriver asked;
        SetTaskMode(c.mode);
        TaskTargetWindow = &target;
        int notes = 0;
        // Each request passes a note callback, and notes counts how often the driver calls it.
        const auto ask = [&] { asked.RequestClose([&notes] { ++notes; }); };
        // Case 0 asks before any idle call, so no step starts and the close follows at once.
        if (c.askedDuringStep == 0)
            ask();
        // received.size() already counts the message just logged, so askedDuringStep n asks while
        // the nth step is under way. For Update, 3 is the last step, which leaves nothing undone
        // and so gives no note.
        target.onMessage = [&] {
            if (target.received.size() == c.askedDuringStep)
                ask();
        };
        std::vector<unsigned> order;
        for (int i = 0; i < 200 && mainWindow.received.empty(); ++i) {
            asked.OnIdle(&mainWindow);
            QCoreApplication::sendPostedEvents();
        }
        for (const auto& message : target.received)
            order.push_back(message.first);
        if (!mainWindow.received.empty())
            order.push_back(mainWindow.received.front().first);
        // Should the close be refused, the run is asked again, but says it once.
        for (int i = 0; i < 3 * CTaskStepDriver::kIdleCallsPerStep; ++i)
            asked.OnIdle(&mainWindow);
        // Delivers whatever the extra idle calls posted, so anything they sent is in place before
        // the checks.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(notes, c.notes);
        // The hook captures this iteration's case by reference, so it is cleared before that case
        // goes out of scope.
        target.onMessage = nullptr;
    }
}

TEST_F(TaskStepDriverTest, BackupStepCarriesTheTaskFlag)
{
    SetTaskMode(TaskMode::Backup);
    TaskTargetWindow = &target;
    RunUntilClosed();
    ASSERT_FALSE(target.received.empty());
    // The single step of Backup mode carries wParam 1.
    EXPECT_EQ(target.received.front().second, 1u);
}

TEST_F(TaskStepDriverTest, IdleCallsOnlyCountUntilTheFormExists)
{
    SetTaskMode(TaskMode::Update);
    // With no TaskTargetWindow these calls post nothing. Yet the first call after it is set posts
    // at once and leaves the counter at 0, so the ten earlier calls already counted toward the
    // pacing.
    for (int i = 0; i < 10; ++i)
        driver.OnIdle(&mainWindow);
    EXPECT_EQ(TaskStepProgram, kStepNotStarted);
    TaskTargetWindow = &target;
    driver.OnIdle(&mainWindow);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(target.received.size(), 1u);
    EXPECT_EQ(driver.IdleCounter(), 0);
}

TEST_F(TaskStepDriverTest, StepsArePacedBySixIdleCallsAndNeverPostedTwice)
{
    SetTaskMode(TaskMode::Update);
    TaskTargetWindow = &target;
    target.finishSteps = false;
    // Calls one short of kIdleCallsPerStep post nothing.
    for (int i = 0; i < CTaskStepDriver::kIdleCallsPerStep - 1; ++i)
        driver.OnIdle(&mainWindow);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(target.received.empty());
    // Five more rounds of pacing still yield a single message: the program step stays kStepPosted,
    // is never posted again, and while it is unfinished no close is sent.
    for (int i = 0; i < 5 * CTaskStepDriver::kIdleCallsPerStep; ++i)
        driver.OnIdle(&mainWindow);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(target.received.size(), 1u);
    EXPECT_EQ(TaskStepProgram, kStepPosted);
    EXPECT_TRUE(mainWindow.received.empty());
}

TEST_F(TaskStepDriverTest, DeferredProgrammingWaitsForAnEmptyQueue)
{
    // The document made here has three commands pending. With ProgramDeferred set, programming
    // waits for that count to reach zero.
    CWFDoc doc;
    doc.m_nPendingCommands = 3;
    TaskTargetWindow = &target;
    ProgramDeferred = 1;
    for (int i = 0; i < 3 * CTaskStepDriver::kIdleCallsPerStep; ++i)
        driver.OnIdle(&mainWindow);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(target.received.empty());
    EXPECT_EQ(ProgramDeferred, 1);

    // Once the queue is empty, one round of pacing posts TaskStepProgram and clears the deferral.
    doc.m_nPendingCommands = 0;
    for (int i = 0; i < CTaskStepDriver::kIdleCallsPerStep; ++i)
        driver.OnIdle(&mainWindow);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(target.received.size(), 1u);
    EXPECT_EQ(target.received.front().first, Msg::TaskStepProgram);
    EXPECT_EQ(ProgramDeferred, 0);
}

} // namespace
