/*
 * Builds the cardholder reports from rows the test adds and checks the lines they produce. Each
 * test starts from SetUp, which clears the shared recordsets and adds its sets. It then adds
 * cardholders and credentials through the static helpers and calls RequeryAll. Only after that
 * does it call Rebuild or OnColumnClick on the ReportList. Each cardholder gets a first line
 * headed by its label and a second line headed by a single space, and Row, Rows, FindRow and
 * Listed read the model's cells by that rule. Besides the cells, the tests check what a build
 * writes to No Access members and sets, the message boxes it shows, and that it leaves the shared
 * recordsets with no filter and no sort.
 */
#include "app/CColumnWidths.h"
#include "reports/lists/CReportColMgmnt.h"
#include "reports/lists/CardholderReport.h"
#include "reports/lists/ReportColumns.h"
#include "reports/lists/ReportList.h"
#include "platform/Database.h"
#include "tests/reports/ReportFixture.h"

#include <QDate>

namespace {

// Set indexes that SetUp adds, except kMissingSet, which is given to a cardholder but never added
// as a set.
constexpr int kNoAccess = 2;
constexpr int kOfficeStaff = 3;
constexpr int kNightShift = 4;
constexpr int kEmptySet = 5;
constexpr int kOldSet = 6;
constexpr int kMissingSet = 9;

// One cardholder row as Add writes it. Aggregate initialisation fills the fields in declaration
// order, so {"Evans", "Eve", kOfficeStaff, "", "", "", "", "", "", false, past, true, false, true}
// is an expiring, active, undeleted holder with phone entries. An invalid expires stores a null
// expiration date.
struct Person
{
    QString last;
    QString first;
    int set = kOfficeStaff;
    QString street{}, city{}, state{}, zip{}, home{}, work{};
    bool neverExpires = true;
    QDate expires{};
    bool active = true;
    bool deleted = false;
    bool gotPhoneEntries = false;
};

// A telephone directory entry; subsets[0] to subsets[7] become subsets A to H, so {true, false,
// true} marks A and C.
struct Entry
{
    std::int32_t userId;
    QString code;
    std::array<bool, 8> subsets{};
    QString tenant{};
    bool extendedTalkTime = false;
};

// The demo installation with tables of cardholders, sets and credentials of
// the test's own.
class CardholderReportTest : public ReportFixture
{
protected:
    // Clears the cardholder and credential tables, leaving the block tables as the base fixture
    // has them, then adds six sets: Night Shift is suspended and Old Set is marked deleted. The
    // user type labels are emptied, so only FieldAndCredentialLines, which sets its own labels,
    // expects Fields lines.
    void SetUp() override
    {
        ReportFixture::SetUp();
        for (Recordset* set : std::initializer_list<Recordset*>{&g_setUsers, &g_setUserGroups, &g_setPhoneEntries,
                                                                &g_setEntryCodes, &g_setTransmitters, &g_setCards,
                                                                &g_setSingleXmtr, &g_setSingleCard})
            DeleteAllRows(*set);
        AddSet(1, "All Access", false);
        AddSet(kNoAccess, "No Access", false);
        AddSet(kOfficeStaff, "Office Staff", false);
        AddSet(kNightShift, "Night Shift", true);
        AddSet(kEmptySet, "Empty Set", false);
        AddSet(kOldSet, "Old Set", false, true);
        g_setUserGroups.Requery();
        // Gives Office Staff and Night Shift the anti-passback settings that the last column of
        // the expected rows reflects.
        m_doc.CardholderSetAntiPassback(4, kOfficeStaff, 0);
        m_doc.CardholderSetAntiPassback(9, kNightShift, 0);
        m_doc.m_userTypeLabels = {};
    }

