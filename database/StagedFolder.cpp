#include "database/StagedFolder.h"

#include "platform/DurableFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <map>
#include <vector>

namespace {

const QString kEntriesPrefix = QStringLiteral(".staging-");
const QString kFilesPrefix = QStringLiteral(".merging-");
// Made when the moves of a commit begin and taken away when a failed one
// has been undone: a staging folder holding it holds a whole set whose moves
// are to be completed.
const QString kReplacedFolder = QStringLiteral(".replaced");

QString StagingPrefix(StagedFolder::Kind kind)
{
    return kind == StagedFolder::Kind::Entries ? kEntriesPrefix : kFilesPrefix;
}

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

// A set's own record of what it replaced is no part of it, nor is a staging
// folder that a copied set brought along from where it was copied.
bool IsBookkeeping(const QString& name)
{
    const QString first = name.section(QLatin1Char('/'), 0, 0);
    return first == kReplacedFolder || first.startsWith(kEntriesPrefix) || first.startsWith(kFilesPrefix);
}

// The entries of a set, or its files with their paths below it, those
// named last after all others.
QStringList EntryNames(const QDir& staging, StagedFolder::Kind kind, const QString& last)
{
    QStringList names;
    if (kind == StagedFolder::Kind::Entries) {
        names = staging.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    } else {
        QDirIterator it(staging.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << staging.relativeFilePath(it.next());
    }
    names.removeIf(IsBookkeeping);
    std::stable_partition(names.begin(), names.end(),
                          [&](const QString& name) { return QFileInfo(name).fileName() != last; });
    return names;
}

bool MakeFolderOf(const QDir& root, const QString& name)
{
    return QDir().mkpath(QFileInfo(root.filePath(name)).path());
}

// Keeps the entry at from in aside: a file by a second link to it, so that
// its place is never empty and a program reading it meanwhile finds it, old
// or new; a folder, or a file where the file system has no links, by a move.
bool KeepAside(const QString& from, const QString& aside)
{
    const QFileInfo entry(from);
    if (entry.isFile() && !entry.isSymLink()) {
        QFile::remove(aside);
        if (::link(QFile::encodeName(from).constData(), QFile::encodeName(aside).constData()) == 0)
            return true;
    }
    return RenameEntry(from, aside);
}

// Moves an entry of the set into the target, the entry of its name there
// kept aside in replaced first. On a failure the target keeps what it held.
bool MoveReplacing(const QDir& staging, const QDir& replaced, const QDir& target, const QString& name,
                   bool& replacedOld)
{
    replacedOld = Exists(target.filePath(name));
    if (replacedOld && !(MakeFolderOf(replaced, name) && KeepAside(target.filePath(name), replaced.filePath(name))))
        return false;
    if (MakeFolderOf(target, name) && RenameEntry(staging.filePath(name), target.filePath(name)))
        return true;
    if (replacedOld)
        RenameEntry(replaced.filePath(name), target.filePath(name));
    return false;
}

// Makes the entries durable: each folder entry naming them, and those of
// the folders above them up to the root, some of which may be new.
bool SyncEntries(const QDir& root, const QStringList& names)
{
    std::map<QString, QString> entryByFolder;
    for (QString path : names) {
        while (!path.isEmpty()) {
            const QString folder = path.contains(QLatin1Char('/')) ? path.section(QLatin1Char('/'), 0, -2) : QString();
            entryByFolder.emplace(folder, path);
            path = folder;
        }
    }
    return std::all_of(entryByFolder.begin(), entryByFolder.end(),
                       [&](const auto& entry) { return DurableFiles::SyncFolderOf(root.filePath(entry.second)); });
}

// The moves still to make of a commit that was stopped inside them.
bool CompleteMoves(const QDir& staging, const QDir& target, StagedFolder::Kind kind, const QString& last)
{
    const QDir replaced(staging.filePath(kReplacedFolder));
    const QStringList names = EntryNames(staging, kind, last);
    for (const QString& name : names) {
        bool replacedOld = false;
        if (!MoveReplacing(staging, replaced, target, name, replacedOld))
            return false;
    }
    return SyncEntries(target, names);
}

} // namespace

StagedFolder::StagedFolder(const QString& target, Kind kind)
    : m_target(target)
    , m_kind(kind)
    , m_staging(target + QLatin1Char('/') + StagingPrefix(kind) + QStringLiteral("XXXXXX"))
{
}

bool StagedFolder::Commit(const QString& last)
{
    QDir staging(Path());
    const QStringList names = EntryNames(staging, m_kind, last);
    // The whole set stands on disk before the mark does, and the mark before
    // the first move.
    if (!SyncEntries(staging, names) || !staging.mkdir(kReplacedFolder)
        || !DurableFiles::SyncFolderOf(staging.filePath(kReplacedFolder)))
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
            QDir(replaced).removeRecursively();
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
    if (!SyncEntries(target, names))
        return undo();
    return true;
}

StagedFolder::Completion StagedFolder::CompleteInterrupted(const QString& target, const QString& last, Kind kind)
{
    const QDir folder(target);
    Completion completion = Completion::Nothing;
    const QStringList stagings =
        folder.entryList({StagingPrefix(kind) + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : stagings) {
        QDir staging(folder.filePath(name));
        const bool begun = staging.exists(kReplacedFolder);
        Completion met = begun ? Completion::Completed : Completion::Dropped;
        if ((begun && !CompleteMoves(staging, folder, kind, last)) || !staging.removeRecursively())
            met = Completion::Failed;
        completion = std::min(completion, met);
    }
    return completion;
}
