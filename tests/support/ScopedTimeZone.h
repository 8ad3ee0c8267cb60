#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// The process's time zone (TZ) for the life of the object, as a site in that
// zone has it; the zone before is restored afterwards.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone) : m_wasSet(qEnvironmentVariableIsSet("TZ")), m_before(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_wasSet)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool m_wasSet;
    QByteArray m_before;
};
