#pragma once

#include <QString>

#include <vector>

// Notes the files that are there but could not be opened or read, as the
// file layer and the database layer meet them, for an operation of many
// steps: it asks once whether a read failed on its way, rather than each
// step remembering it. Such a failure is no fault of the file, and the next
// try may read it. A watch hears its own thread's notes only.
class ReadFailureWatch
{
public:
    ReadFailureWatch();
    ~ReadFailureWatch();
    ReadFailureWatch(const ReadFailureWatch&) = delete;
    ReadFailureWatch& operator=(const ReadFailureWatch&) = delete;

    // The first file whose open or read failed while the watch lived; empty
    // when none did. Asked once the databases are closed: a database the
    // engine found unsound counts only if its bytes, read again, are sound.
    QString FirstFailedFile() const;

    // The file at path is there, and its open or read failed.
    static void NoteFailedRead(const QString& path);
    // The engine found the database at path unsound. SQLite reports a page
    // it could not read as damage: only its bytes tell the two apart.
    static void NoteUnsoundDatabase(const QString& path);
    // The same for a file the engine took for a database whose pages it
    // found damaged, rather than for no database at all.
    static void NoteDamagedDatabase(const QString& path);
    // The first such damaged database; empty when none was met.
    QString FirstDamagedDatabase() const;

private:
    enum class Kind
    {
        Read,
        NotADatabase,
        Damaged
    };
    struct Failure
    {
        QString path;
        Kind kind;
    };
    static void Note(const Failure& failure);

    std::vector<Failure> m_failures;
    ReadFailureWatch* m_outer;
};