    // Appends one set row; the index is narrowed to a byte, so it has to stay within 0 to 255.
    static void AddSet(int index, const char* name, bool suspend, bool deleted = false)
    {
        CSetUserGroups& s = g_setUserGroups;
        s.AddNew();
        s.m_CHSetIndex = static_cast<std::uint8_t>(index);
        s.m_CHSetName = QString::fromLatin1(name);
        s.m_Suspend = suspend;
        s.m_Deleted = deleted;
        s.Update();
    }

    // Writes the person and returns the user id assigned on Update. The bookmark move makes the
    // new row current, because m_UserID is read from the current row.
    static std::int32_t Add(const Person& p)
    {
        CSetUsers& u = g_setUsers;
        u.AddNew();
        u.m_LastName = p.last;
        u.m_FirstName = p.first;
        u.m_CHSetIndex = static_cast<std::uint8_t>(p.set);
        u.m_Street = p.street;
        u.m_City = p.city;
        u.m_State = p.state;
        u.m_Zip = p.zip;
        u.m_HomePhone = p.home;
        u.m_WorkPhone = p.work;
        u.m_NeverExpiers = p.neverExpires;
        u.m_ExpirationDate = p.expires.isValid() ? QDateTime(p.expires, QTime(0, 0)) : QDateTime();
        u.m_Active = p.active;
        u.m_Deleted = p.deleted;
        u.m_GotPhoneEntryNumbers = p.gotPhoneEntries;
        u.Update();
        u.SetBookmark(u.GetLastModifiedBookmark());
        return u.m_UserID;
    }

    // Each pointer in bits addresses one subset field, so the loop copies Entry::subsets onto A to
    // H in order.
    static void AddEntry(const Entry& e)
    {
        CSetPhoneEntries& p = g_setPhoneEntries;
        p.AddNew();
        p.m_UserID = e.userId;
        p.m_UserDirectoryCode = e.code;
        bool* bits[] = {&p.m_SubsetA, &p.m_SubsetB, &p.m_SubsetC, &p.m_SubsetD,
                        &p.m_SubsetE, &p.m_SubsetF, &p.m_SubsetG, &p.m_SubsetH};
        for (std::size_t i = 0; i < e.subsets.size(); ++i)
            *bits[i] = e.subsets[i];
        p.m_TenantName = e.tenant;
        p.m_ExtendedTalkTime = e.extendedTalkTime;
        p.Update();
    }

    // Finds the cardholder by id and overwrites its four credential flags. A failed ASSERT_TRUE
    // returns only from this helper, so the calling test goes on.
    static void SetFlags(std::int32_t userId, bool transmitters, bool cards, bool codes, bool entries)
    {
        ASSERT_TRUE(g_setUsers.FindFirst(QStringLiteral("UserID = %1").arg(userId)));
        g_setUsers.Edit();
        g_setUsers.m_GotTransmitters = transmitters;
        g_setUsers.m_GotCards = cards;
        g_setUsers.m_GotEntryCodes = codes;
        g_setUsers.m_GotPhoneEntryNumbers = entries;
        g_setUsers.Update();
    }

    // Requeries every recordset a build reads, block tables included, so that rows added since the
    // last query are seen; call it after adding rows and before building.
    static void RequeryAll()
    {
        for (Recordset* set : std::initializer_list<Recordset*>{&g_setUsers, &g_setUserGroups, &g_setPhoneEntries,
                                                                &g_setEntryCodes, &g_setTransmitters, &g_setCards,
                                                                &g_setSingleXmtr, &g_setSingleCard,
                                                                &g_setTransmitterBlocks, &g_setCardBlocks})
            set->Requery();
    }

