#pragma once

#include <QString>

// The absolute path with every link of its part that exists resolved, so a
// link cannot carry it out of a folder it seems to lie in. The part that does
// not exist (yet) is kept as written.
QString ResolvedPath(const QString& path);

// Whether the two paths name one file or folder, however they reach it
// (links, "." and "..", a trailing separator), also one not there (yet).
// An empty path names nothing.
bool IsSamePath(const QString& a, const QString& b);
