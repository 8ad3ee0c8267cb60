#pragma once

#include <QString>

#include <optional>

// "Version"/"Installation Version" of an installation file; 1.x is
// rewritten as "2.00". The value read is returned; none when the file is
// there but cannot be read, which is no older installation.
std::optional<double> ReadInstallationVersion(const QString& path);

// For MessageBoxFormat with the path of an installation's file (its
// installation file or a database) that is missing or cannot be read.
inline constexpr const char* kCannotAccessInstallationText =
    "Wardenfold cannot locate %s or there is a problem accessing it.If you have chosen the correct file and it "
    "cannot be accessed,you will need to open your most recent backup file.";
