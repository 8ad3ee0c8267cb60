#include "database/StagedFolder.h"

#include "platform/DurableFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <vector>

namespace {

const QString kStagingPrefix = QStringLiteral(".staging-");
// Made when the moves of a commit begin and taken away when a failed one
// has been undone: a staging folder holding it holds a whole set whose moves
// are to be completed.
const QString kReplacedFolder = QStringLiteral(".replaced");

bool Exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// One rename, never the copy QDir falls back to when a file's rename fails:
// that copy is neither durable nor whole, yet reports success.
bool RenameEntry(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The entries of a set, the one named last after all others.
QStringList EntryNames(const QDir& staging, const QString& last)
{
    QStringList names = staging.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(kReplacedFolder);
    if (names.removeAll(last) > 0)
        names.append(last);
    return names;
}

// Moves an entry of the set into the target, the entry of its name there
// into replaced first. On a failure the target keeps what it held.
bool MoveReplacing(const QDir& staging, const QDir& replaced, const QDir& target, const QString& name,
                   bool& replacedOld)
{
    replacedOld = Exists(target.filePath(name));
    if (replacedOld && !RenameEntry(target.filePath(name), replaced.filePath(name)))
        return false;
    if (RenameEntry(staging.filePath(name), target.filePath(name)))
        return true;
    if (replacedOld)
        RenameEntry(replaced.filePath(name), target.filePath(name));
    return false;
}

// The moves still to make of a commit that was stopped inside them.
bool CompleteMoves(const QDir& staging, const QDir& target, const QString& last)
{
    const QDir replaced(staging.filePath(kReplacedFolder));
    const QStringList names = EntryNames(staging, last);
    for (const QString& name : names) {
        bool replacedOld = false;
        if (!MoveReplacing(staging, replaced, target, name, replacedOld))
            return false;
    }
    return names.isEmpty() || DurableFiles::SyncFolderOf(target.filePath(names.last()));
}

} // namespace

StagedFolder::StagedFolder(const QString& target)
    : m_target(target)
    , m_staging(target + QLatin1Char('/') + kStagingPrefix + QStringLiteral("XXXXXX"))
{
}

bool StagedFolder::Commit(const QString& last)
{
    QDir staging(Path());
    const QStringList names = EntryNames(staging, last);
    // The mark stands on disk before the first move does.
    if (!staging.mkdir(kReplacedFolder) || !DurableFiles::SyncFolderOf(staging.filePath(kReplacedFolder)))
        return false;
    const QDir replaced(staging.filePath(kReplacedFolder));
    const QDir target(m_target);

    struct Move
    {
        QString name;
        bool replacedOld;
    };
    std::vector<Move> done;
    const auto undo = [&] {
        bool undone = true;
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            if (!RenameEntry(target.filePath(it->name), staging.filePath(it->name)))
                undone = false;
            else if (it->replacedOld && !RenameEntry(replaced.filePath(it->name), target.filePath(it->name)))
                undone = false;
        }
        // A commit that cannot be taken back whole is kept to be completed
        // when the target is next met, not removed with the entries it
        // replaced.
        if (undone)
            staging.rmdir(kReplacedFolder);
        else
            m_staging.setAutoRemove(false);
        return false;
    };
    for (const QString& name : names) {
        bool replacedOld = false;
        if (!MoveReplacing(staging, replaced, target, name, replacedOld))
            return undo();
        done.push_back({name, replacedOld});
    }
    // Moves the disk may not keep are taken back as any other failure.
    if (!names.isEmpty() && !DurableFiles::SyncFolderOf(target.filePath(names.last())))
        return undo();
    return true;
}

bool StagedFolder::CompleteInterrupted(const QString& target, const QString& last)
{
    const QDir folder(target);
    bool completed = true;
    const QStringList stagings =
        folder.entryList({kStagingPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : stagings) {
        QDir staging(folder.filePath(name));
        if (staging.exists(kReplacedFolder) && !CompleteMoves(staging, folder, last))
            completed = false;
        else if (!staging.removeRecursively())
            completed = false;
    }
    return completed;
}
