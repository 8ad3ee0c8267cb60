/*
 * Builds a temporary tree holding a folder, one file, a link to that folder, a link to that link,
 * a link to a folder not yet made, and two links that point at each other. It then checks
 * IsSamePath on pairs of paths into that tree, each pair with its expected answer.
 */
#include "platform/DurableFiles.h"
#include "platform/SamePath.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Two paths to one file are told the same however they reach it, also when
// the file is not there yet; paths to two files never are.
TEST(SamePath, PathsThroughLinksAndStepsNameOneFile)
{
    TestEnvironment env;
    const QString site = env.Path(QStringLiteral("sites/Nordhafen"));
    ASSERT_TRUE(QDir().mkpath(site));
    ASSERT_TRUE(WriteWholeFile(site + QStringLiteral("/Nordhafen.wfi"), "[Version]\r\n"));
    ASSERT_TRUE(QFile::link(site, env.Path(QStringLiteral("linked"))));
    // This link points at the first link rather than the folder, so reaching the file takes two
    // link steps.
    ASSERT_TRUE(QFile::link(env.Path(QStringLiteral("linked")), env.Path(QStringLiteral("linked twice"))));
    // sites/Later is never created, so the case below this link must compare paths whose folder
    // does not exist.
    ASSERT_TRUE(QFile::link(env.Path(QStringLiteral("sites/Later")), env.Path(QStringLiteral("to be made"))));
    // Made before its target exists; once the next line runs, the two links form a loop that leads
    // to no file, and its case expects false.
    ASSERT_TRUE(QFile::link(env.Path(QStringLiteral("loop b")), env.Path(QStringLiteral("loop a"))));
    ASSERT_TRUE(QFile::link(env.Path(QStringLiteral("loop a")), env.Path(QStringLiteral("loop b"))));
    const QString file = site + QStringLiteral("/Nordhafen.wfi");
    const struct
    {
        const char* what;
        QString a;
        QString b;
        bool same;
    } cases[] = {
        {"one path", file, file, true},
        {"through a linked folder", file, env.Path(QStringLiteral("linked/Nordhafen.wfi")), true},
        {"through a link to a link", file, env.Path(QStringLiteral("linked twice/Nordhafen.wfi")), true},
        {"with steps", file, env.Path(QStringLiteral("sites/./Other/../Nordhafen/Nordhafen.wfi")), true},
        {"folder with a trailing separator", site, env.Path(QStringLiteral("linked/")), true},
        {"missing file through a link", site + QStringLiteral("/Gone.wfi"), env.Path(QStringLiteral("linked/Gone.wfi")),
         true},
        {"below a link to a folder not made yet", env.Path(QStringLiteral("sites/Later/Later.wfi")),
         env.Path(QStringLiteral("to be made/Later.wfi")), true},
        {"another file of the folder", file, env.Path(QStringLiteral("linked/Other.wfi")), false},
        {"a folder of the same name elsewhere", file, env.Path(QStringLiteral("Nordhafen/Nordhafen.wfi")), false},
        {"a loop of links", env.Path(QStringLiteral("loop a/x.wfi")), file, false},
        {"an empty path", QString(), QString(), false},
    };
    for (const auto& c : cases) {
        // Names the failing case in gtest output.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsSamePath(c.a, c.b), c.same);
        // Swapped arguments must give the same answer.
        EXPECT_EQ(IsSamePath(c.b, c.a), c.same);
    }
}