    // The cells of one model row, from column 0 to kReportCells - 1.
    QStringList Row(int row) const
    {
        QStringList cells;
        for (int column = 0; column < kReportCells; ++column)
            cells << list.Model().Cell(row, column);
        return cells;
    }
    // Returns the first row whose column 0 equals label, or -1 if there is none.
    int FindRow(const QString& label) const
    {
        for (int row = 0; row < list.Model().RowCount(); ++row)
            if (list.Model().Cell(row, 0) == label)
                return row;
        return -1;
    }
    // The cardholders' own first lines, in list order.
    QStringList Listed() const
    {
        QStringList names;
        // A second line has a single space in column 0. A first line's label starts with the last
        // name, so section keeps the text before the first space: "Ann  [3]" gives "Ann".
        for (int row = 0; row < list.Model().RowCount(); ++row)
            if (list.Model().Cell(row, 0) != QStringLiteral(" "))
                names << list.Model().Cell(row, 0).section(u' ', 0, 0);
        return names;
    }
    // Every row, first and second lines alike, in model order.
    QList<QStringList> Rows() const
    {
        QList<QStringList> rows;
        for (int row = 0; row < list.Model().RowCount(); ++row)
            rows << Row(row);
        return rows;
    }
    // The first-line label of a cardholder: Label("Adams", "Ann", 5) is "Adams Ann [5]", and an
    // empty first name leaves two spaces.
    static QString Label(const char* last, const char* first, std::int32_t id)
    {
        return QStringLiteral("%1 %2 [%3]").arg(QLatin1String(last), QLatin1String(first), QString::number(id));
    }

    // Declared before list so it is constructed first, since list is built with a reference to it.
    CColumnWidths widths;
    ReportList list{widths};
};

// Keeps each row handed to AppendRow, in arrival order.
struct RecordsetSink : IReportRowSink
{
    void AppendRow(const ReportCells& cells) override { rows.push_back(cells); }
    std::vector<ReportCells> rows;
};

} // namespace

TEST_F(CardholderReportTest, TheTwoLinesOfEachCardholder)
{
    const QDate past(2000, 1, 15);
    const QDate future(2099, 3, 4);
    // Baker does not "never expire" and has no date, Clark has a future date, and Davis belongs to
    // a set index that was never added.
    const auto adams = Add({"Adams", "Ann", kOfficeStaff});
    const auto baker = Add({"Baker", "Bob", kNightShift, "", "Springfield", "", "", "555-1", "", false});
    const auto clark = Add({"Clark", "Cid", kNoAccess, "1 Main St", "Town", "ST", "12345", "", "555-9", false, future});
    const auto davis = Add({"Davis", "Dee", kMissingSet});
    const auto evans = Add({"Evans", "Eve", kOfficeStaff, "", "", "", "", "", "", false, past, true, false, true});
    // Gus is marked deleted, and no lines are expected for him.
    Add({"Gone", "Gus", kOfficeStaff, "", "", "", "", "", "", true, {}, true, true});
    AddEntry({baker, "7"});
    AddEntry({evans, "8", {true, false, true}});
    RequeryAll();
    MessageBoxScript boxes;
    list.Rebuild(kReportKindCardholdersWithoutCredentials);

    // The address cell reads "<no address>" only when street, city, state and zip are all empty,
    // so Baker, with a city alone, gets "" and "Springfield  ". Each phone cell is "(H)" or "(W)"
    // followed by the number. Evans's entry marks A and C, giving "A, C", and Davis's set cells
    // stay empty.
    const QList<QStringList> expected = {
        {Label("Adams", "Ann", adams), "Active", "<no address>", "(H)", "Never Expires", "N/A", "Office Staff [3]",
         "Enabled", "Hard"},
        {" ", "", "  ", "(W)", "", "", "", "", ""},
        {Label("Baker", "Bob", baker), "Expired", "", "(H)555-1", "", "N/A", "Night Shift [4]", "Suspended", "?"},
        {" ", "", "Springfield  ", "(W)", "", "", "", "", ""},
        {Label("Clark", "Cid", clark), "Suspended", "1 Main St", "(H)", "03/04/2099", "N/A", "No Access [2]",
         "Suspended", "None"},
        {" ", "", "Town ST 12345", "(W)555-9", "", "", "", "", ""},
        {Label("Davis", "Dee", davis), "Active", "<no address>", "(H)", "Never Expires", "N/A", "", "", ""},
        {" ", "", "  ", "(W)", "", "", "", "", ""},
        {Label("Evans", "Eve", evans), "Expired", "<no address>", "(H)", "01/15/2000", "A, C", "Office Staff [3]",
         "Enabled", "Hard"},
        {" ", "", "  ", "(W)", "", "", "", "", ""},
    };
    const QList<QStringList> rows = Rows();
    ASSERT_EQ(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i], expected[i]);
    }
    // The single box expected comes with Davis, whose set index 9 has no set row.
    EXPECT_EQ(boxes.Texts(), QStringList({"Error in cardholder set database."}));
    // The build has to leave the users recordset with no filter and no sort.
    EXPECT_TRUE(g_setUsers.m_strFilter.isEmpty() && g_setUsers.m_strSort.isEmpty());
}

