#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <array>

// What stands at a path that a program cannot read whole: a folder, whose
// open fails, or a link to a file that opens and whose first read fails
// with EIO.
enum class Unreadable
{
    Folder,
    FailingRead
};

inline constexpr std::array<Unreadable, 2> kUnreadableKinds{Unreadable::Folder, Unreadable::FailingRead};

inline const char* Describe(Unreadable kind)
{
    return kind == Unreadable::Folder ? "a folder in its place" : "a read that fails";
}

inline bool MakeUnreadable(const QString& path, Unreadable kind)
{
    return kind == Unreadable::Folder ? QDir().mkpath(path) : QFile::link(QStringLiteral("/proc/self/mem"), path);
}

inline bool RemoveUnreadable(const QString& path)
{
    return QFile::remove(path) || QDir().rmdir(path);
}
