/*
 * Drives the schedule bar through the host interface a container uses: the fixture creates it from
 * its registration, attaches its window to a page and sends it mouse and help events directly.
 * Results come back as properties read through the host, pixels from a grab of the window, events
 * recorded by the handler, and modal dialogs answered by a polling watcher. Each test sets the
 * periods it needs.
 */
#include "platform/ControlHost.h"
#include "platform/ControlRegistry.h"
#include "zonectl/QZIdentifiers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 30;
constexpr int kY = 20;
const QColor kNavy(0, 0, 128);
const QColor kGrey(192, 192, 192);
// Far past the bar's tooltip delay, even on a loaded machine.
constexpr qint64 kToolTipWaitMs = 1500;

// A bar created through its registration and placed in a window, as a
// schedule page places it.
class ScheduleBarOnPage : public ::testing::Test
{
protected:
    // The registry location is set before the bar is created from its class identifier; the
    // handler appends every event's identifier and arguments to events.
    void SetUp() override
    {
        ControlRegistry::SetLocation(QString::fromUtf8(TEST_CONTROL_REGISTRY));
        QString message;
        bar = ControlHost::Create(QString::fromLatin1(QZ::kClsidQZCtrl), &message);
        ASSERT_TRUE(bar) << message.toStdString();
        bar->SetEventHandler([this](int dispid, const QVariantList& args) { events.append({dispid, args}); });
        page.resize(kWidth, kHeight);
        // The window fills 720 by 30, so pixels and minutes keep the two minutes a pixel the
        // geometry is built on.
        window = bar->Attach(&page);
        ASSERT_TRUE(window);
        window->setGeometry(0, 0, kWidth, kHeight);
        page.show();
    }
    void TearDown() override { ControlRegistry::SetLocation({}); }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // sendEvent delivers at once, with the window-local point and its global position, so the
        // bar has handled each event when Mouse returns.
        QMouseEvent event(type, QPointF(at), QPointF(window->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    }
    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonPress, at, button, button);
    }
    // No button changes but the left one is held, which makes the move part of a drag; Release
    // then lets it go.
    void MoveHeld(QPoint at) { Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void Release(QPoint at) { Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
    // The tooltip shown over a point once the bar's delay has passed, empty
    // for none.
    QString ToolTipAt(QPoint at)
    {
        // A tip left from an earlier call would make QToolTip visible at once, so any shown tip
        // label is closed first.
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (shown->inherits("QTipLabel"))
                shown->close();
        }
        // A plain move comes before the help event, as a real pointer would send one.
        Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        QHelpEvent help(QEvent::ToolTip, at, window->mapToGlobal(at));
        QApplication::sendEvent(window, &help);
        EXPECT_FALSE(QToolTip::isVisible()) << "shown before its delay";
        QElapsedTimer waited;
        waited.start();
        // Polling with processEvents for up to kToolTipWaitMs gives the bar's delayed show a
        // chance to run.
        while (!QToolTip::isVisible() && waited.elapsed() < kToolTipWaitMs) {
            QApplication::processEvents();
            QThread::msleep(5);
        }
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    std::int32_t Long(int dispid) const
    {
        // Starting at -1 makes a failed read show in the returned value as well as in the failed
        // expectation.
        std::int32_t value = -1;
        EXPECT_TRUE(bar->GetLong(dispid, &value));
        return value;
    }
    void SetPeriod(int period, int begin, int end)
    {
        bar->SetLong(QZ::BeginDispid(period), begin);
        bar->SetLong(QZ::EndDispid(period), end);
    }
    QColor PixelAt(int x) const { return window->grab().toImage().pixelColor(x, kY); }

    // Answers every modal dialog that opens while it lives with answer.
    class DialogWatch
    {
    public:
        // A tick every 5 ms lets the answer run while the call that opened the dialog still waits
        // on it. Each tick that finds a dialog counts, so an answer must close it or it is counted
        // again.
        explicit DialogWatch(std::function<void(QDialog*)> answer) : m_answer(std::move(answer))
        {
            QObject::connect(&m_timer, &QTimer::timeout, [this] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    ++opened;
                    m_answer(dialog);
                }
            });
            m_timer.start(5);
        }
        int opened = 0;

    private:
        QTimer m_timer;
        std::function<void(QDialog*)> m_answer;
    };

    // Members are destroyed in reverse order, so bar goes before page, which holds the bar's
    // window.
    QWidget page;
    std::unique_ptr<ControlHost> bar;
    QWidget* window = nullptr;
    QList<QPair<int, QVariantList>> events;
};

