#include "platform/ReadFailureWatch.h"

#include "platform/DamagedDatabase.h"

namespace {
// The innermost watch of this thread; each holds the one it hides.
thread_local ReadFailureWatch* t_innermost = nullptr;
} // namespace

ReadFailureWatch::ReadFailureWatch()
    : m_outer(t_innermost)
{
    t_innermost = this;
}

ReadFailureWatch::~ReadFailureWatch()
{
    t_innermost = m_outer;
}

QString ReadFailureWatch::FirstFailedFile() const
{
    // The second look reads again, and a read that fails is noted here too.
    const std::vector<Failure> failures = m_failures;
    for (const Failure& failure : failures) {
        if (failure.kind == Kind::Read || !IsDamagedDatabaseFile(failure.path))
            return failure.path;
    }
    return {};
}

QString ReadFailureWatch::FirstDamagedDatabase() const
{
    for (const Failure& failure : m_failures) {
        if (failure.kind == Kind::Damaged)
            return failure.path;
    }
    return {};
}

void ReadFailureWatch::NoteFailedRead(const QString& path)
{
    Note({path, Kind::Read});
}

void ReadFailureWatch::NoteUnsoundDatabase(const QString& path)
{
    Note({path, Kind::NotADatabase});
}

void ReadFailureWatch::NoteDamagedDatabase(const QString& path)
{
    Note({path, Kind::Damaged});
}

void ReadFailureWatch::Note(const Failure& failure)
{
    if (failure.path.isEmpty())
        return;
    for (ReadFailureWatch* watch = t_innermost; watch; watch = watch->m_outer)
        watch->m_failures.push_back(failure);
}
