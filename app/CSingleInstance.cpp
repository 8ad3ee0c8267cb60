#include "app/CSingleInstance.h"

#include "link/CModem.h"
#include "platform/ThreadCpuTime.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>

namespace {

const QByteArray kCloseRequest = "close\n";
const QByteArray kBusyReply = "busy\n";
const QByteArray kClosingReply = "closing\n";
const QByteArray kClosingNowReply = "closing now\n";
const QByteArray kStartingReply = "starting\n";
constexpr int kSocketWaitMs = 2000;
constexpr int kLockRetryMs = 100;
// A copy whose event loop runs answers at once: one that does not within
// this, and was not at work meanwhile, is stuck (stopped, blocked on a read,
// its display frozen).
constexpr int kAnswerWaitMs = 10000;
// At work: its main thread used at least this share of the wait, as a long
// check does even on a loaded machine; a stuck copy uses next to none.
constexpr int kAtWorkShareOfWait = 100;
// A window that agreed ends as soon as its close is done, which hangs up a
// modem on line within the modem's own bounds.
const int kWindowCloseWaitMs = kAnswerWaitMs + CModem::HangUpBoundMs();
// How often a waiting asker looks at the line of a run that closes after its step.
constexpr int kLineWatchMs = 1000;

const char* const kAgreedProperty = "agreedToClose";

} // namespace

CSingleInstance::CSingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), m_lock(QDir(folder).filePath(QStringLiteral("Wardenfold is running.lock")))
{
    m_lock.setStaleLockTime(0);
    m_serverName = ServerName(folder);
}

QString CSingleInstance::ServerName(const QString& folder)
{
    const QByteArray hash =
        QCryptographicHash::hash(QDir(folder).absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("Wardix-") + QString::fromLatin1(hash);
}

CSingleInstance::~CSingleInstance()
{
    if (m_server)
        m_server->close();
    // The lock goes before the askers' lines close with the server: an asker
    // that sees its line close finds the lock free.
    m_lock.unlock();
    m_askersGone = nullptr;
    m_server.reset();
}

bool CSingleInstance::TryAcquire()
{
    return m_lock.isLocked() || m_lock.tryLock(0);
}

CSingleInstance::Reach CSingleInstance::ReachRunningCopy(QLocalSocket& socket)
{
    QElapsedTimer waited;
    waited.start();
    // A copy that took the lock a moment ago listens a moment later.
    for (;;) {
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(kSocketWaitMs))
            return Reach::Connected;
        if (m_lock.tryLock(0))
            return Reach::LockTaken;
        if (waited.elapsed() >= kSocketWaitMs)
            return Reach::Silent;
        socket.abort();
        QThread::msleep(kLockRetryMs);
    }
}

CSingleInstance::CloseResult CSingleInstance::AskRunningCopyToClose()
{
    for (;;) {
        if (m_lock.tryLock(0))
            return CloseResult::Closed;
        QLocalSocket socket;
        switch (ReachRunningCopy(socket)) {
        case Reach::LockTaken:
            return CloseResult::Closed;
        case Reach::Silent:
            return CloseResult::NotAnswering;
        case Reach::Connected:
            break;
        }
        socket.write(kCloseRequest);
        socket.waitForBytesWritten(kSocketWaitMs);
        AwaitAnswer(socket);
        const QByteArray reply = socket.canReadLine() ? socket.readLine() : QByteArray();
        if (reply.isEmpty() && socket.state() == QLocalSocket::ConnectedState)
            return CloseResult::NotAnswering;
        if (reply == kBusyReply)
            return CloseResult::Programming;
        if (reply == kStartingReply)
            return CloseResult::Starting;
        const bool endsAtOnce = reply == kClosingNowReply;
        if (!reply.isEmpty() && !endsAtOnce && reply != kClosingReply)
            return CloseResult::NotAnswering;
        // It agreed, or hung up as it ended: it lets go of the lock when it
        // ends. A run ends after the step it is in, which ends within its own
        // bounds; a window once its close is done.
        const QDeadlineTimer closed = endsAtOnce ? QDeadlineTimer(kWindowCloseWaitMs) : QDeadlineTimer::Forever;
        while (socket.state() == QLocalSocket::ConnectedState) {
            if (closed.hasExpired())
                return CloseResult::NotAnswering;
            socket.waitForReadyRead(kLineWatchMs);
        }
        if (m_lock.tryLock(kSocketWaitMs))
            return CloseResult::Closed;
        // Another start took the lock first: that copy is asked in turn.
    }
}

void CSingleInstance::AwaitAnswer(QLocalSocket& socket)
{
    // One still starting answers once its event loop runs, or hangs up as it
    // ends; one in a long step answers once the step lets its loop turn.
    qint64 holder = 0;
    QString host;
    QString application;
    m_lock.getLockInfo(&holder, &host, &application);
    std::optional<qint64> worked = MainThreadCpuTimeMs(holder);
    QDeadlineTimer wait(kAnswerWaitMs);
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState) {
        if (wait.hasExpired()) {
            const std::optional<qint64> workedNow = MainThreadCpuTimeMs(holder);
            if (!worked || !workedNow || *workedNow - *worked < kAnswerWaitMs / kAtWorkShareOfWait)
                return;
            worked = workedNow;
            wait.setRemainingTime(kAnswerWaitMs);
        }
        // Never below zero: a negative wait is one without end.
        socket.waitForReadyRead(static_cast<int>(wait.remainingTime()));
    }
}

void CSingleInstance::Listen(std::function<Answer()> answer, std::function<void()> closeNow,
                             std::function<void()> askersGone)
{
    m_answer = std::move(answer);
    m_closeNow = std::move(closeNow);
    m_askersGone = std::move(askersGone);
    m_server = std::make_unique<QLocalServer>();
    QLocalServer::removeServer(m_serverName);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, &CSingleInstance::OnConnection);
    m_server->listen(m_serverName);
}

void CSingleInstance::OnConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            ForgetAsker(socket);
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine() || socket->readLine() != kCloseRequest)
                return;
            const Answer answer = m_answer ? m_answer() : Answer::Starting;
            // Counted before the answer goes: a line found closed while it is
            // written is an asker gone, and the close is withdrawn.
            if (answer == Answer::Closing || answer == Answer::ClosingNow) {
                socket->setProperty(kAgreedProperty, true);
                ++m_waitingAskers;
            }
            socket->write(answer == Answer::Busy         ? kBusyReply
                          : answer == Answer::Closing    ? kClosingReply
                          : answer == Answer::ClosingNow ? kClosingNowReply
                                                         : kStartingReply);
            socket->flush();
            if (socket->state() != QLocalSocket::ConnectedState) {
                ForgetAsker(socket);
                return;
            }
            if (answer == Answer::ClosingNow && m_closeNow)
                m_closeNow();
        });
    }
}

void CSingleInstance::ForgetAsker(QLocalSocket* socket)
{
    if (!socket->property(kAgreedProperty).toBool())
        return;
    socket->setProperty(kAgreedProperty, false);
    OnAskerGone();
}

void CSingleInstance::OnAskerGone()
{
    if (--m_waitingAskers == 0 && m_askersGone)
        m_askersGone();
}
