/*
 * Copies a folder tree into another in two passes. The first pass lists every entry with its size
 * and refuses the whole copy if anything is neither a folder nor a regular file. The second pass
 * creates the folders and copies each file through CopyWholeFile, reporting progress before each
 * file. CopyFolderShowingProgress runs the same copy under a bar that is redrawn at most every 50
 * ms. The remaining helpers walk a tree with QDirIterator to find files the copy would replace and
 * to total their sizes.
 */
#include "database/FolderCopy.h"

#include "common/IProgress.h"
#include "common/ProgramObjects.h"
#include "platform/DurableFiles.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The bar's whole length, and how often the window is brought up to date.
constexpr int kBarSteps = 1000;
// Minimum milliseconds between two redraws of the progress window.
constexpr qint64 kRefreshMs = 50;

// One listed entry: its path below the source, its size (0 for a folder) and whether it is a
// folder.
struct CopyEntry
{
    fs::path relative;
    qint64 size;
    bool folder;
};

fs::path ToPath(const QString& path)
{
    return fs::path(path.toStdString());
}

// Makes the path absolute against the current folder, then removes ".", ".." and doubled
// separators; symbolic links are not resolved.
QString Normalised(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

bool IsSameOrInsideFolder(const QString& path, const QString& folder)
{
    const QString p = Normalised(path);
    const QString f = Normalised(folder);
    // The separator is appended so that "C:/Data2" does not count as inside "C:/Data"; cleanPath
    // leaves a trailing '/' only on a root such as "C:/".
    return p == f || p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

bool CopyFolderContents(const QString& from, const QString& to, const CopyProgress& progress)
{
    // A target inside the source would have its own new files copied into itself.
    if (!QFileInfo(from).isDir() || IsSameOrInsideFolder(to, from))
        return false;
    const fs::path source = ToPath(from);
    const fs::path target = ToPath(to);
    std::error_code error;
    // Listed first, so that the whole copy's size is known from its first file
    // and a folder that cannot be copied whole is not begun.
    std::vector<CopyEntry> entries;
    qint64 total = 0;
    const auto options = fs::directory_options::follow_directory_symlink;
    // The error_code overloads end the loop on the first failure, which is then caught after the
    // loop. Linked folders are descended into, and their contents are copied as real folders.
    for (fs::recursive_directory_iterator it(source, options, error), end; !error && it != end; it.increment(error)) {
        const fs::file_status status = it->status(error);
        const bool folder = fs::is_directory(status);
        // The status follows links, so a link to a file counts as that file; a broken link or a
        // special file fails the copy before anything is written.
        if (error || (!folder && !fs::is_regular_file(status)))
            return false;
        const qint64 size = folder ? 0 : static_cast<qint64>(it->file_size(error));
        if (error)
            return false;
        entries.push_back({it->path().lexically_relative(source), size, folder});
        total += size;
    }
    if (error)
        return false;
    // An existing target is not an error here.
    fs::create_directories(target, error);
    if (error)
        return false;
    qint64 done = 0;
    for (const CopyEntry& entry : entries) {
        if (entry.folder) {
            // The recursive listing gives a folder before its contents, so each parent exists
            // before anything is put in it; the new folder takes the source folder's attributes.
            fs::create_directory(target / entry.relative, source / entry.relative, error);
        } else {
            // Only files are reported. For example, after 300 of 1000 bytes are done, the next
            // file is reported with done 300 and total 1000.
            if (progress)
                progress(QString::fromStdString(entry.relative.generic_string()), done, total);
            // Each file written beside its place and renamed into it: a copy
            // cut short leaves every file whole, old or new.
            if (!CopyWholeFile(QString::fromStdString((source / entry.relative).string()),
                               QString::fromStdString((target / entry.relative).string())))
                return false;
            // Counted only once the file is whole; on a later failure the files already copied
            // stay in the target.
            done += entry.size;
        }
        if (error)
            return false;
    }
    return true;
}

bool CopyFolderShowingProgress(const QString& title, const QString& from, const QString& to)
{
    // With no factory, or when no window opens, the copy runs without one.
    IProgressFactory* factory = GetProgressFactory();
    const std::unique_ptr<IProgress> display =
        factory ? factory->Open(IProgress::Bar, title, QString(), kBarSteps) : nullptr;
    if (!display)
        return CopyFolderContents(from, to);
    // Not started until the first report, so the first file is always shown.
    QElapsedTimer sinceShown;
    const bool copied = CopyFolderContents(from, to, [&](const QString& file, qint64 done, qint64 total) {
        // Drawing the window for each of many small files would slow the copy.
        if (sinceShown.isValid() && sinceShown.elapsed() < kRefreshMs)
            return;
        sinceShown.start();
        display->SetStatus(file);
        // For example, 250 MB done of 1000 MB gives 250 of 1000 steps; the product is taken in 64
        // bits before dividing.
        display->SetPos(total > 0 ? static_cast<int>(done * kBarSteps / total) : 0);
    });
    // Reports come only at the start of each file, so the bar is filled once the last file is
    // done.
    if (copied)
        display->SetPos(kBarSteps);
    return copied;
}

void ShowInstallationCopyError(const QString& source, const QString& installationName)
{
    ShowMessageBox(QStringLiteral("%1%2.\n\nIf you currently have installation '%3' %4\n\n%5")
                       .arg(QStringLiteral("Error copying files for the installation at "), source, installationName,
                            QStringLiteral("open, close it and try again."),
                            QStringLiteral("Otherwise, the installation may either be corrupted, or missing files.")));
}

bool CopyWouldOverwrite(const QString& from, const QString& to)
{
    const QDir source(from);
    // Lists files only, hidden and system ones included; stops at the first relative path that
    // already exists in the target, whether that is a file or a folder.
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = source.relativeFilePath(it.next());
        if (QFileInfo::exists(QDir(to).filePath(relative)))
            return true;
    }
    return false;
}

qint64 GetFolderSize(const QString& folder)
{
    qint64 total = 0;
    // Only file sizes are added; a missing folder gives 0.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}
