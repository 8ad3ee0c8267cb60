#include "database/StagedFolder.h"

#include "platform/DatabaseJournals.h"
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

bool IsJournal(const QString& name)
{
    return std::any_of(std::begin(kDatabaseJournalSuffixes), std::end(kDatabaseJournalSuffixes),
                       [&](const char* suffix) { return name.endsWith(QLatin1String(suffix)); });
}

// The entries of a set, or its files with their paths below it, those
// named last after all others. A database's own journals move after it:
// while it moves they are still in the set, and the target's are kept.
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
    const auto rank = [&](const QString& name) {
        return QFileInfo(name).fileName() == last ? 2 : IsJournal(name) ? 1 : 0;
    };
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString& a, const QString& b) { return rank(a) < rank(b); });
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

// One entry of the set moved into the target, and what of the target it
// kept aside in replaced.
struct Move
{
    QString name;
    bool replacedOld = false;
    QStringList journals;
};

// The target's journals beside the entry that the set holds none of: left
// there, the next open would roll the old file's pages into the new one.
QStringList StaleJournals(const QDir& staging, const QDir& target, const QString& name)
{
    QStringList journals;
    for (const char* suffix : kDatabaseJournalSuffixes) {
        const QString journal = name + QLatin1String(suffix);
        if (Exists(target.filePath(journal)) && !Exists(staging.filePath(journal)))
            journals << journal;
    }
    return journals;
}

// Puts back into the target what the move kept aside.
bool PutBack(const QDir& replaced, const QDir& target, const Move& move)
{
    bool done = !move.replacedOld || RenameEntry(replaced.filePath(move.name), target.filePath(move.name));
    for (const QString& journal : move.journals)
        done = RenameEntry(replaced.filePath(journal), target.filePath(journal)) && done;
    return done;
}

// Moves an entry of the set into the target, the entry of its name there
// and its stale journals kept aside in replaced first: a cut meets them
// there until the move is completed. On a failure the target keeps what it
// held.
bool MoveReplacing(const QDir& staging, const QDir& replaced, const QDir& target, Move& move)
{
    const QString& name = move.name;
    move.replacedOld = Exists(target.filePath(name));
    if (move.replacedOld
        && !(MakeFolderOf(replaced, name) && KeepAside(target.filePath(name), replaced.filePath(name))))
        return false;
    bool keptAside = true;
    for (const QString& journal : StaleJournals(staging, target, name)) {
        keptAside =
            MakeFolderOf(replaced, journal) && RenameEntry(target.filePath(journal), replaced.filePath(journal));
        if (!keptAside)
            break;
        move.journals << journal;
    }
    if (keptAside && MakeFolderOf(target, name) && RenameEntry(staging.filePath(name), target.filePath(name)))
        return true;
    PutBack(replaced, target, move);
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
        Move move{name, false, {}};
        if (!MoveReplacing(staging, replaced, target, move))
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

    std::vector<Move> done;
    const auto undo = [&] {
        bool undone = true;
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            if (!RenameEntry(target.filePath(it->name), staging.filePath(it->name)) || !PutBack(replaced, target, *it))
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
        Move move{name, false, {}};
        if (!MoveReplacing(staging, replaced, target, move))
            return undo();
        done.push_back(move);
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
