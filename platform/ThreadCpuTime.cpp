#include "platform/ThreadCpuTime.h"

#include <QFile>
#include <QList>

#include <unistd.h>

namespace {

// After the name in parentheses, which may hold blanks and parentheses
// itself: state is the first field, user and system time the 12th and 13th.
constexpr int kUserTimeField = 11;
constexpr int kSystemTimeField = 12;

} // namespace

std::optional<qint64> MainThreadCpuTimeMs(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    QFile stat(QStringLiteral("/proc/%1/task/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(nameEnd + 1).simplified().split(' ');
    if (fields.size() <= kSystemTimeField)
        return std::nullopt;
    bool userRead = false;
    bool systemRead = false;
    const qint64 ticks =
        fields[kUserTimeField].toLongLong(&userRead) + fields[kSystemTimeField].toLongLong(&systemRead);
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (!userRead || !systemRead || ticksPerSecond <= 0)
        return std::nullopt;
    return ticks * 1000 / ticksPerSecond;
}
