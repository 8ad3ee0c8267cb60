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

// Every group, every key and every value QSettings finds, as text. A key
// QSettings lists but cannot give (one the file names with an empty part,
// or of no name) is none here either.
void ExpectReadsAsQSettingsDoes(const SettingsIni& parsed, QSettings& settings)
{
    EXPECT_EQ(parsed.ChildGroups(QString()), settings.childGroups());
    EXPECT_EQ(parsed.ChildKeys(QString()), settings.childKeys());
    for (const QString& key : settings.allKeys()) {
        SCOPED_TRACE(key.toStdString());
        const std::optional<QString> value = parsed.Value(key);
        EXPECT_EQ(value.has_value(), !key.isEmpty() && settings.contains(key));
        EXPECT_EQ(value.value_or(QString()), settings.value(key).toString());
    }
    for (const QString& group : settings.childGroups()) {
        settings.beginGroup(group);
        EXPECT_EQ(parsed.ChildKeys(group), settings.childKeys()) << group.toStdString();
        EXPECT_EQ(parsed.ChildGroups(group), settings.childGroups()) << group.toStdString();
        settings.endGroup();
    }
}

// What QSettings reads from a file: each key it lists, with its value when
// it can give one.
QStringList QSettingsReading(const QString& path)
{
    QSettings settings(path, QSettings::IniFormat);
    QStringList reading = settings.childGroups();
    for (const QString& key : settings.allKeys())
        reading << key + u'=' + (settings.value(key).isValid() ? settings.value(key).toString() : QStringLiteral("(none)"));
    return reading;
}

// How QSettings writes a file back after a change.
enum class Rewrite
{
    Alike,       // as this text does, byte for byte
    Respelt,     // values spelt anew, where the text keeps them as they stand
    LosingKeys,  // as it does not read them again, where the text keeps them
};

// Files as QSettings writes them and as hands edit them.
const struct
{
    const char* name;
    QByteArray text;
    Rewrite rewrite = Rewrite::Alike;
} kFiles[] = {
    {"what the program writes",
     "[Installations]\nInstallation%201=/home/site/Installations/Acme Manufacturing(DEMO)/Acme "
     "Manufacturing(DEMO).wfi\n\n[Ports]\nCOM1=/dev/ttyUSB0\n\n[Setup]\nFirst%20launch%20of%20Wardix=0\n"
     "Monitored%20events=-1\nPrinter%20Font=Courier New\n"},
    {"quoted, escaped and typed values",
     "[S]\nq=\"a, b; c = d\"\nlead=\" x \"\nesc=a\\tb\\x41\\101\\n\\\\\\\"\nat=@@x\nnone=@Invalid()\n"
     "utf8=\xc3\xa9t\xc3\xa9 \xe6\x97\xa5\nlist=a, b,c\nmixed=\"a\" b\ncut=a\\\n",
     Rewrite::Respelt},
    {"keys and sections escaped",
     "[General]\ntop=1\n\n[%General]\ng=2\n\n[Sp%20ace]\nk%3Dy=3\nsub\\key=4\n%U00E9=5\n\n[a\\b]\nc=6\n"},
    {"'%' that escapes nothing, or more than it seems",
     "[S]\nk%zz=1\n%U00e9=2\n%u00e9=3\n%4=4\nend%=5\n%U12=6\n%U0x41=7\n%5C=8\n"},
    {"comments, blanks and line breaks",
     "; heading\r\n  [S]  \r\n\r\n  k = v w  \r\nl=x ;trailing\n;k2=no\nm=\"two\nlines\"\nn=a\\\nb\n",
     Rewrite::Respelt},
    {"a key twice and a section twice", "[S]\nb=1\nB=2\nb=3\n\n[T]\nx=1\n\n[S]\na=4\n"},
    {"nothing", ""},
    {"a '#' note and a stray word", "# kept by hand\n[Ports]\n# the desk\nCOM1=/dev/ttyUSB0\nspare\nCOM2=/dev/ttyS1\n"},
    {"a NUL byte", QByteArrayLiteral("[Ports]\nCOM1=/dev/ttyUSB0\n\0\nCOM2=/dev/ttyS1\nk\0ey=1\n")},
    {"CR LF line ends and a note", "[Ports]\r\n# the desk\r\nCOM1=/dev/ttyUSB0\r\n\r\n[Setup]\r\nFirst%20launch%20of%20Wardix=0\r\n"},
    {"a section left open", "[Ports\nCOM1=/dev/ttyUSB0\n[S;x]\nk=1\n"},
    {"keys with empty parts", "[S]\n\\b=1\nc\\\\d=2\n%2F=3\n[a\\\\b]\nc=4\n[T]\n=5\n", Rewrite::LosingKeys},
    {"keys at the top with empty parts", "=top\n\\x=1\n[]\nq=2\n[\\y\\]\nz=3\n", Rewrite::LosingKeys},
    {"a section named general", "[%general]\nc=1\n[a]\nk=1\n[%GENERAL]\nd=2\n", Rewrite::LosingKeys},
};

} // namespace

TEST(SettingsIni, ReadsWhatQSettingsReads)
{
    for (const auto& c : kFiles) {
        SCOPED_TRACE(c.name);
        const Oracle oracle(c.text);
        QSettings settings(oracle.Path(), QSettings::IniFormat);
        ExpectReadsAsQSettingsDoes(SettingsIni::Parse(c.text), settings);
    }
}