TEST_F(ScheduleBarOnPage, DraggingAnEdgeChangesThePropertyTheHostReads)
{
    SetPeriod(0, 600, 720); // 300 to 360
    // 358 lies in the right half of 300..360, so the press grabs the end edge; a 30-pixel drag
    // carries the end to 779 while the begin stays at 600.
    Press({358, kY});
    MoveHeld({388, kY});
    Release({388, kY});
    EXPECT_EQ(Long(QZ::DISPID_lTimeZone1Begin), 600);
    EXPECT_EQ(Long(QZ::DISPID_lTimeZone1End), 779);

    // Only the press reaches the handler, carrying the button, 0 and the press position; the moves
    // and the release raise nothing it sees.
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].first, QZ::DISPID_MOUSEDOWN);
    EXPECT_EQ(events[0].second, (QVariantList{QZ::kLeftButton, 0, 358, kY}));
}

TEST_F(ScheduleBarOnPage, MouseEditsLeaveTheBarUnmodifiedAndTheToolTipSwitchMarksIt)
{
    SetPeriod(0, 600, 720);
    ControlHost::PersistedState state;
    ASSERT_TRUE(bar->Save(&state));
    Press({358, kY});
    MoveHeld({388, kY});
    Release({388, kY});
    ASSERT_EQ(Long(QZ::DISPID_lTimeZone1End), 779);
    EXPECT_FALSE(bar->IsDirty()) << "the container reads the periods when it stores";
    bar->SetProperty(QZ::DISPID_ShowToolTip, false);
    EXPECT_TRUE(bar->IsDirty()) << "the bar has its tooltip once it has a window";
}

TEST_F(ScheduleBarOnPage, DragSurvivesTheMouseLeavingTheBar)
{
    SetPeriod(0, 600, 720);
    Press({358, kY});
    // A held move 40 pixels below the bar does not end the drag; the move back inside still
    // carries the end to 779.
    MoveHeld({358, kHeight + 40});
    MoveHeld({388, kY});
    Release({388, kY});
    EXPECT_EQ(Long(QZ::DISPID_lTimeZone1End), 779);
}

