/*
 * Checks that every main-window view and every dialog pass ScreenCheck's readability checks, and
 * that some dialogs and cardholder fields are wide enough for their texts. Each test uses a
 * fixture that points the control registry at the test registry and starts a ScreenTour first.
 * ExpectReadable checks the window as it is shown. It then walks each visible outermost tab
 * widget, and ExpectPagesReadable visits every page and recurses into visible nested tab widgets.
 * Dialogs are built through DialogMaker factories that receive the running tour, so makers needing
 * the document, queue or link get them only after Start has succeeded.
 */
#include "app/CAboutDlg.h"
#include "app/CBackupDlg.h"
#include "app/CDlgDstPleaseConnect.h"
#include "app/CDlgDstTimeSent.h"
#include "app/CInstallationsDlg.h"
#include "app/CLoginDlg.h"
#include "app/CMainFrame.h"
#include "app/CModemLinesDlg.h"
#include "app/CNewInstallationDlg.h"
#include "app/COpenInstallationDlg.h"
#include "app/CPercentProgressDlg.h"
#include "app/CProgressDlg.h"
#include "app/CSaveAsInstallationDlg.h"
#include "app/CStartupDlg.h"
#include "app/CWFSetupSheet.h"
#include "cardholders/CChangeCredentialStatusDlg.h"
#include "cardholders/CIndividualDlg.h"
#include "cardholders/CMoveCardholderDlg.h"
#include "cardholders/CNewBlockDlg.h"
#include "app/CWFDoc.h"
#include "common/ICommControlForm.h"
#include "common/ProgramObjects.h"
#include "config/CDlgEditDisplayMessage.h"
#include "config/CDlgEditFloorName.h"
#include "link/CConnectAttempt.h"
#include "link/CSerialTransport.h"
#include "link/LinkConnection.h"
#include "linkforms/CAutoPilotDlg.h"
#include "linkforms/CCommControlForm.h"
#include "linkforms/CDlgConnectFailed.h"
#include "linkforms/CDlgConnecting.h"
#include "linkforms/CDlgNetworkConnection.h"
#include "linkforms/CDlgPutFlashFailed.h"
#include "linkforms/CDlgSetNetTime.h"
#include "linkforms/CDownloadNodeDlg.h"
#include "linkforms/CEventPollDlg.h"
#include "linkforms/CNewNodeWizard.h"
#include "linkforms/CommFormNodeCommandHost.h"
#include "cardholders/CRPUser.h"
#include "cardholders/CUserMediaTab.h"
#include "platform/ControlRegistry.h"
#include "zonectl/CQZRangeDlg.h"
#include "tests/screens/ScreenCheck.h"
#include "tests/screens/ScreenTour.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TestEnvironment.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Any QTabWidget among the ancestors counts, not only the direct parent. ExpectReadable uses this
// to skip nested tab widgets, which are reached from their outer page instead.
bool InsideTabs(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QTabWidget*>(p))
            return true;
    }
    return false;
}

// Each location with faults yields one failure, with each fault on its own indented line under the
// location name.
void ExpectNoFaults(QWidget* window, const QString& where)
{
    const QStringList faults = ScreenCheck::Faults(window);
    EXPECT_TRUE(faults.isEmpty()) << where.toStdString() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
}

// Each page of the tab widget, and of the tab widgets on its pages.
void ExpectPagesReadable(QWidget* window, QTabWidget* tabs, const QString& where)
{
    // The shown page is remembered so that walking the pages does not leave the window on the last
    // one; it is restored after the loop.
    const int shown = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // Settling after each switch lets the newly shown page lay itself out before ScreenCheck
        // measures it.
        ScreenTour::Settle();
        const QString page = QStringLiteral("%1, page \"%2\"").arg(where, tabs->tabText(i));
        ExpectNoFaults(window, page);
        // Only visible inner tab widgets are walked, and their page names are prefixed with the
        // outer page, e.g. "setup, page \"A\", page \"B\"".
        for (QTabWidget* inner : tabs->widget(i)->findChildren<QTabWidget*>()) {
            if (inner->isVisible())
                ExpectPagesReadable(window, inner, page);
        }
    }
    tabs->setCurrentIndex(shown);
    ScreenTour::Settle();
}