// A file rewritten after one change: as QSettings rewrites it, but for
// values kept as they stand and keys QSettings would lose. QSettings reads
// the text written as it read the file, and the text reads back as itself.
TEST(SettingsIni, RewritesWhatItReadAsQSettingsDoes)
{
    const QString group = QStringLiteral("Node States");
    const QString changed = group + QStringLiteral("/Network A");
    // What QSettings reads from a file, less the change.
    const auto unchanged = [&](const QString& path) {
        QStringList reading = QSettingsReading(path);
        reading.removeOne(group);
        reading.removeOne(changed + QStringLiteral("=11311111"));
        return reading;
    };
    for (const auto& c : kFiles) {
        SCOPED_TRACE(c.name);
        SettingsIni parsed = SettingsIni::Parse(c.text);
        parsed.SetValue(changed, QStringLiteral("11311111"));
        const QByteArray written = parsed.Text();
        EXPECT_EQ(SettingsIni::Parse(written).Text(), written);

        const QStringList read = QSettingsReading(Oracle(c.text).Path());
        const Oracle rewritten(c.text);
        {
            QSettings settings(rewritten.Path(), QSettings::IniFormat);
            settings.setValue(changed, QStringLiteral("11311111"));
        }
        // Read anew: QSettings holds what it wrote in memory.
        const QStringList readAgain = unchanged(Oracle(rewritten.Bytes()).Path());
        EXPECT_EQ(readAgain == read, c.rewrite != Rewrite::LosingKeys);
        if (c.rewrite == Rewrite::Alike) {
            EXPECT_EQ(written, rewritten.Bytes());
        }
        EXPECT_EQ(unchanged(Oracle(written).Path()), read);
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
    SettingsIni written = SettingsIni::Parse({});
    {
        QSettings settings(oracle.Path(), QSettings::IniFormat);
        for (const auto& v : kValues) {
            settings.setValue(QString::fromUtf8(v.key), v.value);
            written.SetValue(QString::fromUtf8(v.key), v.value);
        }
    }
    EXPECT_EQ(written.Text(), oracle.Bytes());
    QSettings settings(oracle.Path(), QSettings::IniFormat);
    ExpectReadsAsQSettingsDoes(SettingsIni::Parse(written.Text()), settings);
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
    SettingsIni changed = SettingsIni::Parse(oracle.Bytes());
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
        const QByteArray written = SettingsIni::Parse(text).Text();
        ExpectReadsAsQSettingsDoes(SettingsIni::Parse(written), settings);
    }
}

// Keys as a caller or a restored registry file may spell them, with '/' at
// either end or doubled: set, removed, listed and asked for as QSettings
// takes them, so that no write leaves a line it cannot read.
TEST(SettingsIni, KeysAreTakenAsQSettingsNormalisesThem)
{
    Oracle oracle("[Ports]\nCOM1=/dev/ttyS0\nCOM2=/dev/ttyS1\nCOM4=/dev/ttyS3\n\n[Spare]\nk=1\n");
    SettingsIni changed = SettingsIni::Parse(oracle.Bytes());
    {
        QSettings settings(oracle.Path(), QSettings::IniFormat);
        for (QSettings* target : {static_cast<QSettings*>(nullptr), &settings}) {
            const auto set = [&](const char* key, const char* value) {
                target ? target->setValue(QString::fromUtf8(key), value)
                       : changed.SetValue(QString::fromUtf8(key), QString::fromUtf8(value));
            };
            set("/Ports/COM1", "/dev/restored");
            set("Ports//COM3/", "/dev/ttyS2");
            set("Spare/", "x");
            set("//a//b//", "y");
            set("/", "of no name");
            const QString removed = QStringLiteral("Ports//COM2/");
            target ? target->remove(removed) : changed.Remove(removed);
        }
    }
    EXPECT_EQ(changed.Text(), oracle.Bytes());
    QSettings settings(oracle.Path(), QSettings::IniFormat);
    ExpectReadsAsQSettingsDoes(changed, settings);
    for (const char* key : {"/Ports/COM1", "Ports//COM1", "Ports/COM1/", "Ports/COM2", "Spare/", "/a/b", "/", ""}) {
        SCOPED_TRACE(key);
        const QVariant value = settings.value(QString::fromUtf8(key));
        EXPECT_EQ(changed.Value(QString::fromUtf8(key)), value.isValid() ? std::optional(value.toString()) : std::nullopt);
    }
    for (const QString& group : {QStringLiteral("/Ports/"), QStringLiteral("a//")}) {
        settings.beginGroup(group);
        EXPECT_EQ(changed.ChildKeys(group), settings.childKeys());
        settings.endGroup();
    }
}

// A remove that names no key removes every key, as QSettings' does.
TEST(SettingsIni, ARemoveOfNoKeyRemovesEveryKey)
{
    for (const QString& key : {QString(), QStringLiteral("/"), QStringLiteral("//")}) {
        SCOPED_TRACE(key.toStdString());
        Oracle oracle("=top\n[Ports]\nCOM1=/dev/ttyS0\n");
        SettingsIni changed = SettingsIni::Parse(oracle.Bytes());
        changed.Remove(key);
        QSettings(oracle.Path(), QSettings::IniFormat).remove(key);
        EXPECT_EQ(changed.Text(), oracle.Bytes());
        EXPECT_TRUE(changed.Text().isEmpty());
    }
}
