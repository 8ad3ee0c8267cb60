#pragma once

#include <QString>

// The device of COM port n: the profile's "Ports" key "COM<n>", by default
// the n-th serial device; empty while the profile cannot be read, so that
// the link's traffic never goes to a port nobody chose.
QString ComPortPath(int port);
