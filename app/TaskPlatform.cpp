#include "app/TaskPlatform.h"

#include "app/CommandLine.h"

#include <QGuiApplication>

bool NeedsScreenlessPlatform(const QStringList& parameters, const QProcessEnvironment& environment)
{
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!environment.value(QLatin1String(name)).isEmpty())
            return false;
    }
    // A bad parameter from cron must still reach its usage text and exit 1.
    const CommandLineRequest request = ParseCommandLine(parameters);
    return request.mode != TaskMode::None || request.showUsage;
}

namespace {
bool tookScreenless = false;
}

void ChooseTaskPlatform(int argc, char** argv)
{
    QStringList parameters;
    for (int i = 1; i < argc; ++i)
        parameters.append(QString::fromLocal8Bit(argv[i]));
    tookScreenless = NeedsScreenlessPlatform(parameters, QProcessEnvironment::systemEnvironment());
    if (tookScreenless)
        qputenv("QT_QPA_PLATFORM", kScreenlessPlatform);
}

bool StartedWithoutDisplay()
{
    return tookScreenless;
}

bool IsScreenlessPlatform()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String(kScreenlessPlatform) || platform == QLatin1String("minimal");
}
