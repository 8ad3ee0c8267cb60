/*
 * Tests how the networks owed a time setting are kept in an installation file: read back, added
 * and settled one by one, and left alone when the file cannot be read.
 */
#include "app/PendingTimeSetting.h"

#include "link/CNetCommandQueue.h"
#include "platform/Archive.h"
#include "platform/DurableFiles.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UnreadableFile.h"

#include <gtest/gtest.h>

// An installation file that is there but cannot be read owes no less: the
// networks it lists are neither forgotten nor written over with fewer.
TEST(PendingTimeSetting, AFileThatCannotBeReadOwesNoLessAndIsLeftAsItWas)
{
    for (const Unreadable kind : kUnreadableKinds) {
        SCOPED_TRACE(Describe(kind));
        TestEnvironment env;
        const QString file = env.Path("Site.wfi");
        ASSERT_TRUE(MakeUnreadable(file, kind));

        // nullopt, unlike the empty vector a readable file with no owed networks gives in the next
        // test, tells a failed read apart from owing nothing.
        EXPECT_EQ(PendingTimeSetting::OwedNetworks(file), std::nullopt);
        EXPECT_FALSE(PendingTimeSetting::Owe(file, {1}));
        EXPECT_FALSE(PendingTimeSetting::Settle(file, 2));
        CNetCommandQueue queue;
        PendingTimeSetting pending([](int) {});
        EXPECT_FALSE(pending.QueueOwed(queue, file));

        ASSERT_TRUE(RemoveUnreadable(file));
        // Once made readable again and removed, the path holds nothing, so none of the calls above
        // wrote a file there.
        EXPECT_FALSE(QFileInfo::exists(file)) << "nothing was written in its place";
    }
}

TEST(PendingTimeSetting, OwedNetworksAreAddedAndSettledOneByOne)
{
    TestEnvironment env;
    const QString file = env.Path("Site.wfi");
    ASSERT_TRUE(WriteWholeFile(file, "[Installation Settings]\r\nInstallation Name=Site\r\n"));
    EXPECT_EQ(PendingTimeSetting::OwedNetworks(file), std::vector<int>{});
    // Owing {2, 1} and then {2} again reads back as {1, 2}: each network is kept once and the list
    // comes back in ascending order.
    ASSERT_TRUE(PendingTimeSetting::Owe(file, {2, 1}));
    ASSERT_TRUE(PendingTimeSetting::Owe(file, {2}));
    EXPECT_EQ(PendingTimeSetting::OwedNetworks(file), (std::vector<int>{1, 2}));
    ASSERT_TRUE(PendingTimeSetting::Settle(file, 1));
    EXPECT_EQ(PendingTimeSetting::OwedNetworks(file), std::vector<int>{2});
    EXPECT_TRUE(ReadWholeFile(file).value_or("").contains("Installation Name=Site")) << "the other keys stay";
}
