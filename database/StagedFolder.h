#pragma once

#include <QString>
#include <QTemporaryDir>

// A set of files and folders made in a hidden folder inside a target folder
// and moved into the target only when whole: until the commit, and after a
// failed one, the target holds what it held before.
class StagedFolder
{
public:
    // What of the target the set replaces: each entry of the target by the
    // set's entry of its name, a folder whole (a backup's set); or each file
    // of the target, at any depth, by the set's file at its place, the
    // target's other files kept (an installation brought back from a backup).
    enum class Kind
    {
        Entries,
        Files
    };

    // What finishing the target's stopped commits did, the weightiest first.
    enum class Completion
    {
        Failed,    // one could not be finished or removed: it is met again next time
        Completed, // a set whose moves had begun now stands whole
        Dropped,   // a set whose moves had not begun was removed
        Nothing    // none was there
    };

    explicit StagedFolder(const QString& target, Kind kind = Kind::Entries);

    bool IsValid() const { return m_staging.isValid(); }
    // Where the new set is made.
    QString Path() const { return m_staging.path(); }
    // Moves every entry (or file) of the set into the target, replacing those
    // of the same name, the one named last after all others; the journals
    // beside a replaced file go with it, unless the set holds its own. On a
    // failure the target gets back what was moved away; where that could not
    // be done either, the set is kept for CompleteInterrupted to finish.
    bool Commit(const QString& last);
    bool IsKeptToComplete() const { return !m_staging.autoRemove(); }

    // Finishes the commits into the target that the program was stopped in
    // (a kill, a power cut): a set whose moves had begun was whole, and its
    // moves are completed, the entry named last after all others; one whose
    // moves had not begun is dropped. No staging folder stays unless one
    // could not be finished or removed.
    static Completion CompleteInterrupted(const QString& target, const QString& last, Kind kind = Kind::Entries);

private:
    QString m_target;
    Kind m_kind;
    // Whatever is left here goes with the object: an uncommitted set, or the
    // entries the committed set replaced.
    QTemporaryDir m_staging;
};
