/*
 * Checks the event-log filter pages. Each page builds its list entries from the open
 * installation's records. On UpdateData it turns the checked entries into a criteria string in
 * m_strFilter. On OnClose it writes the selection back to where the next page of its kind reads
 * it. Event types keep their selection as a bit mask in the shared column settings, doors as bits
 * of each controller's m_LastEventLog, cardholders as bit 0 of each user's m_LastEventLog, and
 * dates as two MM/dd/yyyy strings plus a flag.
 */
#include "app/CColumnWidths.h"
#include "app/CWFDoc.h"
#include "database/GlobalRecordsets.h"
#include "reports/eventlog/CEventCardholdersTab.h"
#include "reports/eventlog/CEventDatesTab.h"
#include "reports/eventlog/CEventDoorsTab.h"
#include "reports/eventlog/CEventOperatorsTab.h"
#include "reports/eventlog/CEventTypesTab.h"
#include "tests/app/DocumentFixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

// The demo installation open, a controller at address 2/3 on network B with
// door selections 0, 2 and 3 and other bits set, one at an unknown network,
// a deleted cardholder and one with a first name only.
class EventFilterPages : public DocumentFixture
{
protected:
    // Bits 0, 2 and 3 (the low nibble 0xD) stand for the selected doors A, C and D, and bit 1 is
    // clear. The high nibble 0xF is left alone by the doors page, as 0xF2 and later 0xF0 show.
    static constexpr std::uint8_t kStoredDoors = 0xFD;

    void SetUp() override
    {
        DocumentFixture::SetUp();
        QString error;
        const QString demo = InstallationTemplate::EnsureDemoInstallation(m_env.Path("home/Installations"), &error);
        ASSERT_FALSE(demo.isEmpty()) << error.toStdString();
        ASSERT_TRUE(m_doc.OnOpenDocument(demo));
        // Positions g_setVLNetworks on the network whose Net is 2, so its m_NodeID links the first
        // controller to it. The second controller's 9999 matches no network and yields no door
        // entries.
        ASSERT_TRUE(g_setVLNetworks.FindFirst("Net = 2"));
        AddController(2, 3, g_setVLNetworks.m_NodeID, kStoredDoors);
        AddController(4, 4, 9999, 0x0F);
        // One deleted cardholder, which the cardholders page must leave out, and one with no last
        // name, which is listed by first name alone.
        AddCardholder("Zed", "Deleted", true);
        AddCardholder("Mona", "", false);
    }
    void TearDown() override { m_doc.OnCloseDocument(); }

    static void AddController(int net, int node, std::int32_t networkId, std::uint8_t lastEventLog)
    {
        g_setVestrels.AddNew();
        g_setVestrels.m_NetAddress = static_cast<std::uint8_t>(net);
        g_setVestrels.m_NodeAddress = static_cast<std::uint8_t>(node);
        g_setVestrels.m_NodeID = networkId;
        g_setVestrels.m_VestrelName = "Annex";
        g_setVestrels.m_RelayBName = "Back Door";
        g_setVestrels.m_LastEventLog = lastEventLog;
        g_setVestrels.Update();
    }
    static void AddCardholder(const QString& first, const QString& last, bool deleted)
    {
        g_setUsers.AddNew();
        g_setUsers.m_FirstName = first;
        g_setUsers.m_LastName = last;
        g_setUsers.m_Deleted = deleted;
        g_setUsers.Update();
    }
    static std::uint8_t ControllerBits(int net, int node)
    {
        // Reads back the door bits the doors page stored in a controller's record, found by its
        // network and node addresses.
        EXPECT_TRUE(g_setVestrels.FindFirst(QStringLiteral("NetAddress = %1 AND NodeAddress = %2").arg(net).arg(node)));
        return g_setVestrels.m_LastEventLog;
    }

