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
    // and keeps the line open until it ends after the step it is in;
    // ClosingNow: it agreed and ends at once; Busy: it is programming a
    // network, or its close would ask the operator; Starting: it cannot close
    // yet (its start-up is waiting for the operator).
    enum class Answer { Closing, ClosingNow, Busy, Starting };
    // NotAnswering: the copy holding the lock does not listen, gave no
    // answer in time and was not at work, answered nothing this program
    // understands, or agreed to close at once and did not end in time.
    enum class CloseResult { Closed, Programming, Starting, NotAnswering };

    explicit CSingleInstance(const QString& folder, QObject* parent = nullptr);
    ~CSingleInstance() override;

    // The local socket a copy of the program folder listens on.
    static QString ServerName(const QString& folder);

    // True when this process now holds the lock.
    bool TryAcquire();
    // Asks the copy holding the lock to close. A copy at work in a step that
    // holds its event loop is waited for until it answers, and one that
    // agreed to close after its step until it ends, however long that step
    // takes. Closed: this process holds the lock afterwards.
    CloseResult AskRunningCopyToClose();

    // Answers close requests of later runs with answer; closeNow is called
    // once ClosingNow has reached the asker. askersGone is called when every
    // start that was told "closing" has gone before this copy ended.
    void Listen(std::function<Answer()> answer, std::function<void()> closeNow, std::function<void()> askersGone);

private:
    enum class Reach { Connected, LockTaken, Silent };
    Reach ReachRunningCopy(QLocalSocket& socket);
    // Waits for the running copy's answer while it is at work.
    void AwaitAnswer(QLocalSocket& socket);
    void OnConnection();
    // An asker that was told "closing" has gone (its line closed).
    void ForgetAsker(QLocalSocket* socket);
    void OnAskerGone();

    QLockFile m_lock;
    QString m_serverName;
    std::unique_ptr<QLocalServer> m_server;
    std::function<Answer()> m_answer;
    std::function<void()> m_closeNow;
    std::function<void()> m_askersGone;
    int m_waitingAskers = 0;
};
