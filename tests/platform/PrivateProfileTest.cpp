/*
 * Checks the PrivateProfile reader and writer of sectioned key=value files against one file path
 * per test. Each test seeds the file's raw bytes through WriteRaw, calls a static PrivateProfile
 * function or Read, and compares the values returned, or the exact bytes read back through
 * ReadRaw. Lookups ignore the case of section and key names, and writes end every line with CR LF.
 * A file that exists but cannot be read makes Read return no value and getters fall back to
 * defaults, while each write or delete tried on it fails and leaves it untouched.
 */
#include "platform/PrivateProfile.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

class PrivateProfileTest : public ::testing::Test
{
protected:
    // Replaces the whole file with the given bytes, so a test sets line ends, quoting and encoding
    // exactly. In a helper, ASSERT_TRUE returns from the helper only, not from the calling test.
    void WriteRaw(const QByteArray& bytes)
    {
        QFile f(m_file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Gives an empty array when the file cannot be opened, so a missing file compares equal to an
    // empty one.
    QByteArray ReadRaw() const
    {
        QFile f(m_file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TestEnvironment m_env;
    // Built from m_env, which works only because m_env is declared first and so is constructed
    // first.
    QString m_file = m_env.Path(QStringLiteral("Site.wfi"));
};

} // namespace

TEST_F(PrivateProfileTest, ReadsLikeTheWindowsProfileFunctions)
{
    // Blanks around a key or value are dropped unless the value sits in double quotes. The quotes
    // are stripped and the blanks inside them kept. The comment line and the CR LF ends are
    // skipped.
    WriteRaw("; comment\r\n[Installation Settings]\r\nInstallation Name = Acme Works \r\n"
             "Data To Program To Network=1\r\nQuoted=\"  padded  \"\r\n[Version]\r\nVersion=4abc\r\n"
             "Negative=-12\r\nWord=abc\r\nEmpty=\r\n");
    struct Case { const char* section; const char* key; const char* expected; };
    const Case strings[] = {
        {"Installation Settings", "Installation Name", "Acme Works"},
        {"installation settings", "INSTALLATION NAME", "Acme Works"},
        {"Installation Settings", "Quoted", "  padded  "},
        {"Installation Settings", "Missing", "default"},
        {"No Such Section", "Installation Name", "default"},
        {"Version", "Empty", ""},
    };
    // The second case finds the mixed-case entries through lower- and upper-case spellings. An
    // absent key or section gives the default, but a present key with an empty value gives the
    // empty string.
    for (const Case& c : strings) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PrivateProfile::GetString(c.section, c.key, QStringLiteral("default"), m_file),
                  QString::fromLatin1(c.expected));
    }
    struct IntCase { const char* key; int expected; };
    // GetInt reads a leading number and stops at the first non-digit: 4abc gives 4 and -12 keeps
    // its sign. Word, with no leading digit, gives 0, while an empty or missing value gives the
    // default 77.
    const IntCase ints[] = {{"Version", 4}, {"Negative", -12}, {"Word", 0}, {"Empty", 77}, {"Missing", 77}};
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PrivateProfile::GetInt(QStringLiteral("Version"), c.key, 77, m_file), c.expected);
    }
}

TEST_F(PrivateProfileTest, MissingFileGivesDefaultsAndWriteCreatesIt)
{
    // A file that does not exist is no error: both getters return their defaults.
    EXPECT_EQ(PrivateProfile::GetString("Options", "Name", "none", m_file), QStringLiteral("none"));
    EXPECT_EQ(PrivateProfile::GetInt("Options", "Count", 5, m_file), 5);
    ASSERT_TRUE(PrivateProfile::WriteString("Options", "Backup Name", QStringLiteral("Weekly"), m_file));
    // The first write creates the file with only the new section header and key, each line ending
    // in CR LF.
    EXPECT_EQ(ReadRaw(), QByteArray("[Options]\r\nBackup Name=Weekly\r\n"));
}

TEST_F(PrivateProfileTest, WritesKeepEverythingElseInPlace)
{
    // The seed has bare LF ends, a comment and a blank line. After the writes every line ends in
    // CR LF, but each stays in its place.
    WriteRaw("[A]\nx=1\n; note\ny=2\n\n[B]\nz=3\n");
    // Section and key match without case ('a', 'X'). The stored key keeps its own spelling x, and
    // only its value changes.
    ASSERT_TRUE(PrivateProfile::WriteString("a", "X", QStringLiteral("10"), m_file));
    // A new key goes after the last key of its section, before the blank line that precedes [B].
    ASSERT_TRUE(PrivateProfile::WriteString("A", "New Key", QStringLiteral("n"), m_file));
    // A section that does not exist yet is appended at the end of the file.
    ASSERT_TRUE(PrivateProfile::WriteString("C", "w", QStringLiteral("4"), m_file));
    // std::nullopt removes the key. The now empty [B] header stays until DeleteSection below.
    ASSERT_TRUE(PrivateProfile::WriteString("B", "z", std::nullopt, m_file));
    EXPECT_EQ(ReadRaw(), QByteArray("[A]\r\nx=10\r\n; note\r\ny=2\r\nNew Key=n\r\n\r\n[B]\r\n[C]\r\nw=4\r\n"));
    // Keys come in file order, and the comment line is not one of them.
    EXPECT_EQ(PrivateProfile::GetKeys("A", m_file), (QStringList{"x", "y", "New Key"}));
    ASSERT_TRUE(PrivateProfile::DeleteSection("b", m_file));
    EXPECT_EQ(ReadRaw(), QByteArray("[A]\r\nx=10\r\n; note\r\ny=2\r\nNew Key=n\r\n\r\n[C]\r\nw=4\r\n"));
}