TEST_F(ScheduleBarOnPage, MirrorAndInactiveBarsIgnoreTheMouse)
{
    const struct
    {
        const char* name;
        int dispid;
        QVariant value;
    } cases[] = {
        {"mirror", QZ::DISPID_TimeZoneNumber, QStringLiteral("0")},
        {"inactive", QZ::DISPID_Active, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first restores an editable bar, zone 5 and active, so only the case's own
        // property makes it ignore the drag and the right click.
        SetPeriod(0, 600, 720);
        bar->SetProperty(QZ::DISPID_TimeZoneNumber, QStringLiteral("5"));
        bar->SetProperty(QZ::DISPID_Active, true);
        bar->SetProperty(c.dispid, c.value);
        events.clear();
        // A dialog from the right click would be counted and rejected, so opened stays 0 only if
        // none appeared.
        DialogWatch watch([](QDialog* dialog) { dialog->reject(); });
        Press({358, kY});
        MoveHeld({388, kY});
        Release({388, kY});
        Press({100, kY}, Qt::RightButton);
        EXPECT_EQ(Long(QZ::DISPID_lTimeZone1End), 720);
        EXPECT_TRUE(events.isEmpty());
        EXPECT_EQ(watch.opened, 0);
    }
}

TEST_F(ScheduleBarOnPage, PeriodPastMidnightColoursBothEndsOfTheBar)
{
    // 1320/120 covers x 660 to 720 and 0 to 60, so both sampled ends are navy and the middle grey.
    SetPeriod(0, 1320, 120);
    EXPECT_EQ(PixelAt(2), kNavy);
    EXPECT_EQ(PixelAt(kWidth - 3), kNavy);
    EXPECT_EQ(PixelAt(kWidth / 2), kGrey);
}

TEST_F(ScheduleBarOnPage, ResizedBarRedrawsItsPeriodsToTheNewWidth)
{
    SetPeriod(0, 720, 1439);
    EXPECT_EQ(PixelAt(kWidth / 2 + 20), kNavy);
    // At half width 720/1439 starts at x 180, so 190 is navy and 170 grey; a drawing still at the
    // old width would leave 190 grey.
    window->resize(kWidth / 2, kHeight);
    EXPECT_EQ(PixelAt(kWidth / 4 + 10), kNavy);
    EXPECT_EQ(PixelAt(kWidth / 4 - 10), kGrey);
}

TEST_F(ScheduleBarOnPage, AllDayMarkerFillsTheWholeBar)
{
    // A begin of 1440 means the whole day whatever the end, so both edges and the middle are navy.
    SetPeriod(0, 1440, 0);
    for (const int x : {1, kWidth / 2, kWidth - 2}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(PixelAt(x), kNavy);
    }
}

TEST_F(ScheduleBarOnPage, RightClickFillsTheFirstFreePeriodFromTheDialog)
{
    // Period 1 is in use, so the right click offers period 2; 22:00 and 02:00 come back as 1320
    // and 120.
    SetPeriod(0, 60, 120);
    QString label;
    DialogWatch watch([&label](QDialog* dialog) {
        const auto labels = dialog->findChildren<QLabel*>();
        if (!labels.isEmpty())
            label = labels.front()->text();
        const auto edits = dialog->findChildren<QLineEdit*>();
        edits[0]->setText(QStringLiteral("22:00"));
        edits[1]->setText(QStringLiteral("02:00"));
        dialog->accept();
    });
    Press({600, kY}, Qt::RightButton);
    EXPECT_EQ(watch.opened, 1);
    EXPECT_EQ(label, QStringLiteral("Enter range for Time period 2:"));
    EXPECT_EQ(Long(QZ::DISPID_lTimeZone2Begin), 1320);
    EXPECT_EQ(Long(QZ::DISPID_lTimeZone2End), 120);
    // The press's event carries kRightButton as its first argument.
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].second.front(), QZ::kRightButton);
}

TEST_F(ScheduleBarOnPage, RightClickWithFourPeriodsOpensNoDialog)
{
    for (int p = 0; p < QZ::kPeriodCount; ++p)
        SetPeriod(p, 60 * (p + 1), 60 * (p + 1) + 30);
    DialogWatch watch([](QDialog* dialog) { dialog->reject(); });
    Press({600, kY}, Qt::RightButton);
    // Lets anything the press queued run before the count is read.
    QApplication::processEvents();
    EXPECT_EQ(watch.opened, 0);
}

