#include "platform/SettingsIni.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// QSettings itself, on a file of a temporary folder, is the oracle: what it
// reads from a file the parse reads, and what it writes the text writes,
// byte for byte, so that earlier builds and this one read each other's file.
namespace {

class Oracle
{
public:
    explicit Oracle(const QByteArray& bytes = {})
    {
        QFile file(Path());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    QString Path() const { return m_dir.filePath(QStringLiteral("Wardix.ini")); }
    QByteArray Bytes() const
    {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};

// Every group, every key and every value QSettings finds, as text.
void ExpectReadsAsQSettingsDoes(const SettingsIni& parsed, QSettings& settings)
{
    EXPECT_EQ(parsed.ChildGroups(QString()), settings.childGroups());
    EXPECT_EQ(parsed.ChildKeys(QString()), settings.childKeys());
    for (const QString& key : settings.allKeys())
        EXPECT_EQ(parsed.Value(key), settings.value(key).toString()) << key.toStdString();
    for (const QString& group : settings.childGroups()) {
        settings.beginGroup(group);
        EXPECT_EQ(parsed.ChildKeys(group), settings.childKeys()) << group.toStdString();
        settings.endGroup();
    }
}

// Files as QSettings writes them and as hands edit them.
const struct
{
    const char* name;
    QByteArray text;
} kFiles[] = {
    {"what the program writes",
     "[Installations]\nInstallation%201=/home/site/Installations/Acme Manufacturing(DEMO)/Acme "
     "Manufacturing(DEMO).wfi\n\n[Ports]\nCOM1=/dev/ttyUSB0\n\n[Setup]\nFirst%20launch%20of%20Wardix=0\n"
     "Monitored%20events=-1\nPrinter%20Font=Courier New\n"},
    {"quoted, escaped and typed values",
     "[S]\nq=\"a, b; c = d\"\nlead=\" x \"\nesc=a\\tb\\x41\\101\\n\\\\\\\"\nat=@@x\nnone=@Invalid()\n"
     "utf8=\xc3\xa9t\xc3\xa9 \xe6\x97\xa5\nlist=a, b,c\nmixed=\"a\" b\ncut=a\\\n"},
    {"keys and sections escaped",
     "[General]\ntop=1\n\n[%General]\ng=2\n\n[Sp%20ace]\nk%3Dy=3\nsub\\key=4\n%U00E9=5\n\n[a\\b]\nc=6\n"},
    {"comments, blanks and line breaks",
     "; heading\r\n  [S]  \r\n\r\n  k = v w  \r\nl=x ;trailing\n;k2=no\nm=\"two\nlines\"\nn=a\\\nb\n"},
    {"a key twice and a section twice", "[S]\nb=1\nB=2\nb=3\n\n[T]\nx=1\n\n[S]\na=4\n"},
    {"nothing", ""},
};

} // namespace

TEST(SettingsIni, ReadsWhatQSettingsReads)
{
    for (const auto& c : kFiles) {
        SCOPED_TRACE(c.name);
        const Oracle oracle(c.text);
        QSettings settings(oracle.Path(), QSettings::IniFormat);
        const std::optional<SettingsIni> parsed = SettingsIni::Parse(c.text);
        ASSERT_TRUE(parsed.has_value());
        ExpectReadsAsQSettingsDoes(*parsed, settings);
        EXPECT_EQ(settings.status(), QSettings::NoError);
    }
}

// A line that is no section, no key and no comment: the file is not what
// the program wrote, and is not taken for settings.
TEST(SettingsIni, ALineQSettingsCannotReadIsNoSettings)
{
    for (const QByteArray& text : {QByteArray("[S]\nk=1\nstray words\n"), QByteArray("[S\nk=1\n")}) {
        SCOPED_TRACE(text.toStdString());
        const Oracle oracle(text);
        QSettings settings(oracle.Path(), QSettings::IniFormat);
        settings.allKeys();
        EXPECT_EQ(settings.status(), QSettings::FormatError);
        EXPECT_FALSE(SettingsIni::Parse(text).has_value());
    }
}

namespace {

// Values as the program stores them, and the texts that need escapes.
const struct
{
    const char* key;
    QVariant value;
} kValues[] = {
    {"Setup/First launch of Wardix", 0},
    {"Setup/Monitored events", -1},
    {"Options/Default Locations of Installations data", QStringLiteral("/home/site/Wardix/Installations")},
    {"Program State/Column Widths", QStringLiteral("006500800072")},
    {"Node States/Network A", QStringLiteral("11311111")},
    {"Backups/Backup 1", QStringLiteral("/b/Backup 01-02-27/Backup 01-02-27.wfb")},
    {"Dialing Location/Area Code", QString()},
    {"Modem Lines/Line0 Name", QStringLiteral("Desk, upstairs; spare=yes")},
    {"Ports/COM1", QStringLiteral(" /dev/tty S0 ")},
    {"Texts/quotes", QStringLiteral("a \"b\" c:\\d\\e")},
    {"Texts/at", QStringLiteral("@Invalid()")},
    {"Texts/controls", QStringLiteral("a\tb\nc\x01" "2f\x7f")},
    {"Texts/nul", QString(QChar(0)) + QStringLiteral("7")},
    {"Texts/unicode", QStringLiteral("Caf\u00e9 \u65e5\u672c \U0001F600")},
    {"Texts/no value", QVariant()},
    {"Sp\u00e9cial Section/Key=with;odd/chars", QStringLiteral("x")},
    {"top", QStringLiteral("at the top")},
};

} // namespace

TEST(SettingsIni, WritesWhatQSettingsWrites)
{
    const Oracle oracle;
    SettingsIni written = SettingsIni::Parse({}).value();
    {
        QSettings settings(oracle.Path(), QSettings::IniFormat);
        for (const auto& v : kValues) {
            settings.setValue(QString::fromUtf8(v.key), v.value);
            written.SetValue(QString::fromUtf8(v.key), v.value);
        }
    }
    EXPECT_EQ(written.Text(), oracle.Bytes());
    QSettings settings(oracle.Path(), QSettings::IniFormat);
    ExpectReadsAsQSettingsDoes(SettingsIni::Parse(written.Text()).value(), settings);
}

// A change to a file QSettings wrote: the rest stays as it was, in QSettings'
// order, and a removed key takes what lies below it.
TEST(SettingsIni, AChangeLeavesTheRestAsQSettingsWould)
{
    Oracle oracle;
    {
        QSettings settings(oracle.Path(), QSettings::IniFormat);
        for (const auto& v : kValues)
            settings.setValue(QString::fromUtf8(v.key), v.value);
    }
    SettingsIni changed = SettingsIni::Parse(oracle.Bytes()).value();
    {
        QSettings settings(oracle.Path(), QSettings::IniFormat);
        for (QSettings* target : {static_cast<QSettings*>(nullptr), &settings}) {
            const auto set = [&](const QString& key, const QVariant& value) {
                target ? target->setValue(key, value) : changed.SetValue(key, value);
            };
            const auto remove = [&](const QString& key) { target ? target->remove(key) : changed.Remove(key); };
            set(QStringLiteral("Ports/COM1"), QStringLiteral("/dev/ttyUSB3"));
            set(QStringLiteral("Network States/Network B"), 2);
            set(QStringLiteral("Ports/COM1/extra"), 1);
            remove(QStringLiteral("Ports/COM1"));
            remove(QStringLiteral("Texts/at"));
        }
    }
    EXPECT_EQ(changed.Text(), oracle.Bytes());
}

// A value the file's end cuts off, written before another key, does not
// take that key in: the file written reads as the file read.
TEST(SettingsIni, AValueCutOffByTheEndKeepsTheKeysWrittenAfterIt)
{
    for (const QByteArray& text : {QByteArray("[S]\nb=2\na=\"open"), QByteArray("[S]\nb=2\na=last\\"),
                                   QByteArray("[Z]\nx=1\n[A]\nk=\"open, quote")}) {
        SCOPED_TRACE(text.toStdString());
        const Oracle oracle(text);
        QSettings settings(oracle.Path(), QSettings::IniFormat);
        const QByteArray written = SettingsIni::Parse(text).value().Text();
        ExpectReadsAsQSettingsDoes(SettingsIni::Parse(written).value(), settings);
    }
}