// The window as it opens, then every page of its tab widgets.
void ExpectReadable(QWidget* window, const QString& where)
{
    ExpectNoFaults(window, where);
    // Tab widgets inside another tab widget are skipped here and reached through their outer
    // page's walk.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (tabs->isVisible() && !InsideTabs(tabs))
            ExpectPagesReadable(window, tabs, where);
    }
}

// The registry location is set before tour.Start and cleared in TearDown. Members are destroyed in
// reverse order, so the tour goes before boxes and env.
class Screens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ControlRegistry::SetLocation(QString::fromUtf8(TEST_CONTROL_REGISTRY));
        // ASSERT in SetUp stops the test body from running when the application fails to start.
        ASSERT_TRUE(tour.Start());
    }
    void TearDown() override { ControlRegistry::SetLocation({}); }

    TestEnvironment env;
    MessageBoxScript boxes;
    ScreenTour tour;
};

TEST_F(Screens, EveryViewOfTheMainWindowIsReadableAtTheDefaultSize)
{
    // The size is taken once before any stop; every stop is compared with it, and the frame is
    // resized back so growth at one stop is not carried into the next.
    const QSize size = tour.Frame()->size();
    for (const ScreenTour::Stop& stop : ScreenTour::Stops()) {
        SCOPED_TRACE(stop.name.toStdString());
        // An unreachable stop ends the whole test, since later stops may depend on the window's
        // state.
        ASSERT_TRUE(stop.go(tour)) << "cannot reach it";
        ExpectReadable(tour.Frame(), stop.name);
        const QSize now = tour.Frame()->size();
        EXPECT_TRUE(now == size) << "the window grew from " << size.width() << "x" << size.height() << " to "
                                 << now.width() << "x" << now.height() << ": what it shows does not fit";
        tour.Frame()->resize(size);
    }
}

using DialogMaker = std::function<std::unique_ptr<QWidget>(ScreenTour&)>;

// Arguments are captured by value, so each call of the maker builds a fresh dialog from copies of
// the same arguments, independent of the tour.
template <typename Dialog, typename... Args>
DialogMaker Make(Args... args)
{
    return [=](ScreenTour&) -> std::unique_ptr<QWidget> { return std::make_unique<Dialog>(args...); };
}

// The static_cast relies on GetCommControlForm returning a CCommControlForm; the link it holds is
// shared by every dialog that calls this.
CCommLink& Link()
{
    return *static_cast<CCommControlForm*>(GetCommControlForm())->Link();
}

// Network 1, enabled, with a name, password, country, area code and phone number filled, so the
// dialog opens with each of these fields set.
NetworkConnectionValues DialledNetwork()
{
    NetworkConnectionValues values;
    values.net = 1;
    values.enabled = true;
    values.name = QStringLiteral("Main Building");
    values.password = QStringLiteral("123456");
    values.useCountryAndArea = true;
    values.countryId = 1;
    values.areaCode = QStringLiteral("555");
    values.phoneNumber = QStringLiteral("1234567");
    return values;
}

// The transport is static so it outlives every dialog built here. The attempt is reparented to the
// dialog, so it is deleted when the dialog's unique_ptr is.
std::unique_ptr<QWidget> ConnectingDialog(ScreenTour&)
{
    static CSerialTransport transport;
    auto* attempt = new CConnectAttempt(Link(), transport, 1);
    auto dialog = std::make_unique<CDlgConnecting>(*attempt, Link());
    attempt->setParent(dialog.get());
    return dialog;
}

// One maker per credential kind; the document is read from the tour when the dialog is built, not
// when the maker is made.
DialogMaker IndividualDialog(CredentialKind kind)
{
    return [kind](ScreenTour& t) -> std::unique_ptr<QWidget> {
        return CIndividualDlg::Make(kind, t.Document(), nullptr);
    };
}

// Same as IndividualDialog but for the block dialog, built through its constructor.
DialogMaker BlockDialog(CredentialKind kind)
{
    return [kind](ScreenTour& t) -> std::unique_ptr<QWidget> {
        return std::make_unique<CNewBlockDlg>(kind, t.Document());
    };
}

