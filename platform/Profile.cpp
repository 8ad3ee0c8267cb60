#include "platform/Profile.h"

#include "platform/Archive.h"
#include "platform/DurableFiles.h"
#include "platform/MessageBox.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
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

QString Path(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

// QSettings takes a file it could not read whole for an empty one, and keeps
// taking it so while the file is unchanged: a failed read would lose every
// setting, and the next write would store the few set since over them. So it
// only ever parses a private copy of bytes read whole, and the profile is
// written from what it made of them.
class SettingsCopy
{
public:
    explicit SettingsCopy(const QByteArray& bytes)
    {
        static QTemporaryDir s_folder;
        static int s_copies = 0;
        m_path = s_folder.filePath(QString::number(++s_copies));
        QFile file(m_path);
        m_written = s_folder.isValid() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        file.close();
        m_settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
    }
    ~SettingsCopy()
    {
        m_settings.reset();
        QFile::remove(m_path);
    }
    SettingsCopy(const SettingsCopy&) = delete;
    SettingsCopy& operator=(const SettingsCopy&) = delete;

    bool IsSound() const { return m_written && m_settings->status() == QSettings::NoError; }
    QSettings& Settings() { return *m_settings; }
    // What the settings wrote, after a sync.
    std::optional<QByteArray> Written() const
    {
        if (m_settings->status() != QSettings::NoError)
            return std::nullopt;
        return ReadWholeFileOrEmpty(m_path);
    }

private:
    QString m_path;
    bool m_written = false;
    std::unique_ptr<QSettings> m_settings;
};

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

// The profile's bytes as last read whole, read again once the file changed;
// none when it is there but cannot be read.
std::optional<QByteArray> ProfileBytes()
{
    struct Cache
    {
        QString file;
        FileStamp stamp;
        std::optional<QByteArray> bytes;
    };
    static Cache s_cache;
    const QString file = ProfileFile();
    // Taken before the read: a change while it reads shows at the next one.
    const FileStamp stamp = FileStamp::Of(file);
    if (!s_cache.bytes || s_cache.file != file || !(s_cache.stamp == stamp))
        s_cache = {file, stamp, ReadWholeFileOrEmpty(file)};
    if (!s_cache.bytes)
        NoteFailedRead(file);
    return s_cache.bytes;
}

template <typename Result, typename Read>
std::optional<Result> ReadLoaded(Read read)
{
    const std::lock_guard lock(g_mutex);
    const std::optional<QByteArray> bytes = ProfileBytes();
    if (!bytes)
        return std::nullopt;
    SettingsCopy copy(*bytes);
    if (!copy.IsSound()) {
        NoteFailedRead(ProfileFile());
        return std::nullopt;
    }
    return read(copy.Settings());
}

bool SameValues(QSettings& meant, QSettings& written)
{
    const QStringList keys = meant.allKeys();
    if (written.status() != QSettings::NoError || written.allKeys().size() != keys.size())
        return false;
    for (const QString& key : keys) {
        const QVariant kept = written.value(key);
        const QVariant value = meant.value(key);
        // Numbers come back from the file as text.
        if (kept != value && kept.toString() != value.toString())
            return false;
    }
    return true;
}

void FailWrite(const QString& file)
{
    g_writeFailed = true;
    ShowMessageBox(QStringLiteral("Error writing to the settings file %1.").arg(file));
}

// Makes one change to the settings as the file holds them now and writes
// them in place of it, whole. The settings' own writer may report success
// after a write the disk refused, leaving a short file: what it wrote is
// read back before it goes. A failure is shown, naming the file.
template <typename Change>
bool Store(Change change)
{
    const std::lock_guard lock(g_mutex);
    const QString file = ProfileFile();
    if (g_readFailed) {
        g_writeFailed = true;
        return false;
    }
    const std::optional<QByteArray> old = ReadWholeFileOrEmpty(file);
    if (!old) {
        NoteFailedRead(file);
        g_writeFailed = true;
        return false;
    }
    SettingsCopy copy(*old);
    if (!copy.IsSound()) {
        FailWrite(file);
        return false;
    }
    change(copy.Settings());
    copy.Settings().sync();
    const std::optional<QByteArray> written = copy.Written();
    if (!written) {
        FailWrite(file);
        return false;
    }
    if (*written == *old)
        return true;
    // The settings' writer makes no file for settings without a value.
    if (written->isEmpty() && !QFileInfo::exists(file))
        return true;
    SettingsCopy check(*written);
    if (!check.IsSound() || !SameValues(copy.Settings(), check.Settings()) || !WriteWholeFile(file, *written)) {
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
        ReadLoaded<QVariant>([&](QSettings& settings) { return settings.value(Path(section, key)); })
            .value_or(QVariant())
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
        [&](QSettings& settings) { return settings.value(Path(section, key), defaultValue).toString(); });
}

bool WriteInt(const QString& section, const QString& key, int value)
{
    return Store([&](QSettings& settings) { settings.setValue(Path(section, key), value); });
}

bool WriteString(const QString& section, const QString& key, const QString& value)
{
    return Store([&](QSettings& settings) { settings.setValue(Path(section, key), value); });
}

bool RemoveKey(const QString& section, const QString& key)
{
    return Store([&](QSettings& settings) { settings.remove(Path(section, key)); });
}

bool WriteValues(const std::vector<Value>& values)
{
    return Store([&](QSettings& settings) {
        for (const Value& value : values)
            settings.setValue(Path(value.section, value.key), value.value);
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
    return ReadLoaded<QStringList>([](QSettings& settings) { return settings.childGroups(); }).value_or(QStringList());
}

QStringList Keys(const QString& section)
{
    return ReadLoaded<QStringList>([&](QSettings& settings) {
               settings.beginGroup(section);
               const QStringList keys = settings.childKeys();
               settings.endGroup();
               return keys;
           })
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
