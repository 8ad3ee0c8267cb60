#pragma once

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
    // One more cut of a request the link resends `resends` times; true while
    // it may still be asked again.
    bool AskAgain(int resends) { return ++m_cuts <= resends; }

private:
    int m_cuts = 0;
};