TEST_F(Screens, EveryDialogIsReadableAtItsOwnSize)
{
    // Static so it outlives the wizard and download dialogs that hold a reference to it.
    static CommFormNodeCommandHost host;
    // Read once, after SetUp started the tour, and copied into the makers that take a folder.
    const QString folder = tour.Document()->InstallationFolder();
    const struct
    {
        const char* name;
        DialogMaker make;
    } dialogs[] = {
        {"about", Make<CAboutDlg>(QStringLiteral("Dec 10 2026"), nullptr)},
        {"backup", Make<CBackupDlg>(folder, nullptr)},
        {"daylight saving, time sent", Make<CDlgDstTimeSent>(nullptr, std::vector<int>{})},
        {"daylight saving, time sent, networks still owed", Make<CDlgDstTimeSent>(nullptr, std::vector<int>{2, 3})},
        {"daylight saving, please connect", Make<CDlgDstPleaseConnect>(nullptr)},
        {"installations", Make<CInstallationsDlg>(0, nullptr)},
        {"login", [](ScreenTour&) -> std::unique_ptr<QWidget> {
             return std::make_unique<CLoginDlg>(GetApp()->GetOperators());
         }},
        {"modem lines", Make<CModemLinesDlg>(nullptr)},
        {"new installation", Make<CNewInstallationDlg>(folder, nullptr)},
        {"open installation", Make<COpenInstallationDlg>(nullptr)},
        {"save installation as", Make<CSaveAsInstallationDlg>(QStringLiteral("Demo"), folder, nullptr)},
        {"start-up", Make<CStartupDlg>(nullptr)},
        {"setup", [](ScreenTour& t) -> std::unique_ptr<QWidget> {
             return std::make_unique<CWFSetupSheet>(*t.Document(), GetApp()->Settings(),
                                                    GetApp()->GetOperators().GetSlot());
         }},
        {"progress", Make<CProgressDlg>(QStringLiteral("Generating Event log report..."))},
        {"percent progress", Make<CPercentProgressDlg>(QStringLiteral("Generating Event log report..."))},
        {"credential status", Make<CChangeCredentialStatusDlg>(nullptr)},
        {"individual card", IndividualDialog(CredentialKind::Card)},
        {"individual transmitter", IndividualDialog(CredentialKind::Transmitter)},
        {"move cardholder", Make<CMoveCardholderDlg>(std::int32_t{1}, QStringLiteral("Ramirez Ada"), nullptr)},
        {"new card block", BlockDialog(CredentialKind::Card)},
        {"new transmitter block", BlockDialog(CredentialKind::Transmitter)},
        {"display message", Make<CDlgEditDisplayMessage>(nullptr)},
        {"floor name", Make<CDlgEditFloorName>(CDlgEditFloorName::kAddMode, nullptr)},
        {"auto pilot", [](ScreenTour& t) -> std::unique_ptr<QWidget> {
             return std::make_unique<CAutoPilotDlg>(AutoPilot(t.Document()->m_netQueue));
         }},
        {"connection failed", Make<CDlgConnectFailed>(QLatin1Char('A'), ConnectFail::kBusy, nullptr)},
        {"network connection", Make<CDlgNetworkConnection>(DialledNetwork(), nullptr)},
        {"connecting", ConnectingDialog},
        {"flash failed", Make<CDlgPutFlashFailed>(std::uint8_t{0x12}, nullptr)},
        {"set network time", [](ScreenTour& t) -> std::unique_ptr<QWidget> {
             return std::make_unique<CDlgSetNetTime>(t.Document()->m_netQueue, Link());
         }},
        {"download node", [](ScreenTour& t) -> std::unique_ptr<QWidget> {
             return std::make_unique<CDownloadNodeDlg>(t.Document()->m_netQueue, host,
                                                       t.Document()->GetDownloadFolder(1, 1), 1, 1);
         }},
        {"event poll", [](ScreenTour& t) -> std::unique_ptr<QWidget> {
             return std::make_unique<CEventPollDlg>(Link(), t.Document()->m_netQueue, *t.Document());
         }},
        {"new node", [](ScreenTour& t) -> std::unique_ptr<QWidget> {
             return std::make_unique<CNewNodeWizard>(t.Document()->m_netQueue, host, 1, 4);
         }},
        {"schedule bar range", [](ScreenTour&) -> std::unique_ptr<QWidget> {
             auto dialog = std::make_unique<CQZRangeDlg>();
             dialog->SetLabel(QStringLiteral("Time Zone 1, period 2"));
             dialog->SetBegin(8 * 60);
             dialog->SetEnd(17 * 60 + 30);
             return dialog;
         }},
    };
    // Each dialog is shown, settled, checked and hidden; its unique_ptr deletes it at the end of
    // the iteration, before the next one is built.
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        const std::unique_ptr<QWidget> dialog = d.make(tour);
        // A maker returning null stops the test instead of dereferencing it.
        ASSERT_NE(dialog, nullptr);
        dialog->show();
        ScreenTour::Settle();
        ExpectReadable(dialog.get(), QString::fromLatin1(d.name));
        dialog->hide();
    }
}

