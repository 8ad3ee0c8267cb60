#include "app/CSingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>

namespace {

const QByteArray kCloseRequest = "close\n";
const QByteArray kBusyReply = "busy\n";
const QByteArray kClosingReply = "closing\n";
const QByteArray kStartingReply = "starting\n";
constexpr int kSocketWaitMs = 2000;
constexpr int kLockRetryMs = 100;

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
    m_lock.unlock();
}

bool CSingleInstance::TryAcquire()
{
    return m_lock.isLocked() || m_lock.tryLock(0);
}

CSingleInstance::CloseResult CSingleInstance::AskRunningCopyToClose(int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    const auto left = [&waited, timeoutMs] { return static_cast<int>(std::max<qint64>(0, timeoutMs - waited.elapsed())); };
    QLocalSocket socket;
    // A copy that took the lock a moment ago listens a moment later.
    for (;;) {
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(kSocketWaitMs))
            break;
        if (m_lock.tryLock(0))
            return CloseResult::Closed;
        if (waited.elapsed() >= std::min(timeoutMs, kSocketWaitMs))
            return CloseResult::NotAnswering;
        socket.abort();
        QThread::msleep(kLockRetryMs);
    }
    socket.write(kCloseRequest);
    socket.waitForBytesWritten(kSocketWaitMs);
    // The copy answers once its event loop runs, which a copy still starting
    // may not let it do for a while.
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState && left() > 0)
        socket.waitForReadyRead(left());
    const QByteArray reply = socket.canReadLine() ? socket.readLine() : QByteArray();
    if (reply == kBusyReply)
        return CloseResult::Programming;
    if (reply == kStartingReply)
        return CloseResult::Starting;
    // A copy that hung up unanswered was ending: its lock is let go a moment later.
    if (reply.isEmpty() && socket.state() != QLocalSocket::ConnectedState && m_lock.tryLock(kSocketWaitMs))
        return CloseResult::Closed;
    // Waiting for a copy that never agreed to close would only delay the end.
    if (reply != kClosingReply)
        return CloseResult::NotAnswering;
    waited.restart();
    while (!m_lock.tryLock(kLockRetryMs)) {
        if (waited.elapsed() >= timeoutMs)
            return CloseResult::NotAnswering;
    }
    return CloseResult::Closed;
}

void CSingleInstance::Listen(std::function<bool()> isProgramming, std::function<bool()> close)
{
    m_isProgramming = std::move(isProgramming);
    m_close = std::move(close);
    m_server = std::make_unique<QLocalServer>();
    QLocalServer::removeServer(m_serverName);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, &CSingleInstance::OnConnection);
    m_server->listen(m_serverName);
}

void CSingleInstance::OnConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine() || socket->readLine() != kCloseRequest)
                return;
            if (m_isProgramming && m_isProgramming()) {
                socket->write(kBusyReply);
            } else {
                const bool closing = m_close && m_close();
                socket->write(closing ? kClosingReply : kStartingReply);
            }
            socket->flush();
        });
    }
}
