#pragma once

#include <utility>

// How far the link got with its work while a wait went on.
struct LinkProgress
{
    // Commands still to send.
    int commandsLeft = 0;
    // Nodes given up on: each silent one costs the link a reconnect of its own.
    int nodesSuspended = 0;

    bool operator==(const LinkProgress&) const = default;
};

// A wait for a panel's answer that the link cut by going down had none, sent
// or not: the request is asked again once the link is back, as many times as
// the link would resend it, and then given up. A link that reconnects for
// the same request again and again makes no progress, and every step that
// waits on one ends by this one rule.
class RequestCuts
{
public:
    // A new request: none of its cuts counted.
    void Reset() { m_cuts = 0; }
    // A new wait on the link's work, which has got as far as `at`.
    void Reset(const LinkProgress& at)
    {
        m_cuts = 0;
        m_down = false;
        m_progress = at;
    }
    // One more cut of a request the link resends `resends` times; true while
    // it may still be asked again.
    bool AskAgain(int resends) { return ++m_cuts <= resends; }
    // The same for a wait on the link's work: a link that got on since the
    // last cut reconnects for what comes next, and the count starts afresh.
    bool AskAgain(int resends, const LinkProgress& now)
    {
        if (now != m_progress) {
            m_progress = now;
            m_cuts = 0;
        }
        return AskAgain(resends);
    }
    // The link went down (false) or came back (true) while the wait went on:
    // each return after a fall is one more cut. True while the wait may go on.
    bool LinkChanged(bool connected, int resends, const LinkProgress& now)
    {
        if (!connected) {
            m_down = true;
            return true;
        }
        return !std::exchange(m_down, false) || AskAgain(resends, now);
    }

private:
    int m_cuts = 0;
    bool m_down = false;
    LinkProgress m_progress;
};