// Only a period that never begins is free for a new one; a period that
// begins stays, even where the bar cannot draw its end. Periods 1 and 2 hold
// the stored value, 3 and 4 are empty.
TEST_F(ScheduleBarOnPage, RightClickReplacesOnlyAPeriodThatNeverBegins)
{
    // 255 * 60 + 255 is 15555, the same erased value the geometry treats as no period.
    constexpr int kErased = 255 * 60 + 255;
    const struct
    {
        const char* stored;
        int begin;
        int end;
        int newPeriod;
    } cases[] = {
        {"erased", kErased, kErased, 0},
        {"begins past 24:00", 25 * 60, 360, 0},
        {"begin erased, ends at midnight", kErased, 0, 0},
        {"08:00 to 24:30", 8 * 60, 24 * 60 + 30, 2},
        {"08:00, end erased", 8 * 60, kErased, 2},
        {"00:00, end erased", 0, kErased, 2},
    };
    // An erased begin or one past 24:00 frees period 1, so the new period lands there; a real
    // begin keeps periods 1 and 2 even with an erased or late end, so it lands in period 3.
    // 0/erased is kept, though 0/0 is free.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        for (int p = 0; p < QZ::kPeriodCount; ++p)
            SetPeriod(p, p < 2 ? c.begin : 0, p < 2 ? c.end : 0);
        QString label;
        DialogWatch watch([&label](QDialog* dialog) {
            label = dialog->findChildren<QLabel*>().value(0)->text();
            const auto edits = dialog->findChildren<QLineEdit*>();
            edits[0]->setText(QStringLiteral("08:00"));
            edits[1]->setText(QStringLiteral("17:00"));
            dialog->accept();
        });
        Press({600, kY}, Qt::RightButton);
        EXPECT_EQ(watch.opened, 1);
        EXPECT_EQ(label, QStringLiteral("Enter range for Time period %1:").arg(c.newPeriod + 1));
        for (int p = 0; p < QZ::kPeriodCount; ++p) {
            SCOPED_TRACE(p + 1);
            const bool stored = p < 2 && p != c.newPeriod;
            const bool added = p == c.newPeriod;
            // 08:00 and 17:00 arrive as 480 and 1020 in the added period; stored periods keep
            // their values and empty ones stay 0.
            EXPECT_EQ(Long(QZ::BeginDispid(p)), added ? 480 : stored ? c.begin : 0);
            EXPECT_EQ(Long(QZ::EndDispid(p)), added ? 1020 : stored ? c.end : 0);
        }
    }
}

