/*
 * Shows which doors belong to a door schedule, in two halves: schedules 1 to 15 on the left and 16
 * to 31 on the right, each a schedule list over a checkable door list. Each half's
 * DoorScheduleList is read from g_setVestrels and keeps a mask per door, and the checks show the
 * schedule whose index m_shown holds. Switching schedule folds the visible checks into the masks
 * before showing the new one. CommitLists folds once more before each list commits, and the
 * destructor commits with a write unless SetNoCommitOnDestroy was called.
 */
#include "config/CTabDoorSchedules.h"

#include "common/SharedHelpers.h"
#include "config/PageLayout.h"
#include "database/GlobalRecordsets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr int kFirstHalf = 0;
constexpr int kSecondHalf = 1;
constexpr int kFirstHalfFirst = 1;
constexpr int kFirstHalfLast = 15;
constexpr int kSecondHalfFirst = 16;
constexpr int kSecondHalfLast = 31;
constexpr int kRowRole = Qt::UserRole;

} // namespace

CTabDoorSchedules::CTabDoorSchedules(QWidget* parent)
    : QWidget(parent), INetworkSettingsPage(PageLayout::kGlobalProgrammingPrivilege)
{
    setObjectName(QStringLiteral("CTabDoorSchedules"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(BuildHalf(kFirstHalf, kFirstHalfFirst, kFirstHalfLast));
    layout->addWidget(BuildHalf(kSecondHalf, kSecondHalfFirst, kSecondHalfLast));
    for (int half = 0; half < kHalves; ++half) {
        FillDoors(half);
        m_doors[static_cast<size_t>(half)]->setEnabled(MayChange());
    }
}

CTabDoorSchedules::~CTabDoorSchedules()
{
    if (!m_noCommitOnDestroy && CommitLists(true))
        MarkDataToProgram();
}

QWidget* CTabDoorSchedules::BuildHalf(int half, int firstSchedule, int lastSchedule)
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Door Schedule"), box));
    auto* schedules = new QComboBox(box);
    for (int schedule = firstSchedule; schedule <= lastSchedule; ++schedule)
        schedules->addItem(QString::number(schedule));
    layout->addWidget(schedules);
    layout->addWidget(new QLabel(QStringLiteral("Doors"), box));
    auto* doors = new QListWidget(box);
    doors->setSelectionMode(QAbstractItemView::NoSelection);
    // Sorting moves items away from their line order, which is why each item carries its line
    // index in kRowRole.
    doors->setSortingEnabled(true);
    layout->addWidget(doors, 1);
    m_schedules[static_cast<size_t>(half)] = schedules;
    m_doors[static_cast<size_t>(half)] = doors;
    // Connected after the items are added, so the first item becoming current does not run
    // ShowSchedule; m_shown starts at 0 to match it.
    connect(schedules, &QComboBox::currentIndexChanged, this, [this, half] { ShowSchedule(half); });
    return box;
}

void CTabDoorSchedules::FillDoors(int half)
{
    DoorScheduleList& list = m_lists[static_cast<size_t>(half)];
    QListWidget* doors = m_doors[static_cast<size_t>(half)];
    doors->clear();
    list.Read(g_setVestrels);
    const int shown = m_shown[static_cast<size_t>(half)];
    for (int row = 0; row < static_cast<int>(list.Lines().size()); ++row) {
        auto* item = new QListWidgetItem(list.Lines()[static_cast<size_t>(row)].label);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setData(kRowRole, row);
        // The combo index, not the schedule number, is passed; in the second half, index 2 is
        // schedule 18.
        item->setCheckState(list.InSchedule(row, shown) ? Qt::Checked : Qt::Unchecked);
        doors->addItem(item);
    }
}

void CTabDoorSchedules::ShowSchedule(int half)
{
    const int shownIndex = m_shown[static_cast<size_t>(half)];
    const int newIndex = m_schedules[static_cast<size_t>(half)]->currentIndex();
    // An index of -1 means the combo has no current item, and the marks are left alone.
    if (newIndex < 0)
        return;
    // The checks are saved under the old index first, or they would be lost when the new
    // schedule's marks replace them.
    FoldMarks(half, shownIndex, newIndex);
    m_shown[static_cast<size_t>(half)] = newIndex;
}

void CTabDoorSchedules::FoldMarks(int half, int shownIndex, int newIndex)
{
    DoorScheduleList& list = m_lists[static_cast<size_t>(half)];
    QListWidget* doors = m_doors[static_cast<size_t>(half)];
    for (int i = 0; i < doors->count(); ++i) {
        QListWidgetItem* item = doors->item(i);
        const int row = item->data(kRowRole).toInt();
        list.SetInSchedule(row, shownIndex, item->checkState() == Qt::Checked);
        item->setCheckState(list.InSchedule(row, newIndex) ? Qt::Checked : Qt::Unchecked);
    }
}

bool CTabDoorSchedules::Edited() const
{
    for (int half = 0; half < kHalves; ++half) {
        const DoorScheduleList& list = m_lists[static_cast<size_t>(half)];
        const QListWidget* doors = m_doors[static_cast<size_t>(half)];
        const int shown = m_shown[static_cast<size_t>(half)];
        // Every line has its item, so the marks shown stand for the schedule shown.
        for (int i = 0; i < doors->count(); ++i) {
            const QListWidgetItem* item = doors->item(i);
            if (list.DiffersFromTable(item->data(kRowRole).toInt(), shown, item->checkState() == Qt::Checked))
                return true;
        }
    }
    return false;
}

void CTabDoorSchedules::Commit(CommitMode mode)
{
    CommitLists(mode == CommitMode::Write);
}

bool CTabDoorSchedules::CommitLists(bool write)
{
    // The marks only showed: a mask read before another edit of the table is not written back.
    if (!MayChange())
        return false;
    bool changed = false;
    for (int half = 0; half < kHalves; ++half) {
        const int shown = m_shown[static_cast<size_t>(half)];
        // Folding into the same index takes the checks into the masks and shows them back
        // unchanged.
        FoldMarks(half, shown, shown);
        // Commit comes before ||, so the second half still commits after the first has reported a
        // change.
        changed = m_lists[static_cast<size_t>(half)].Commit(g_setVestrels, write) || changed;
    }
    if (changed)
        m_changed = true;
    return changed;
}
