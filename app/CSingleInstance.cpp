#include "app/CSingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>

namespace {

const QByteArray kCloseRequest = "close\n";
const QByteArray kBusyReply = "busy\n";
const QByteArray kClosingReply = "closing\n";
const QByteArray kStartingReply = "starting\n";
constexpr int kSocketWaitMs = 2000;
constexpr int kLockRetryMs = 100;
// Only how often a waiting asker looks at its line; it never gives up on it.
constexpr int kLineWatchMs = 1000;

const char* const kAgreedProperty = "agreedToClose";

} // namespace

CSingleInstance::CSingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), m_lock(QDir(folder).filePath(QStringLiteral("Wardenfold is running.lock")))
{
    m_lock.setStaleLockTime(0);
    const QByteArray hash =
        QCryptographicHash::hash(QDir(folder).absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    m_serverName = QStringLiteral("Wardix-") + QString::fromLatin1(hash);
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
        // The copy answers once its event loop runs; one still starting
        // answers then, or hangs up as it ends.
        while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState)
            socket.waitForReadyRead(kLineWatchMs);
        const QByteArray reply = socket.canReadLine() ? socket.readLine() : QByteArray();
        if (reply == kBusyReply)
            return CloseResult::Programming;
        if (reply == kStartingReply)
            return CloseResult::Starting;
        if (!reply.isEmpty() && reply != kClosingReply)
            return CloseResult::NotAnswering;
        // It agreed, or hung up as it ended: it lets go of the lock when it
        // ends, and each step it may still finish ends within its own bounds.
        while (socket.state() == QLocalSocket::ConnectedState)
            socket.waitForReadyRead(kLineWatchMs);
        if (m_lock.tryLock(kSocketWaitMs))
            return CloseResult::Closed;
        // Another start took the lock first: that copy is asked in turn.
    }
}

void CSingleInstance::Listen(std::function<Answer()> answer, std::function<void()> askersGone)
{
    m_answer = std::move(answer);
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
            if (socket->property(kAgreedProperty).toBool())
                OnAskerGone();
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine() || socket->readLine() != kCloseRequest)
                return;
            const Answer answer = m_answer ? m_answer() : Answer::Starting;
            socket->write(answer == Answer::Busy      ? kBusyReply
                          : answer == Answer::Closing ? kClosingReply
                                                      : kStartingReply);
            socket->flush();
            if (answer == Answer::Closing) {
                socket->setProperty(kAgreedProperty, true);
                ++m_waitingAskers;
            }
        });
    }
}

void CSingleInstance::OnAskerGone()
{
    if (--m_waitingAskers == 0 && m_askersGone)
        m_askersGone();
}
