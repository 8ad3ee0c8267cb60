/*
 * Saves whether the variable was set and its bytes, sets or unsets it, and the destructor puts
 * back exactly that state; copying is deleted so the restore runs once.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Sets an environment variable, or unsets it for none, for a scope.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const std::optional<QString>& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_previous(qgetenv(name))
    {
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    }
    ~ScopedVariable()
    {
        if (m_had)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the caller's pointer is kept, so the name's storage must outlive the object.
    const char* m_name;
    bool m_had;
    QByteArray m_previous;
};
