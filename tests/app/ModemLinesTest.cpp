#include "app/CModemLinesDlg.h"
#include "app/CTabWFModemProberties.h"
#include "database/ITelephonyLines.h"
#include "link/CModem.h"
#include "link/DialingLocation.h"
#include "link/ModemLines.h"
#include "link/ModemTelephonyLines.h"
#include "platform/Profile.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UnreadableFile.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

const QString kLines = QStringLiteral("Modem Lines");

// Lines 0 and 2 are configured; 1 is a gap.
class ModemLinesSetup : public testing::Test
{
protected:
    void SetUp() override
    {
        // Every key goes first, so no line saved by an earlier test adds a row; the counts below
        // expect exactly two.
        for (const QString& key : Profile::Keys(kLines))
            Profile::RemoveKey(kLines, key);
        ModemLines::Save({{0, QStringLiteral("/dev/ttyUSB0"), QStringLiteral("Desk modem")},
                          {2, QStringLiteral("/dev/ttyACM0"), QStringLiteral("Spare")}});
        SetTelephonyLines(&lines);
    }
    void TearDown() override { SetTelephonyLines(nullptr); }

    CModem modem;
    int dialogs = 0;
    // Declared after modem, so modem is already built when the lines object takes it.
    ModemTelephonyLines lines {modem, [this](QWidget*) { ++dialogs; }};
};

} // namespace

TEST_F(ModemLinesSetup, DialingPageListsTheConfiguredLinesByIdentifier)
{
    CTabWFModemProberties page;
    // 2 is a line identifier, not a list index: the spare sits at index 1, and the current text
    // checked below shows the page selects by identifier.
    page.m_nLineDevice = 2;
    page.show();
    ASSERT_EQ(page.LineList()->count(), 2);
    EXPECT_EQ(page.LineList()->itemText(0), QStringLiteral("Desk modem"));
    EXPECT_EQ(page.LineList()->itemData(1).toInt(), 2);
    EXPECT_EQ(page.LineList()->currentText(), QStringLiteral("Spare"));

    page.LineList()->setCurrentIndex(0);
    // Choosing index 0 writes that row's identifier, 0, to the modem.
    EXPECT_EQ(modem.LineDevice(), 0);
    page.OnDialingProperties();
    EXPECT_EQ(dialogs, 1);
}

TEST_F(ModemLinesSetup, LinesDialogKeepsIdentifiersAndStoresTheLocation)
{
    CModemLinesDlg dialog;
    ASSERT_EQ(dialog.Lines()->rowCount(), 2);
    EXPECT_EQ(dialog.Lines()->item(1, 1)->text(), QStringLiteral("Spare"));

    dialog.Lines()->setCurrentCell(0, 0);
    // Row 0 is the desk modem, identifier 0; removing it and adding a line leaves the spare at row
    // 0 and the new, empty line at row 1.
    dialog.OnRemoveLine();
    dialog.OnAddLine();
    dialog.Lines()->item(1, 0)->setText(QStringLiteral("/dev/ttyS3"));
    dialog.CountryList()->setCurrentIndex(dialog.CountryList()->findData(44));
    dialog.AreaCode()->setText(QStringLiteral("20"));
    dialog.accept();

    const std::vector<ModemLineSetting> saved = ModemLines::Load();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].id, 2) << "the spare keeps its identifier";
    // Neither the freed 0 nor the gap 1 is taken: with 0 and 2 held before, the new line gets 3.
    EXPECT_EQ(saved[1].id, 3) << "a new line takes an identifier no line had";
    EXPECT_EQ(saved[1].device, QStringLiteral("/dev/ttyS3"));
    EXPECT_EQ(saved[1].name, QStringLiteral("/dev/ttyS3")) << "a line without a name shows its device";
    const DialingLocation location = DialingLocation::Load();
    EXPECT_EQ(location.countryId, 44);
    EXPECT_EQ(location.areaCode, QStringLiteral("20"));
}

// Lines and a location the settings refuse, after a read of them failed:
// said once, and the dialog stays open with what the operator entered.
TEST(ModemLinesDialog, ChangeTheSettingsRefuseIsToldOnceAndKeepsTheDialogOpen)
{
    TestEnvironment env;
    // The folder is unreadable only while the dialog is built, so that read fails. Restoring it
    // before accept shows that the refused write comes from the failed read, not from the folder.
    ASSERT_TRUE(MakeUnreadable(env.ProfilePath(), Unreadable::Folder));
    MessageBoxScript script;
    CModemLinesDlg dialog;
    ASSERT_TRUE(RemoveUnreadable(env.ProfilePath()));
    dialog.show();
    dialog.OnAddLine();
    dialog.Lines()->item(0, 0)->setText(QStringLiteral("/dev/ttyS3"));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Lines()->item(0, 0)->text(), QStringLiteral("/dev/ttyS3"));
    EXPECT_EQ(script.Texts(), QStringList({"Error reading the settings file " + env.ProfilePath() + ".",
                                           "Error writing to the settings file " + env.ProfilePath() + "."}));
    // The refused write left no profile file behind.
    EXPECT_FALSE(QFileInfo::exists(env.ProfilePath()));
}