TEST_F(PrivateProfileTest, AValueWithQuotesOrBlanksOfItsOwnReadsBackAsWritten)
{
    // Each value is written and read straight back. Values that start or end with quotes or
    // blanks, or that hold CR, still read back exactly as written.
    for (const char* value :
         {"'Bob'", "\"x\"", "''", "'''''''''", "\"'x'\"", "'open", "a'b'", "'", "plain", "'An''\r", " 'x' ", "\r", "Ann "}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(PrivateProfile::WriteString("Operator 1", "Password", QString::fromLatin1(value), m_file));
        EXPECT_EQ(PrivateProfile::GetString("Operator 1", "Password", QString(), m_file), QString::fromLatin1(value));
    }
    // A value only wrapped in quotes, as older copies and Windows wrote it, loses them.
    WriteRaw("[Operator 1]\r\nPassword='Bob'\r\n");
    EXPECT_EQ(PrivateProfile::GetString("Operator 1", "Password", QString(), m_file), "Bob");
}

TEST_F(PrivateProfileTest, UnwritableFileReportsFailure)
{
    // The folders in this path do not exist, and WriteString reports false for it.
    EXPECT_FALSE(PrivateProfile::WriteString("A", "x", QStringLiteral("1"),
                                             m_env.Path(QStringLiteral("missing/folder/x.ini"))));
}

TEST_F(PrivateProfileTest, TextIsUtf8AndOnlyAFileThatIsNotValidUtf8ReadsAsLatin1)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
        QString value;
    } cases[] = {
        {"UTF-8", "[A]\r\nName=\xd0\xa1\xd0\xb5\xd0\xb2\xd0\xb5\xd1\x80 pa\xe2\x82\xac" "ss\r\n", QStringLiteral("Север pa€ss")},
        {"Latin-1", "[A]\r\nName=Caf\xe9\r\n", QStringLiteral("Café")},
        {"one stray byte makes the file Latin-1", "[A]\r\nName=Caf\xc3\xa9\r\nOther=\xff\r\n", QStringLiteral("CafÃ©")},
    };
    // A file that is valid UTF-8 throughout decodes as UTF-8. Otherwise the whole file reads as
    // Latin-1, so in the third case one invalid byte on another line turns the two-byte sequence
    // in Name into two Latin-1 characters.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw(c.bytes);
        EXPECT_EQ(PrivateProfile::GetString("A", "Name", QString(), m_file), c.value);
    }
    WriteRaw(QByteArray());
    // Starting from an empty file, non-ASCII text is stored as UTF-8 bytes.
    ASSERT_TRUE(PrivateProfile::WriteString("A", "Name", QStringLiteral("Север €"), m_file));
    EXPECT_EQ(ReadRaw(), QByteArray("[A]\r\nName=\xd0\xa1\xd0\xb5\xd0\xb2\xd0\xb5\xd1\x80 \xe2\x82\xac\r\n"));
}

// A file that is there but cannot be read whole is not an empty file: a read
// says so, and no write or delete replaces it by the few keys it was given.
TEST_F(PrivateProfileTest, AFileThatCannotBeReadIsLeftAsItWas)
{
    const struct
    {
        const char* name;
        std::function<bool(const QString&)> make;
    } cases[] = {
        {"a folder in its place: the open fails", [](const QString& path) { return QDir().mkpath(path); }},
        // Reading a process's memory at address 0 fails with EIO.
        {"every read fails", [](const QString& path) { return QFile::link("/proc/self/mem", path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own path, numbered by its index in the array (&c - cases), so the
        // first case's folder does not stand in the second's way.
        const QString path = m_env.Path(QStringLiteral("%1.wfi").arg(&c - cases));
        // If the folder or link cannot be made, ASSERT_TRUE ends the whole test.
        ASSERT_TRUE(c.make(path));
        // Taken before the calls, so the kind of entry (folder or link) can be compared after the
        // refused writes.
        const QFileInfo before(path);
        // No value at all, rather than empty contents: this is how an unreadable file differs from
        // a missing one, which reads as empty.
        EXPECT_FALSE(PrivateProfile::Read(path).has_value());
        EXPECT_EQ(PrivateProfile::GetString("Version", "Installation Version", "0.00", path), "0.00");
        EXPECT_FALSE(PrivateProfile::WriteString("Installation Settings", "Closed", QStringLiteral("1"), path));
        EXPECT_FALSE(PrivateProfile::WriteStrings({{"A", "x", QStringLiteral("1")}, {"B", "y", std::nullopt}}, path));
        EXPECT_FALSE(PrivateProfile::DeleteSection("Pending Time Setting", path));
        const QFileInfo after(path);
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        // The refused writes leave no side file named path plus .new.
        EXPECT_FALSE(QFileInfo::exists(path + ".new"));
    }
}

TEST_F(PrivateProfileTest, OneReadGivesEveryValueOfTheFile)
{
    WriteRaw("[A]\r\nName=Works\r\nCount=12\r\n");
    // One Read parses the file into a Contents value, whose getters match names without case just
    // as the static ones do.
    const std::optional<PrivateProfile::Contents> contents = PrivateProfile::Read(m_file);
    ASSERT_TRUE(contents.has_value());
    EXPECT_EQ(contents->GetString("a", "name", "none"), "Works");
    EXPECT_EQ(contents->GetInt("A", "Count", 0), 12);
    EXPECT_EQ(contents->GetKeys("A"), (QStringList{"Name", "Count"}));
    // Unlike the unreadable files above, a missing file gives empty Contents, not std::nullopt.
    const std::optional<PrivateProfile::Contents> missing = PrivateProfile::Read(m_env.Path("Gone.wfi"));
    ASSERT_TRUE(missing.has_value()) << "a missing file reads as empty";
    EXPECT_EQ(missing->GetString("A", "Name", "none"), "none");
}
