/*
 * Implements the recordset fixture's helpers. Each test gets a fresh People table in a file under
 * its own temporary folder. Rows are added through a recordset of their own, and every connection
 * is closed after the test. ErrorOf turns a thrown DatabaseException into its code, so a test can
 * compare error numbers.
 */
#include "tests/platform/RecordsetFixture.h"

#include "platform/DatabaseException.h"

#include <QTimeZone>

// Returns the code of a DatabaseException the action throws, or 0 when it returns normally. Any
// other exception passes through.
int ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DatabaseException& error) {
        return error.ErrorCode();
    }
    return 0;
}

TableDef RecordsetTest::PeopleTable()
{
    return {QStringLiteral("People"),
            {{QStringLiteral("PersonID"), FieldType::Long, ColumnDef::Counter, {}},
             {QStringLiteral("Name"), FieldType::Text, ColumnDef::NotKey, {}},
             {QStringLiteral("Active"), FieldType::Bool, ColumnDef::NotKey, QStringLiteral("0")},
             {QStringLiteral("Born"), FieldType::DateTime, ColumnDef::NotKey, {}},
             {QStringLiteral("Score"), FieldType::Double, ColumnDef::NotKey, QStringLiteral("0")},
             {QStringLiteral("Index"), FieldType::Byte, ColumnDef::NotKey, QStringLiteral("7")}},
            {{{QStringLiteral("Name")}}}};
}

void RecordsetTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // The table exists before any recordset opens the file.
    Database::Create(FilePath())->CreateTable(PeopleTable());
}

void RecordsetTest::TearDown()
{
    // Closes shared connections so none survives into the next test.
    Database::CloseAllConnections();
}

void RecordsetTest::AddPeople(const std::vector<Person>& people)
{
    PeopleSet set(FilePath());
    set.Open();
    for (const Person& person : people) {
        set.AddNew();
        set.m_Name = QString::fromUtf8(person.name);
        set.m_Active = person.active;
        // Each date is stored at midnight UTC, so comparisons never meet a time zone shift.
        set.m_Born = QDateTime(person.born, QTime(0, 0), QTimeZone::utc());
        set.m_Score = person.score;
        set.Update();
    }
}

QStringList RecordsetTest::NamesToEnd(PeopleSet& set)
{
    QStringList names;
    // Starts from the current row, not the first, and leaves the set at EOF.
    for (; !set.IsEOF(); set.MoveNext())
        names << set.m_Name;
    return names;
}
