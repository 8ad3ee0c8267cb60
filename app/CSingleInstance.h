#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

#include <functional>
#include <memory>

class QLocalSocket;

// One running copy per program folder: a lock file says a copy runs, and a
// local socket lets a scheduled run ask that copy to close.
class CSingleInstance : public QObject
{
    Q_OBJECT
public:
    // What the running copy answers a request to close. Closing: it agreed,
    // and keeps the line open until it ends; Busy: it is programming a
    // network; Starting: it cannot close yet (its start-up is waiting for the
    // operator).
    enum class Answer { Closing, Busy, Starting };
    // NotAnswering: the copy holding the lock does not listen, or answered
    // nothing this program understands.
    enum class CloseResult { Closed, Programming, Starting, NotAnswering };

    explicit CSingleInstance(const QString& folder, QObject* parent = nullptr);
    ~CSingleInstance() override;

    // True when this process now holds the lock.
    bool TryAcquire();
    // Asks the copy holding the lock to close. A copy that agreed is waited
    // for until it ends, however long its step under way takes: the asker
    // keeps no clock of its own. Closed: this process holds the lock afterwards.
    CloseResult AskRunningCopyToClose();

    // Answers close requests of later runs with answer. askersGone is called
    // when every start that was told "closing" has gone before this copy ended.
    void Listen(std::function<Answer()> answer, std::function<void()> askersGone);

private:
    enum class Reach { Connected, LockTaken, Silent };
    Reach ReachRunningCopy(QLocalSocket& socket);
    void OnConnection();
    void OnAskerGone();

    QLockFile m_lock;
    QString m_serverName;
    std::unique_ptr<QLocalServer> m_server;
    std::function<Answer()> m_answer;
    std::function<void()> m_askersGone;
    int m_waitingAskers = 0;
};
