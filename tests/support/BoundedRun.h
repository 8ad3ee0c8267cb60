#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Runs a built program to its end within boundMs: its exit code, or -1 with
// a failure of the test when it crashed or did not end by itself.
inline int RunBounded(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                      int boundMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const bool ended = process.waitForStarted() && process.waitForFinished(boundMs);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    if (!ended || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "the run did not end by itself: " << process.readAllStandardError().toStdString();
        return -1;
    }
    return process.exitCode();
}