    static QStringList Texts(const CEventListTab& page)
    {
        QStringList texts;
        for (const FilterEntry& entry : page.Entries())
            texts << entry.text;
        return texts;
    }
    // Ticks the one list row whose text matches exactly; the test fails if none or several rows
    // match.
    static void Check(CEventListTab& page, const QString& text, bool checked = true)
    {
        const QList<QListWidgetItem*> items = page.List()->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        items.first()->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    // Like Texts, this reads the entries in list order, so comparing with a list also checks their
    // order.
    static QStringList Checked(const CEventListTab& page)
    {
        QStringList texts;
        for (const FilterEntry& entry : page.Entries()) {
            if (entry.checked)
                texts << entry.text;
        }
        return texts;
    }

    CWFDoc m_doc;
    CColumnWidths m_settings;
    MessageBoxScript m_boxes;
};

TEST_F(EventFilterPages, TypesStandAlphabeticallyAndTheMaskCountsListPositions)
{
    {
        CEventTypesTab page(m_settings);
        const QStringList texts = Texts(page);
        // Thirteen types, sorted case-insensitively, so a type's list position differs from its
        // Type code.
        ASSERT_EQ(texts.size(), 13);
        EXPECT_EQ(texts.first(), "Access granted");
        EXPECT_EQ(texts.last(), "Wardenfold logs");
        QStringList sorted = texts;
        sorted.sort(Qt::CaseInsensitive);
        EXPECT_EQ(texts, sorted);
        page.UpdateData();
        EXPECT_EQ(page.m_strFilter, "");

        // The filter names the two types' codes, 4 and 14, while the mask sets bits 0 and 10 for
        // their list positions: 1 | 1 << 10 = 1025.
        Check(page, "Unknown transmitter");
        Check(page, "Access granted");
        page.UpdateData();
        EXPECT_EQ(page.m_strFilter, "Type = 4 OR Type = 14");
        page.OnClose();
        EXPECT_EQ(m_settings.m_selectedEvents, 1 | 1 << 10);
    }
    // Each stored mask checks exactly the rows at its set bit positions, and closing unchanged
    // writes the same mask back. Bit 12 is the last of the thirteen rows, and 0 checks none.
    const struct
    {
        int mask;
        QStringList checked;
    } cases[] = {{1, {"Access granted"}}, {1 << 12, {"Wardenfold logs"}}, {0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        m_settings.m_selectedEvents = c.mask;
        CEventTypesTab page(m_settings);
        EXPECT_EQ(Checked(page), c.checked);
        page.OnClose();
        EXPECT_EQ(m_settings.m_selectedEvents, c.mask);
    }
}

TEST_F(EventFilterPages, DoorsAreKeyedByNetworkNodeAndDoorAndStoredInTheirControllerBits)
{
    CEventDoorsTab page;
    std::vector<int> keys;
    for (const FilterEntry& entry : page.Entries()) {
        // Entries of network B, node 3 begin "[B3" and then the door letter. Their values run from
        // 0x123 to 0x423: the door number 1 to 4 above the byte 0x23, which is network 2 and node
        // 3 packed as 2 * 16 + 3 = 35.
        if (entry.text.startsWith("[B3"))
            keys.push_back(entry.value);
    }
    EXPECT_EQ(keys, (std::vector<int>{0x123, 0x223, 0x323, 0x423}));
    // Three demo controllers and the one on network B; none for the unknown network.
    EXPECT_EQ(page.Entries().size(), 16u);
    // Unnamed doors show nothing after the bracket; the checked ones mirror bits 0, 2 and 3 of
    // 0xFD.
    EXPECT_EQ(Checked(page), (QStringList{"[B3A] ", "[B3C] ", "[B3D] "}));

    // With only door B checked, the filter names node 35 with door values 2 and 18. Closing
    // rewrites only the low four bits: 0xFD becomes 0xF2, while the controller on the unknown
    // network keeps 0x0F and no message box appears.
    page.OnUncheckAll();
    Check(page, "[B3B] Back Door");
    page.UpdateData();
    EXPECT_EQ(page.m_strFilter, "(NetNode = 35 AND ([Door] = 2 OR [Door] = 18))");
    page.OnClose();
    EXPECT_EQ(ControllerBits(2, 3), 0xF2);
    EXPECT_EQ(ControllerBits(4, 4), 0x0F);
    EXPECT_TRUE(m_boxes.Texts().isEmpty());

    // A fresh page reads the stored bits back, so the selection outlives the page.
    CEventDoorsTab again;
    EXPECT_EQ(Checked(again), QStringList{"[B3B] Back Door"});
}

TEST_F(EventFilterPages, CardholdersListTheLivingByDisplayName)
{
    CEventCardholdersTab page;
    // Only cardholders who are not deleted are listed, each as "Last, First" or as the first name
    // alone, sorted by that text.
    EXPECT_EQ(Texts(page), (QStringList{"Lindqvist, Chloe", "Mona", "Okafor, Ben", "Patel, Dev", "Ramirez, Ada"}));
    Check(page, "Okafor, Ben");
    Check(page, "Mona");
    page.UpdateData();
    // The expected filter lists user IDs in list order, Mona before Ben, so both IDs are looked up
    // by first name.
    ASSERT_TRUE(g_setUsers.FindFirst("FirstName = 'Mona'"));
    const std::int32_t mona = g_setUsers.m_UserID;
    ASSERT_TRUE(g_setUsers.FindFirst("FirstName = 'Ben'"));
    EXPECT_EQ(page.m_strFilter, QStringLiteral("(UserID = %1) OR (UserID = %2)").arg(mona).arg(g_setUsers.m_UserID));
    page.OnClose();
    // g_setUsers is still on Ben's record from the last find, and the check reads bit 0 there.
    EXPECT_EQ(g_setUsers.m_LastEventLog & 1, 1);

    CEventCardholdersTab again;
    EXPECT_EQ(Checked(again), (QStringList{"Mona", "Okafor, Ben"}));
}

TEST_F(EventFilterPages, UncheckAllThenCloseClearsEveryStoredSelection)
{
    // All thirteen type bits are set (0x1FFF) and every cardholder is checked and stored first, so
    // the clearing can be seen on each page.
    m_settings.m_selectedEvents = 0x1FFF;
    {
        CEventTypesTab types(m_settings);
        CEventCardholdersTab cardholders;
        for (int i = 0; i < cardholders.List()->count(); ++i)
            cardholders.List()->item(i)->setCheckState(Qt::Checked);
        cardholders.OnClose();
    }
    CEventTypesTab types(m_settings);
    CEventDoorsTab doors;
    CEventCardholdersTab cardholders;
    EXPECT_EQ(Checked(types).size(), 13);
    EXPECT_EQ(Checked(cardholders).size(), 5);
    // On each page, unchecking all gives an empty filter, and closing stores the empty selection.
    // The type mask becomes 0, the controller keeps only its high nibble 0xF0, and no cardholder
    // who is not deleted keeps bit 0.
    for (CEventListTab* page : std::initializer_list<CEventListTab*>{&types, &doors, &cardholders}) {
        page->OnUncheckAll();
        page->UpdateData();
        EXPECT_EQ(page->m_strFilter, "");
        page->OnClose();
    }
    EXPECT_EQ(m_settings.m_selectedEvents, 0);
    EXPECT_EQ(ControllerBits(2, 3), 0xF0);
    for (g_setUsers.MoveFirst(); !g_setUsers.IsEOF(); g_setUsers.MoveNext()) {
        if (!g_setUsers.m_Deleted) {
            EXPECT_EQ(g_setUsers.m_LastEventLog & 1, 0) << g_setUsers.m_FirstName.toStdString();
        }
    }
}

TEST_F(EventFilterPages, OperatorsWriteTheirCodesInOrderAndKeepNothing)
{
    CEventOperatorsTab page;
    // Box 3 and box 4 give the codes -4 and -5, written in box order whatever order they were
    // checked in. The page takes no settings, so nothing is stored.
    page.Box(4)->setChecked(true);
    page.Box(3)->setChecked(true);
    page.UpdateData();
    EXPECT_EQ(page.m_strFilter, "(UserID = -4) OR (UserID = -5)");
    EXPECT_EQ(page.Box(0)->text(), "Panel operators");
    page.OnUncheckAll();
    page.UpdateData();
    EXPECT_EQ(page.m_strFilter, "");
}

TEST_F(EventFilterPages, DatesRoundTripUnderAnotherLocale)
{
    // Under a German default locale, the stored dates and the filter still use MM/dd/yyyy; the
    // previous locale is set back at the end.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        CEventDatesTab page(m_settings);
        // By default all dates are checked, the date edits are disabled, the from date sits at its
        // starting value and the filter is empty.
        EXPECT_TRUE(page.AllDates()->isChecked());
        EXPECT_FALSE(page.FromDate()->isEnabled());
        EXPECT_EQ(page.FromDate()->date(), QDate(2004, 1, 1));
        page.UpdateData();
        EXPECT_EQ(page.m_strFilter, "");

        // Clicking All dates unchecks it and enables both edits. OnClose alone fills m_strFilter,
        // with a range that runs to 23:59:59 of the last day.
        page.AllDates()->click();
        EXPECT_TRUE(page.FromDate()->isEnabled());
        EXPECT_TRUE(page.ToDate()->isEnabled());
        page.FromDate()->setDate(QDate(2004, 2, 1));
        page.ToDate()->setDate(QDate(2004, 2, 29));
        page.OnClose();
        EXPECT_EQ(page.m_strFilter, "[Time] BETWEEN #02/01/2004 00:00:00# AND #02/29/2004 23:59:59#");
    }
    // The settings keep the unchecked flag as 0 and both dates as text, which a new page turns
    // back into the same edit values.
    EXPECT_EQ(m_settings.m_allDatesChecked, 0);
    EXPECT_EQ(m_settings.m_eventStartSearchDate, "02/01/2004");
    EXPECT_EQ(m_settings.m_eventStopSearchDate, "02/29/2004");

    CEventDatesTab page(m_settings);
    EXPECT_FALSE(page.AllDates()->isChecked());
    EXPECT_EQ(page.FromDate()->date(), QDate(2004, 2, 1));
    EXPECT_EQ(page.ToDate()->date(), QDate(2004, 2, 29));
    QLocale::setDefault(previous);
}

} // namespace
