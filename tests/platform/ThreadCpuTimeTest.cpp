#include "platform/ThreadCpuTime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>

namespace {

qint64 ThisThreadCpuMs()
{
    timespec used{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
}

// Works until this thread has used ms of processor time, however loaded the machine.
void SpinFor(int ms)
{
    const qint64 until = ThisThreadCpuMs() + ms;
    while (ThisThreadCpuMs() < until) {
    }
}

} // namespace

// What the asker of a close tells a copy at work from a stuck one by: only
// the main thread's own time counts, so a copy whose other threads keep a
// line going while its main thread is stuck shows no work.
TEST(ThreadCpuTime, GrowsOnlyWithTheMainThreadsOwnWork)
{
    const qint64 self = QCoreApplication::applicationPid();
    const std::optional<qint64> before = MainThreadCpuTimeMs(self);
    ASSERT_TRUE(before);
    QThread* other = QThread::create([] { SpinFor(300); });
    other->start();
    other->wait();
    delete other;
    const std::optional<qint64> afterOther = MainThreadCpuTimeMs(self);
    ASSERT_TRUE(afterOther);
    EXPECT_LT(*afterOther - *before, 100);
    SpinFor(300);
    const std::optional<qint64> afterOwn = MainThreadCpuTimeMs(self);
    ASSERT_TRUE(afterOwn);
    EXPECT_GE(*afterOwn - *afterOther, 200);
}

TEST(ThreadCpuTime, StoppedProcessShowsNoWorkAndAnEndedOneNone)
{
    QProcess child;
    child.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
    ASSERT_TRUE(child.waitForStarted());
    const qint64 pid = child.processId();
    ::kill(static_cast<pid_t>(pid), SIGSTOP);
    const std::optional<qint64> stopped = MainThreadCpuTimeMs(pid);
    ASSERT_TRUE(stopped);
    QThread::msleep(300);
    EXPECT_EQ(MainThreadCpuTimeMs(pid), stopped);
    ::kill(static_cast<pid_t>(pid), SIGCONT);
    QElapsedTimer waited;
    waited.start();
    while (MainThreadCpuTimeMs(pid).value_or(0) <= *stopped && waited.elapsed() < 5000)
        QThread::msleep(10);
    EXPECT_GT(MainThreadCpuTimeMs(pid).value_or(0), *stopped) << "going on, it works again";
    child.kill();
    child.waitForFinished();
    EXPECT_FALSE(MainThreadCpuTimeMs(pid));
    EXPECT_FALSE(MainThreadCpuTimeMs(0));
}
