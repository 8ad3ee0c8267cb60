/*
 * Picks Qt's platform list for scheduled runs before the application starts, and remembers whether
 * it did. ChooseTaskPlatform turns argv into parameters, asks TaskPlatforms, and sets
 * QT_QPA_PLATFORM only when the answer is non-empty. StartedWithoutDisplay later combines that
 * choice with the platform Qt actually loaded.
 */
#include "app/TaskPlatform.h"

#include "app/CommandLine.h"

#include <QGuiApplication>

QByteArray TaskPlatforms(const QStringList& parameters, const QProcessEnvironment& environment)
{
    // A platform already named in the environment is left to Qt.
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        return {};
    // A bad parameter from cron must still reach its usage text and exit 1.
    const CommandLineRequest request = ParseCommandLine(parameters);
    if (request.mode == TaskMode::None && !request.showUsage)
        return {};
    // In the order Qt itself would try them.
    QByteArray platforms;
    if (!environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        platforms += "wayland;";
    if (!environment.value(QStringLiteral("DISPLAY")).isEmpty())
        platforms += "xcb;";
    // With both display variables set the list is "wayland;xcb;offscreen"; with neither it is just
    // "offscreen".
    return platforms + kScreenlessPlatform;
}

namespace {
bool choseTaskPlatform = false;
}

void ChooseTaskPlatform(int argc, char** argv)
{
    QStringList parameters;
    for (int i = 1; i < argc; ++i)
        parameters.append(QString::fromLocal8Bit(argv[i]));
    const QByteArray platforms = TaskPlatforms(parameters, QProcessEnvironment::systemEnvironment());
    choseTaskPlatform = !platforms.isEmpty();
    if (choseTaskPlatform)
        qputenv("QT_QPA_PLATFORM", platforms);
}

bool StartedWithoutDisplay()
{
    return choseTaskPlatform && IsScreenlessPlatform();
}

bool IsScreenlessPlatform()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String(kScreenlessPlatform) || platform == QLatin1String("minimal");
}
