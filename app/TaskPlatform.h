#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

// The platform a scheduled run takes when it has no display: it needs none,
// and its window is shown to nobody.
inline constexpr char kScreenlessPlatform[] = "offscreen";

// The platforms, in Qt's list form, that a run with these parameters (after
// the program's name) must name for Qt, or empty to leave Qt its own choice.
// A scheduled run, or a bad parameter, started with no platform named, as
// cron starts it: with no display, the screenless platform; with a display
// named, that display's platform first and the screenless one when nothing
// answers there, as on a night nobody is logged in.
QByteArray TaskPlatforms(const QStringList& parameters, const QProcessEnvironment& environment);

// Names the run's platforms for Qt; called before the application object is
// made, which is when Qt picks its platform.
void ChooseTaskPlatform(int argc, char** argv);

// Whether this run named its platforms and landed on the screenless one, so
// that nobody can answer a box.
bool StartedWithoutDisplay();

// Whether the running application's windows land on no screen anyone sees.
bool IsScreenlessPlatform();