TEST_F(CardholderReportTest, TheNoAccessRuleWritesOnlyWhatIsMissing)
{
    const auto clark = Add({"Clark", "Cid", kNoAccess});
    Add({"Adams", "Ann", kOfficeStaff});
    RequeryAll();
    list.Rebuild(kReportKindCardholdersWithoutCredentials);
    // After the build, Clark, a member of No Access, is inactive and the No Access set is
    // suspended.
    ASSERT_TRUE(g_setUsers.FindFirst(QStringLiteral("UserID = %1").arg(clark)));
    EXPECT_FALSE(g_setUsers.m_Active);
    ASSERT_TRUE(g_setUserGroups.FindFirst(QStringLiteral("CHSetIndex = 2")));
    EXPECT_TRUE(g_setUserGroups.m_Suspend);
    EXPECT_EQ(Row(FindRow(Label("Clark", "Cid", clark))).mid(1, 1), QStringList({"Suspended"}));

    // WriteMark is compared before and after a second build. With Clark already inactive and the
    // set already suspended, that build must write nothing.
    const auto users = Database::Open(g_setUsers.GetDefaultDBName());
    const qint64 mark = users->WriteMark();
    list.Rebuild(kReportKindCardholdersWithCredentials);
    EXPECT_EQ(users->WriteMark(), mark) << "a second run writes nothing";
}

TEST_F(CardholderReportTest, AnEmptyNoAccessSetIsLeftAsItIs)
{
    // No Access has no members here, so the build leaves the set unsuspended.
    Add({"Adams", "Ann", kOfficeStaff});
    RequeryAll();
    list.Rebuild(kReportKindCardholdersWithCredentials);
    ASSERT_TRUE(g_setUserGroups.FindFirst(QStringLiteral("CHSetIndex = 2")));
    EXPECT_FALSE(g_setUserGroups.m_Suspend);
}

