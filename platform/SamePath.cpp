#include "platform/SamePath.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Links to links are followed this deep, so a loop of links ends.
constexpr int kMaxLinks = 8;

QString Resolved(const QString& path, int linksLeft)
{
    QString existing = QDir::cleanPath(path);
    QString rest;
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()
           && existing != QFileInfo(existing).path()) {
        rest = QLatin1Char('/') + QFileInfo(existing).fileName() + rest;
        existing = QFileInfo(existing).path();
    }
    const QFileInfo info(existing);
    const QString canonical = info.canonicalFilePath();
    // A link to nothing yet leads where its target will be.
    if (canonical.isEmpty() && info.isSymLink() && linksLeft > 0)
        return Resolved(info.symLinkTarget() + rest, linksLeft - 1);
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}

} // namespace

QString ResolvedPath(const QString& path)
{
    return Resolved(QFileInfo(path).absoluteFilePath(), kMaxLinks);
}

bool IsSamePath(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && (a == b || ResolvedPath(a) == ResolvedPath(b));
}