TEST_F(ScheduleBarOnPage, DoubleClickEditsThePeriodUnderTheMouse)
{
    SetPeriod(0, 600, 720);
    SetPeriod(1, 660, 780);
    DialogWatch watch([](QDialog* dialog) {
        // x 340 lies in both periods, yet the dialog opens on period 1, known by its begin of
        // 10:00.
        const auto edits = dialog->findChildren<QLineEdit*>();
        EXPECT_EQ(edits[0]->text(), QStringLiteral("10:00"));
        edits[1]->setText(QStringLiteral("23:99"));
        dialog->accept();
    });
    Mouse(QEvent::MouseButtonDblClick, {340, kY}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(watch.opened, 1);
    // An invalid time leaves the period as it was.
    EXPECT_EQ(Long(QZ::DISPID_lTimeZone1End), 720);
}

// The host learns which times the user entered, even where an entry equals
// what it gave; setting a time forgets its entry, and the host's event
// handler sees only MouseDown.
TEST_F(ScheduleBarOnPage, TheHostLearnsWhichTimesTheUserEntered)
{
    // Builds an answer that types the begin and end, then accepts or rejects.
    const auto answer = [](const char* begin, const char* end, bool ok) {
        return [=](QDialog* dialog) {
            const auto edits = dialog->findChildren<QLineEdit*>();
            edits[0]->setText(QString::fromLatin1(begin));
            edits[1]->setText(QString::fromLatin1(end));
            ok ? dialog->accept() : dialog->reject();
        };
    };
    const struct
    {
        const char* way;
        std::function<void()> work;
        std::vector<int> entered;
    } cases[] = {
        {"period 1's end dragged away and back",
         [this] {
             // The end returns to where it started and still counts as entered.
             Press({358, kY});
             MoveHeld({388, kY});
             MoveHeld({358, kY});
             Release({358, kY});
         },
         {QZ::DISPID_lTimeZone1End}},
        {"period 1 double-clicked and taken as shown",
         [&] {
             // 10:00 and 12:00 equal the given 600 and 720, and both still count as entered.
             DialogWatch watch(answer("10:00", "12:00", true));
             Mouse(QEvent::MouseButtonDblClick, {340, kY}, Qt::LeftButton, Qt::LeftButton);
             EXPECT_EQ(watch.opened, 1);
         },
         {QZ::DISPID_lTimeZone1Begin, QZ::DISPID_lTimeZone1End}},
        {"a new period by a right click",
         [&] {
             DialogWatch watch(answer("22:00", "02:00", true));
             Press({600, kY}, Qt::RightButton);
             EXPECT_EQ(watch.opened, 1);
         },
         {QZ::DISPID_lTimeZone2Begin, QZ::DISPID_lTimeZone2End}},
        {"a time the dialog cannot take",
         [&] {
             DialogWatch watch(answer("10:00", "23:99", true));
             Mouse(QEvent::MouseButtonDblClick, {340, kY}, Qt::LeftButton, Qt::LeftButton);
             EXPECT_EQ(watch.opened, 1);
         },
         {}},
        {"the dialog cancelled",
         [&] {
             DialogWatch watch(answer("10:00", "12:00", false));
             Mouse(QEvent::MouseButtonDblClick, {340, kY}, Qt::LeftButton, Qt::LeftButton);
             EXPECT_EQ(watch.opened, 1);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        // Each case restores period 1 to 600/720 and clears the rest; a value set by the host
        // forgets its entry, as the last check shows, so every case starts with none entered.
        for (int p = 0; p < QZ::kPeriodCount; ++p)
            SetPeriod(p, p == 0 ? 600 : 0, p == 0 ? 720 : 0);
        events.clear();
        c.work();
        for (int p = 0; p < QZ::kPeriodCount; ++p) {
            for (const int dispid : {QZ::BeginDispid(p), QZ::EndDispid(p)}) {
                const bool entered = std::find(c.entered.begin(), c.entered.end(), dispid) != c.entered.end();
                EXPECT_EQ(bar->Entered(dispid), entered) << dispid;
            }
        }
        for (const auto& event : events)
            EXPECT_EQ(event.first, QZ::DISPID_MOUSEDOWN);
    }
    bar->SetLong(QZ::DISPID_lTimeZone1End, 720);
    EXPECT_FALSE(bar->Entered(QZ::DISPID_lTimeZone1End)) << "given again by the host";
}

TEST_F(ScheduleBarOnPage, PropertyPageApplySetsShowTimeScale)
{
    QString message;
    auto propertyPage = ControlHost::Create(QString::fromLatin1(QZ::kClsidQZPropPage), &message);
    ASSERT_TRUE(propertyPage) << message.toStdString();
    // The page edits the bar handed to SetObjects; its checkbox starts unchecked, as ShowTimeScale
    // starts false.
    ASSERT_TRUE(propertyPage->SetObjects({bar.get()}));
    QWidget sheet;
    QWidget* pageWindow = propertyPage->Attach(&sheet);
    ASSERT_TRUE(pageWindow);
    auto* check = pageWindow->findChild<QCheckBox*>();
    ASSERT_TRUE(check);
    EXPECT_EQ(check->text(), QStringLiteral("&Show Time Scale"));
    EXPECT_FALSE(check->isChecked());

    check->setChecked(true);
    QVariant shown;
    bar->GetProperty(QZ::DISPID_ShowTimeScale, &shown);
    EXPECT_FALSE(shown.toBool()) << "nothing reaches the control before Apply";
    ASSERT_TRUE(propertyPage->Apply());
    bar->GetProperty(QZ::DISPID_ShowTimeScale, &shown);
    EXPECT_TRUE(shown.toBool());
}

TEST_F(ScheduleBarOnPage, ToolTipNamesTheHighestPeriodUnderTheMouse)
{
    // Zone 4 is no mirror, so tips show; at 340 periods 1 and 2 overlap and the higher, period 2,
    // is named.
    bar->SetProperty(QZ::DISPID_TimeZoneNumber, QStringLiteral("4"));
    SetPeriod(0, 600, 720); // 300 to 360
    SetPeriod(1, 660, 780); // 330 to 390
    EXPECT_EQ(ToolTipAt({340, kY}), QStringLiteral("Time period 2: 11:00 to 13:00"));
    EXPECT_EQ(ToolTipAt({310, kY}), QStringLiteral("Time period 1: 10:00 to 12:00"));
    // Over no period the text stays as it was.
    EXPECT_EQ(ToolTipAt({600, kY}), QStringLiteral("Time period 1: 10:00 to 12:00"));

    bar->SetProperty(QZ::DISPID_ShowToolTip, false);
    EXPECT_TRUE(ToolTipAt({340, kY}).isEmpty());
}

TEST_F(ScheduleBarOnPage, MirrorHasNoGeneralToolTip)
{
    QWidget otherPage;
    QString message;
    auto mirror = ControlHost::Create(QString::fromLatin1(QZ::kClsidQZCtrl), &message);
    ASSERT_TRUE(mirror);
    // Loading "0" under the zone number's stored name makes this bar a mirror; window is pointed
    // at it so ToolTipAt probes it, and x 600 lies over no period.
    ASSERT_TRUE(mirror->Load({{QStringLiteral("Time Zone Numer"), QStringLiteral("0")}}));
    window = mirror->Attach(&otherPage);
    window->setGeometry(0, 0, kWidth, kHeight);
    EXPECT_TRUE(ToolTipAt({600, kY}).isEmpty());
}

TEST_F(ScheduleBarOnPage, PropertiesVerbShowsTheThreePagesAndOkApplies)
{
    QStringList tabs;
    DialogWatch watch([&tabs](QDialog* sheet) {
        auto* tabWidget = sheet->findChild<QTabWidget*>();
        for (int i = 0; i < tabWidget->count(); ++i)
            tabs << tabWidget->tabText(i);
        // The checkbox is found by object name, and only a button box directly under the sheet is
        // searched for Ok.
        sheet->findChild<QCheckBox*>(QStringLiteral("ShowTimeScale"))->setChecked(true);
        sheet->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly)
            ->button(QDialogButtonBox::Ok)
            ->click();
    });
    ASSERT_TRUE(bar->DoVerb(ZC_VERB_PROPERTIES));
    EXPECT_EQ(watch.opened, 1);
    EXPECT_EQ(tabs, (QStringList{"General", "Color", "Font"}));
    QVariant shown;
    bar->GetProperty(QZ::DISPID_ShowTimeScale, &shown);
    EXPECT_TRUE(shown.toBool());
}

TEST(ScheduleBarContainer, ClosingTheDialogTakesTheBarWithIt)
{
    // Being no fixture, this test sets the registry location itself and clears it once the bar is
    // gone.
    ControlRegistry::SetLocation(QString::fromUtf8(TEST_CONTROL_REGISTRY));
    QString message;
    auto bar = ControlHost::Create(QString::fromLatin1(QZ::kClsidQZCtrl), &message);
    ASSERT_TRUE(bar) << message.toStdString();
    auto dialog = std::make_unique<QDialog>();
    QPointer<QWidget> window = bar->Attach(dialog.get());
    ASSERT_TRUE(window);
    // Destroying the dialog takes the attached window with it; afterwards reads fail and Attach
    // with no parent returns null.
    dialog.reset();
    EXPECT_TRUE(window.isNull());
    std::int32_t value = 0;
    EXPECT_FALSE(bar->GetLong(QZ::DISPID_lTimeZone1End, &value));
    EXPECT_EQ(bar->Attach(nullptr), nullptr);
    bar.reset();
    ControlRegistry::SetLocation({});
}

} // namespace
