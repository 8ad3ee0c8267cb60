#include "app/CSingleInstance.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

// A running copy of the program folder (WARDIX_HOME) in a step that holds
// its event loop, at work, for the given time, as a backup's check of a large
// event log does; once its loop turns it answers a close request as a
// scheduled run does and ends.
//
//   busy_copy_child <busy ms>
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    CSingleInstance copy(ProgramFolder());
    if (argc != 2 || !copy.TryAcquire())
        return 2;
    copy.Listen(
        [] {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return CSingleInstance::Answer::Closing;
        },
        {}, {});
    std::puts("listening");
    std::fflush(stdout);
    const qint64 busyMs = QByteArray(argv[1]).toLongLong();
    QElapsedTimer busy;
    busy.start();
    volatile quint64 work = 0;
    while (busy.elapsed() < busyMs)
        work = work + 1;
    return QCoreApplication::exec();
}
