#include "app/CMainFrame.h"
#include "app/CWFDoc.h"
#include "config/CSingleVLSettingForm.h"
#include "config/CTabNodePasswords.h"
#include "database/GlobalRecordsets.h"
#include "image/VLMemoryLayout.h"
#include "platform/ControlRegistry.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "tests/fixtures/PanelLine.h"
#include "tests/screens/ScreenTour.h"
#include "tests/support/BoundedRun.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/OperatorKeys.h"
#include "tests/support/TestEnvironment.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

constexpr int kRunBoundMs = 90000;
constexpr int kPasswordsPage = 3;

// Node setup of the demo's master node in the program's window, then the
// built program's scheduled programming run over network A, its panels
// A1-A3 simulated on a pseudo-terminal at COM1.
class NodeSetupThenUpdate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ControlRegistry::SetLocation(QString::fromUtf8(TEST_CONTROL_REGISTRY));
        for (int node : {1, 2, 3})
            line.WithNode(node, [](PanelSimulator& panel) { panel.SetStatusRecord(PanelSimulator::SupportedStatus()); });
    }
    void TearDown() override { ControlRegistry::SetLocation({}); }

    // The window opened on node setup of A1, its Passwords page shown.
    CTabNodePasswords* OpenPasswordsOfTheMaster()
    {
        if (!g_setVestrels.FindByAddress(1, 1))
            return nullptr;
        tour->Frame()->ReplaceRightView(PaneKind::NetworkSettings, QStringLiteral("CSingleVLSettingForm"),
                                        Msg::LoadController, static_cast<quintptr>(g_setVestrels.m_VestrelID));
        auto* form = qobject_cast<CSingleVLSettingForm*>(tour->Frame()->RightView());
        if (!form)
            return nullptr;
        form->Tabs()->setCurrentIndex(kPasswordsPage);
        return qobject_cast<CTabNodePasswords*>(form->Tabs()->currentWidget());
    }
    void Apply() { qobject_cast<CSingleVLSettingForm*>(tour->Frame()->RightView())->ApplyButton()->click(); }

    // The built program's update run, as the task scheduler starts it, with
    // the window closed; its exit code.
    int RunUpdate()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("WARDIX_PROFILE", env.ProfilePath());
        environment.insert("WARDIX_CONTROL_REGISTRY", env.Path("ControlRegistry.conf"));
        environment.insert("WARDIX_LINK_TIME_SCALE", "0.02");
        return RunBounded(WARDIX_PROGRAM, {"\\A"}, environment, kRunBoundMs);
    }

    QByteArray RemotePasswordOf(int node)
    {
        QByteArray bytes;
        line.WithNode(node, [&bytes](PanelSimulator& panel) {
            bytes = panel.Bank(0).mid(VLLayout::kRemotePassword, VLLayout::kRemotePasswordLength);
        });
        return bytes;
    }

    TestEnvironment env;
    MessageBoxScript boxes;
    PanelLine line{1, {1, 2, 3}};
    std::unique_ptr<ScreenTour> tour;
};

// Node 1 installed from a network link password with letters holds it as
// the installation copied it. An Apply that leaves the Passwords page alone,
// or after keys that change no character of its empty field, sends every
// panel that password; the digits the operator types over it are his new
// password, and every panel gets them.
TEST_F(NodeSetupThenUpdate, EveryPanelGetsTheMastersPasswordAsStoredOrAsTyped)
{
    const QByteArray installed("\0\0AB1234", VLLayout::kRemotePasswordLength);
    const struct
    {
        const char* keys;
        std::function<void(QLineEdit*)> press;
        QByteArray sent;
    } cases[] = {
        {"none", [](QLineEdit* field) { field->selectAll(); }, installed},
        {"Backspace, Delete, Ctrl+A then Delete, a paste of letters",
         [](QLineEdit* field) {
             ClickInto(field);
             PressKey(field, Qt::Key_Backspace);
             PressKey(field, Qt::Key_Delete);
             PressCtrlKey(field, Qt::Key_A);
             PressKey(field, Qt::Key_Delete);
             QGuiApplication::clipboard()->setText(QStringLiteral("AB"));
             PressCtrlKey(field, Qt::Key_V);
             EXPECT_EQ(field->text(), "");
         },
         installed},
        {"1234 typed", [](QLineEdit* field) { TypeOver(field, QStringLiteral("1234")); },
         QByteArray("\0\0\0\0" "1234", VLLayout::kRemotePasswordLength)},
    };
    bool installedNow = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        tour = std::make_unique<ScreenTour>();
        ASSERT_TRUE(tour->Start());
        if (installedNow) {
            // The simulated panels take the link password they were made with.
            ASSERT_TRUE(g_setVLNetworks.FindFirst("Net = 1"));
            g_setVLNetworks.Edit();
            g_setVLNetworks.m_Password = QStringLiteral("123456");
            g_setVLNetworks.Update();
            ASSERT_TRUE(g_setVestrels.FindByAddress(1, 1));
            QFile image(tour->Document()->BuildPath(CWFDoc::kVestrels, g_setVestrels.GetFileName()));
            ASSERT_TRUE(image.open(QIODevice::ReadWrite));
            ASSERT_TRUE(image.seek(VLLayout::kRemotePassword));
            ASSERT_EQ(image.write(installed), installed.size());
            installedNow = false;
        }
        CTabNodePasswords* passwords = OpenPasswordsOfTheMaster();
        ASSERT_NE(passwords, nullptr);
        c.press(passwords->RemoteField());
        Apply();
        tour.reset();
        ASSERT_TRUE(Profile::WriteString(QStringLiteral("Ports"), QStringLiteral("COM1"), line.SlavePath()));

        ASSERT_EQ(RunUpdate(), 0);
        for (int node : {1, 2, 3})
            EXPECT_EQ(RemotePasswordOf(node), c.sent) << "A" << node;
    }
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

} // namespace