// Every order lists each cardholder once, the groups in the order given.
TEST_F(CardholderReportTest, EveryOrderListsEachCardholderOnce)
{
    const QDate future(2099, 1, 1);
    const auto ann = Add({"Ann", "", kOfficeStaff, "", "Town", "", "", "", "", true});
    const auto bob = Add({"Bob", "", kNightShift, "2 B St", "Ayr", "AA", "", "", "555-2", false, future});
    const auto cid = Add({"Cid", "", kNoAccess, "", "", "", "", "555-3", "", true, {}, true, false, false});
    Add({"Dee", "", kOfficeStaff, "", "", "", "", "", "", false, future, false, false, true});
    Add({"Gus", "", kOfficeStaff, "", "", "", "", "", "", true, {}, true, true});
    AddEntry({cid, "1", {false, true}});
    AddEntry({bob, "2", {true}});
    AddEntry({bob, "3", {true, true}});
    AddEntry({ann, "4", {false, false, true}});
    RequeryAll();

    // The column clicked and the last names expected, in that order, from the first lines.
    struct Case
    {
        int column;
        QStringList order;
    };
    const Case cases[] = {
        {0, {"Ann", "Bob", "Cid", "Dee"}},
        // The first run made Cid, of "No Access", inactive.
        {1, {"Ann", "Bob", "Cid", "Dee"}},
        {2, {"Bob", "Cid", "Dee", "Ann"}},
        {3, {"Bob", "Cid", "Ann", "Dee"}},
        {4, {"Bob", "Dee", "Ann", "Cid"}},
        {5, {"Bob", "Cid", "Ann", "Dee"}},
        {6, {"Bob", "Cid", "Ann", "Dee"}},
        {7, {"Ann", "Dee", "Cid", "Bob"}},
    };
    MessageBoxScript boxes;
    // Each click rebuilds the list in that column's order. Ann, Bob, Cid and Dee each appear once
    // and deleted Gus never does, and the shared recordsets must have no filter and no sort after
    // every click.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        list.OnColumnClick(kReportKindCardholdersWithoutCredentials, c.column);
        EXPECT_EQ(Listed(), c.order);
        EXPECT_TRUE(g_setUsers.m_strFilter.isEmpty() && g_setUsers.m_strSort.isEmpty());
        EXPECT_TRUE(g_setPhoneEntries.m_strFilter.isEmpty() && g_setUserGroups.m_strSort.isEmpty());
    }
    // None of the eight runs may show a message box.
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(CardholderReportTest, TheSubsetOrderShowsTheFirstEntrysSubsets)
{
    const auto bob = Add({"Bob", "", kOfficeStaff});
    const auto cid = Add({"Cid", "", kOfficeStaff, "", "", "", "", "", "", true, {}, true, false, true});
    // Both are flagged as having phone entries, but only Bob gets any, so Cid's flag has no entry
    // behind it.
    SetFlags(bob, false, false, false, true);
    SetFlags(cid, false, false, false, true);
    AddEntry({bob, "2", {false, true}, "Tenant"});
    AddEntry({bob, "3", {true, true}, "Tenant"});
    RequeryAll();
    list.OnColumnClick(kReportKindCardholdersWithCredentials, 5);
    EXPECT_EQ(Listed(), QStringList({"Bob", "Cid"})) << "an entry mismatch and a flag mismatch are each listed once";
    EXPECT_EQ(Row(0)[5], "A, B");
    // Cid, with no entry, shows "N/A" in the subset column.
    EXPECT_EQ(Row(FindRow(Label("Cid", "", cid))).value(5), "N/A");
    // Column 4 of a directory line holds the tenant name, so counting "Tenant" there counts Bob's
    // directory lines, one per entry.
    int directoryLines = 0;
    for (const QStringList& row : Rows())
        directoryLines += row[4] == "Tenant";
    EXPECT_EQ(directoryLines, 2) << "the credential lines leave the walk where it was";
}

TEST_F(CardholderReportTest, AStatusOrderRunMovesANoAccessMemberToTheInactive)
{
    Add({"Ann", "", kOfficeStaff, "", "", "", "", "", "", true, {}, false});
    Add({"Cid", "", kNoAccess});
    Add({"Dee", "", kOfficeStaff});
    RequeryAll();
    // The first status run orders Cid among the active cardholders and only then makes him
    // inactive. The second run reads the written flag and puts Cid with the inactive ones, after
    // Ann.
    list.OnColumnClick(kReportKindCardholdersWithoutCredentials, 1);
    EXPECT_EQ(Listed(), QStringList({"Cid", "Dee", "Ann"}));
    list.OnColumnClick(kReportKindCardholdersWithoutCredentials, 1);
    EXPECT_EQ(Listed(), QStringList({"Dee", "Ann", "Cid"}));
}

