/*
 * Maps COM port n to its device from the profile; port 3 falls back to /dev/ttyS2.
 */
#include "link/ComPortPath.h"

#include "platform/Profile.h"

QString ComPortPath(int port)
{
    const QString fallback = QStringLiteral("/dev/ttyS%1").arg(port - 1);
    return Profile::ReadString(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(port), fallback).value_or(QString());
}