// Their titles were cut by the frame and their facility codes scrolled
// sideways at the size they opened at.
TEST_F(Screens, CredentialAndConnectingDialogsAreAsWideAsTheirTexts)
{
    // Only these five are measured with FitFaults, which the checks above do not cover.
    const struct
    {
        const char* name;
        DialogMaker make;
    } dialogs[] = {
        {"individual card", IndividualDialog(CredentialKind::Card)},
        {"individual transmitter", IndividualDialog(CredentialKind::Transmitter)},
        {"new card block", BlockDialog(CredentialKind::Card)},
        {"new transmitter block", BlockDialog(CredentialKind::Transmitter)},
        {"connecting", ConnectingDialog},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        const std::unique_ptr<QWidget> dialog = d.make(tour);
        dialog->show();
        ScreenTour::Settle();
        const QStringList faults = ScreenCheck::FitFaults(dialog.get());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n  ")).toStdString();
        dialog->hide();
    }
}

// The edit a caption names on the form.
QLineEdit* FieldOf(const QWidget* form, const char* caption)
{
    // The caption must match exactly, colon included. The result is null when no label matches, or
    // when the label's buddy is missing or not a QLineEdit.
    for (const QLabel* label : form->findChildren<QLabel*>()) {
        if (label->text() == QLatin1String(caption))
            return qobject_cast<QLineEdit*>(label->buddy());
    }
    return nullptr;
}

TEST_F(Screens, CardholderFieldsShowTheirUsualContentAndGrowWithTheWindow)
{
    const struct
    {
        const char* caption;
        int characters;
    } fields[] = {
        {"First Name:", 20}, {"Middle:", 20}, {"Last Name:", 20}, {"Street:", 45}, {"City:", 20},
        {"State:", 20},      {"Zip Code:", 15}, {"Home Phone:", 20}, {"Work Phone:", 20},
    };
    // Row 1 of the "Office Staff" set, the same cardholder the tour's "cardholder" stop opens.
    CRPUser* form = tour.CardholderForm(QStringLiteral("Office Staff"), 1);
    ASSERT_NE(form, nullptr);
    // Keyed by the caption pointers from fields, and looked up with those same pointers below, so
    // pointer comparison finds each entry.
    std::map<const char*, int> widths;
    for (const auto& f : fields) {
        SCOPED_TRACE(f.caption);
        QLineEdit* edit = FieldOf(form, f.caption);
        ASSERT_NE(edit, nullptr);
        // The field must accept at least the usual character count, e.g. 45 for "Street:", and its
        // width must show that many.
        EXPECT_GE(edit->maxLength(), f.characters);
        EXPECT_TRUE(ScreenCheck::Shows(edit, f.characters)) << edit->width() << " px";
        widths[f.caption] = edit->width();
    }
    const int pagesHigh = form->XmtrsPage()->height();

    // Growing the frame by 400x200 pixels must widen every field and give the credentials page
    // more height.
    tour.Frame()->resize(tour.Frame()->size() + QSize(400, 200));
    ScreenTour::Settle();
    for (const auto& f : fields) {
        SCOPED_TRACE(f.caption);
        EXPECT_GT(FieldOf(form, f.caption)->width(), widths[f.caption]);
    }
    EXPECT_GT(form->XmtrsPage()->height(), pagesHigh) << "the credentials take the height";
}

} // namespace