namespace {

// An entry code row; dCode is the number stored beside the text and is given by hand here.
struct Code
{
    QString code;
    double dCode;
    bool hidden = false;
    bool deleted = false;
    bool suspended = false;
};

void AddCode(std::int32_t userId, const Code& c)
{
    CSetEntryCodes& e = g_setEntryCodes;
    e.AddNew();
    e.m_UserID = userId;
    e.m_Code = c.code;
    e.m_dCode = c.dCode;
    e.m_Hidden = c.hidden;
    e.m_Deleted = c.deleted;
    e.m_Suspended = c.suspended;
    e.Update();
}

// A second line that opens the Credential block, or that carries a credential label in column 2.
// The empty label matches continuation lines under a label, such as a further entry code.
bool IsCredentialLine(const QStringList& row)
{
    static const QStringList labels = {"Xmtrs-block:", "Xmtrs-block (fac code):", "Xmtrs-indiv:", "Entry Codes:",
                                       "Telephone Directory:", ""};
    return row[0] == " " && (row[1] == "Credential:" || labels.contains(row[2]));
}

} // namespace

TEST_F(CardholderReportTest, FieldAndCredentialLines)
{
    // The two facility codes set here appear as "(10, 200)" on the transmitter line that falls
    // within block 40000 to 40999.
    std::uint16_t code = 10;
    m_doc.XmtrFacilityCode(code, 0, 0);
    code = 200;
    m_doc.XmtrFacilityCode(code, 1, 0);
    std::uint8_t length = 3;
    m_doc.DirectoryCodeLength(length, 0);
    // Only labelled slots give Fields lines. "Badge" in slot 1 shows m_CustomType2 and "Dept"
    // shows empty, while m_CustomType1, under an empty label, is not shown.
    m_doc.m_userTypeLabels = {"", "Badge", "Dept", ""};
    AddBlock(g_setTransmitterBlocks, {40000, 40999, "T", {1, 0, 2, 0}});
    AddBlock(g_setTransmitterBlocks, {60000, 60999, "Plain"});

    const auto ann = Add({"Ann", "", kOfficeStaff});
    const auto bob = Add({"Bob", "", kOfficeStaff});
    // Ann is flagged for transmitters, codes and entries but not cards, and no card line is
    // expected; Bob is flagged for codes only.
    SetFlags(ann, true, false, true, true);
    SetFlags(bob, false, false, true, false);
    ASSERT_TRUE(g_setUsers.FindFirst(QStringLiteral("UserID = %1").arg(ann)));
    g_setUsers.Edit();
    g_setUsers.m_CustomType2 = "B-7";
    g_setUsers.m_CustomType1 = "unlabelled";
    g_setUsers.Update();
    const auto addTransmitter = [&](double number, bool suspended) {
        g_setTransmitters.AddNew();
        g_setTransmitters.m_UserID = ann;
        g_setTransmitters.m_XmtrID = number;
        g_setTransmitters.m_Suspended = suspended;
        g_setTransmitters.Update();
    };
    // 40271 falls in the first block and gets the facility codes. 60001 is in the plain block and
    // 50000 in no block, and both come out as plain block lines.
    addTransmitter(40271, true);
    addTransmitter(50000, false);
    addTransmitter(60001, false);
    g_setSingleXmtr.AddNew();
    g_setSingleXmtr.m_UserIDSingle = ann;
    g_setSingleXmtr.m_XmtrIDSingle = 777;
    g_setSingleXmtr.Update();
    g_setCards.AddNew();
    g_setCards.m_UserID = ann;
    g_setCards.m_CardID = 123;
    g_setCards.Update();
    // Expected from these: hidden 4321 shows as "####", 123456789 is cut to eight digits,
    // suspended 55 is marked Suspended, and 1111, hidden and deleted, is left out, as is Bob's
    // 9999. The lines follow the dCode values 2, 3, 4.
    AddCode(ann, {"55", 4, false, false, true});
    AddCode(ann, {"123456789", 3});
    AddCode(ann, {"4321", 2, true});
    AddCode(ann, {"1111", 1, true, true});
    AddCode(bob, {"9999", 1, true, true});
    AddCode(bob, {"77", 2});
    AddEntry({ann, "12", {}, "Tenant A", true});
    AddEntry({ann, "12345", {}, "Tenant B"});
    RequeryAll();
    list.Rebuild(kReportKindCardholdersWithCredentials);

    const QList<QStringList> expected = {
        {" ", "Fields:", "Badge:", "B-7"},
        {" ", "", "Dept:", ""},
        {" ", "Credential:", "Xmtrs-block (fac code):", "40271  (10, 200)", "Suspended"},
        {" ", "", "Xmtrs-block:", "50000"},
        {" ", "", "Xmtrs-block:", "60001"},
        {" ", "", "Xmtrs-indiv:", "777"},
        {" ", "", "Entry Codes:", "####"},
        {" ", "", "", "12345678"},
        {" ", "", "", "55", "Suspended"},
        {" ", "", "Telephone Directory:", "0012", "Tenant A", "Ext Talk Time"},
        {" ", "", "", "12345", "Tenant B"},
        {Label("Bob", "", bob)},
        {" "},
        {" ", "Fields:", "Badge:", ""},
        {" ", "", "Dept:", ""},
        {" ", "Credential:", "Entry Codes:", "77"},
    };
    const QList<QStringList> rows = Rows();
    // The first two rows are Ann's own two lines, so the comparison starts at rows[2] and covers
    // only as many cells as each expected row gives.
    ASSERT_EQ(rows.size(), expected.size() + 2);
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const QStringList& want = expected[i];
        EXPECT_EQ(rows[i + 2].mid(0, want.size()), want);
    }

    // The build leaves the code recordset unfiltered and unsorted. A requery then shows that the
    // cut code was stored and its dCode set to match.
    EXPECT_TRUE(g_setEntryCodes.m_strFilter.isEmpty() && g_setEntryCodes.m_strSort.isEmpty());
    g_setEntryCodes.Requery();
    ASSERT_TRUE(g_setEntryCodes.FindFirst("Code = \"12345678\""));
    EXPECT_EQ(g_setEntryCodes.m_dCode, 12345678.0) << "the cut code's number follows it";

    // Building without credentials must give the same rows minus the lines IsCredentialLine picks
    // out.
    const QList<QStringList> withCredentials = rows;
    list.Rebuild(kReportKindCardholdersWithoutCredentials);
    QList<QStringList> withoutCredentials;
    for (const QStringList& row : withCredentials)
        if (!IsCredentialLine(row))
            withoutCredentials << row;
    EXPECT_EQ(Rows(), withoutCredentials);
}

