#pragma once

#include <functional>
#include <initializer_list>

class QObject;

// Hands the steps of a scheduled task, one at a time, to the communication
// form, paced by idle calls of the event loop, and closes the main window when
// the last step is done. Also starts a programming run the operator deferred
// until the queue emptied.
class CTaskStepDriver
{
public:
    // Steps are paced by at least this many idle calls each.
    static constexpr int kIdleCallsPerStep = 6;

    // One idle call. The main window receives WM_CLOSE at the end of a task.
    void OnIdle(QObject* mainWindow);
    void Reset()
    {
        m_idleCounter = 0;
        m_fullSendPassTaken = false;
    }
    // Another start asked the task to close: no further step starts, a step
    // under way is let finish, and then the main window closes. Should steps
    // be left undone, beforeEarlyClose runs once first.
    void RequestClose(std::function<void()> beforeEarlyClose);
    // The start that asked has gone before the close began: the task goes on to its end.
    void WithdrawClose();
    int IdleCounter() const { return m_idleCounter; }

private:
    // True when a step may be considered now; resets the counter when it does.
    bool Due();
    void DriveUpdateOrSetTime(QObject* mainWindow, int& lastStep, unsigned lastMessage);
    // The last step is done: the main window closes, unless a panel asked for a
    // full send and the run has not yet made its one extra pass for one.
    void EndUpdateOrSetTime(QObject* mainWindow);
    void DriveBackup(QObject* mainWindow);
    void DriveDeferredProgramming();
    // True when a close was asked for: the task's steps are left alone.
    bool CloseOnRequest(QObject* mainWindow, std::initializer_list<int> steps);

    int m_idleCounter = 0;
    bool m_fullSendPassTaken = false;
    bool m_closeRequested = false;
    // The main window was told to close at the request: it stands.
    bool m_closing = false;
    std::function<void()> m_beforeEarlyClose;
};
