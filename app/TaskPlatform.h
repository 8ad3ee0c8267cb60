#pragma once

#include <QProcessEnvironment>
#include <QStringList>

// The platform a scheduled run takes when it has no display: it needs none,
// and its window is shown to nobody.
inline constexpr char kScreenlessPlatform[] = "offscreen";

// Whether a run with these parameters (after the program's name) must take the
// screenless platform: a scheduled run, or a bad parameter, started with no
// display and no platform named, as cron starts it. Any other start is left to
// Qt's own choice.
bool NeedsScreenlessPlatform(const QStringList& parameters, const QProcessEnvironment& environment);

// Names the screenless platform for Qt when the run needs it; called before
// the application object is made, which is when Qt picks its platform.
void ChooseTaskPlatform(int argc, char** argv);

// Whether this run took the screenless platform for want of a display, so
// that nobody can answer a box.
bool StartedWithoutDisplay();

// Whether the running application's windows land on no screen anyone sees.
bool IsScreenlessPlatform();
