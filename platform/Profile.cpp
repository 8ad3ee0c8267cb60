#include "platform/Profile.h"

#include "platform/Archive.h"
#include "platform/DurableFiles.h"
#include "platform/MessageBox.h"
#include "platform/SettingsIni.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <mutex>
#include <optional>

#include <sys/stat.h>

namespace {

QString g_location;
bool g_writeFailed = false;
bool g_readFailed = false;

QString ProfileFile()
{
    if (!g_location.isEmpty())
        return g_location;
    const QString file = qEnvironmentVariable("WARDIX_PROFILE");
    if (!file.isEmpty())
        return file;
    // Where QSettings keeps the user's settings of organisation "Quorin",
    // application "Wardix", in its ini format.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Quorin/Wardix.ini");
}

// The keys of no section are at the top, as QSettings keeps them.
QString Path(const QString& section, const QString& key)
{
    return section.isEmpty() ? key : section + QLatin1Char('/') + key;
}

// Tells a file changed since it was read without reading it again.
struct FileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static FileStamp Of(const QString& path)
    {
        struct stat info {};
        FileStamp stamp;
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return stamp;
        stamp = {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
        return stamp;
    }
    bool operator==(const FileStamp& other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size
               && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
               && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::recursive_mutex g_mutex;

// The first failed read is told; from then on the program holds settings it
// may have taken for defaults, and writes none of them over the file.
void NoteFailedRead(const QString& file)
{
    if (g_readFailed)
        return;
    g_readFailed = true;
    ShowMessageBox(QStringLiteral("Error reading the settings file %1.").arg(file));
}

// The settings as last read whole, read again once the file changed; none
// when the file is there but cannot be read. They are parsed from the bytes
// read, never from a copy of them elsewhere: a copy that could not be made
// would read as no settings at all.
const SettingsIni* LoadedSettings()
{
    struct Cache
    {
        QString file;
        FileStamp stamp;
        std::optional<SettingsIni> settings;
    };
    static Cache s_cache;
    const QString file = ProfileFile();
    // Taken before the read: a change while it reads shows at the next one.
    const FileStamp stamp = FileStamp::Of(file);
    if (!s_cache.settings || s_cache.file != file || !(s_cache.stamp == stamp)) {
        const std::optional<QByteArray> bytes = ReadWholeFileOrEmpty(file);
        s_cache = {file, stamp, bytes ? std::optional(SettingsIni::Parse(*bytes)) : std::nullopt};
    }
    if (!s_cache.settings) {
        NoteFailedRead(file);
        return nullptr;
    }
    return &*s_cache.settings;
}

template <typename Result, typename Read>
std::optional<Result> ReadLoaded(Read read)
{
    const std::lock_guard lock(g_mutex);
    const SettingsIni* settings = LoadedSettings();
    if (!settings)
        return std::nullopt;
    return read(*settings);
}

void FailWrite(const QString& file)
{
    g_writeFailed = true;
    ShowMessageBox(QStringLiteral("Error writing to the settings file %1.").arg(file));
}

// Makes one change to the settings as the file holds them now and writes
// them in place of it, whole, making its folder first when there is none
// yet. A change refused or failed is told once, naming the file.
template <typename Change>
bool Store(Change change)
{
    const std::lock_guard lock(g_mutex);
    const QString file = ProfileFile();
    // What the program holds may be defaults taken for settings it could
    // not read: none of it goes over the file.
    if (g_readFailed) {
        FailWrite(file);
        return false;
    }
    const std::optional<QByteArray> old = ReadWholeFileOrEmpty(file);
    if (!old) {
        NoteFailedRead(file);
        g_writeFailed = true;
        return false;
    }
    SettingsIni settings = SettingsIni::Parse(*old);
    const QByteArray unchanged = settings.Text();
    change(settings);
    const QByteArray written = settings.Text();
    // A change that changes nothing leaves the file as it stands, with any
    // note or stray line the parse passed over.
    if (written == unchanged)
        return true;
    // A profile left without values needs no file.
    if (written.isEmpty() && !QFileInfo::exists(file))
        return true;
    if (!MakeDurableFolder(QFileInfo(file).absolutePath()) || !WriteWholeFile(file, written)) {
        FailWrite(file);
        return false;
    }
    return true;
}

} // namespace

namespace Profile {

int GetInt(const QString& section, const QString& key, int defaultValue)
{
    bool ok = false;
    const int value =
        ReadLoaded<QString>([&](const SettingsIni& settings) { return settings.Value(Path(section, key)).value_or(QString()); })
            .value_or(QString())
            .toInt(&ok);
    return ok ? value : defaultValue;
}

QString GetString(const QString& section, const QString& key, const QString& defaultValue)
{
    return ReadString(section, key, defaultValue).value_or(defaultValue);
}

std::optional<QString> ReadString(const QString& section, const QString& key, const QString& defaultValue)
{
    return ReadLoaded<QString>(
        [&](const SettingsIni& settings) { return settings.Value(Path(section, key)).value_or(defaultValue); });
}

bool WriteInt(const QString& section, const QString& key, int value)
{
    return Store([&](SettingsIni& settings) { settings.SetValue(Path(section, key), value); });
}

bool WriteString(const QString& section, const QString& key, const QString& value)
{
    return Store([&](SettingsIni& settings) { settings.SetValue(Path(section, key), value); });
}

bool RemoveKey(const QString& section, const QString& key)
{
    return Store([&](SettingsIni& settings) { settings.Remove(Path(section, key)); });
}

bool WriteValues(const std::vector<Value>& values)
{
    return Store([&](SettingsIni& settings) {
        for (const Value& value : values)
            settings.SetValue(Path(value.section, value.key), value.value);
    });
}

bool ReplaceSection(const QString& section, const std::vector<Value>& values)
{
    return Store([&](SettingsIni& settings) {
        for (const QString& key : settings.ChildKeys(section))
            settings.Remove(Path(section, key));
        for (const Value& value : values)
            settings.SetValue(Path(value.section, value.key), value.value);
    });
}

bool HasFailedWrite()
{
    return g_writeFailed;
}

bool HasFailedRead()
{
    return g_readFailed;
}

QStringList Sections()
{
    return ReadLoaded<QStringList>([](const SettingsIni& settings) { return settings.ChildGroups(QString()); })
        .value_or(QStringList());
}

QStringList Keys(const QString& section)
{
    return ReadLoaded<QStringList>([&](const SettingsIni& settings) { return settings.ChildKeys(section); })
        .value_or(QStringList());
}

void SetLocation(const QString& file)
{
    const std::lock_guard lock(g_mutex);
    g_location = file;
    // Another file: what failed with the last one says nothing of it.
    g_readFailed = false;
    g_writeFailed = false;
}

QString Location()
{
    return ProfileFile();
}

} // namespace Profile