TEST_F(CardholderReportTest, ADatabaseErrorMidWalkEndsTheBuildAndKeepsTheRows)
{
    const auto adams = Add({"Adams", "Ann", kOfficeStaff});
    Add({"Clark", "Cid", kNoAccess});
    Add({"Evans", "Eve", kOfficeStaff});
    RequeryAll();
    // This trigger makes every update of the Users table fail.
    Database::Open(g_setUsers.GetDefaultDBName())
        ->Execute("CREATE TRIGGER refuse BEFORE UPDATE ON Users BEGIN SELECT RAISE(ABORT, 'the disk is full'); END");
    MessageBoxScript boxes;
    // Adams needs no write, so his lines are built. Clark, of No Access, needs one, and that
    // failing write ends the build with a single exclamation box while Adams's lines stay.
    list.Rebuild(kReportKindCardholdersWithCredentials);
    EXPECT_EQ(Listed(), QStringList({"Adams"}));
    EXPECT_EQ(Row(0)[0], Label("Adams", "Ann", adams));
    ASSERT_EQ(boxes.Shown().size(), 1) << "the build ends at the error";
    EXPECT_EQ(boxes.Shown()[0].icon, MbIcon::Exclamation);
    EXPECT_FALSE(boxes.Shown()[0].text.isEmpty());
}
