/*
 * Holds the downlight on and off times and the two holiday lists, kept in a CTimeCalendarModel
 * that the constructor loads before any control reads it. The date combos write their index
 * straight into the model. The holiday buttons go through the model and then rebuild their list
 * with ShowList. Store pulls the time fields into the model, stores it, and marks a field stored
 * only when its time matched what was stored. Edited runs the same pull on a copy of the model, so
 * checking changes nothing.
 */
#include "config/CTabTimeCalendar.h"

#include "common/Vocabulary.h"
#include "config/OperatorEntry.h"
#include "config/PageLayout.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The day combo always lists 31 days, whatever the month. Item 0 is day 1.
constexpr int kDaysInLongestMonth = 31;
constexpr int kMonths = 12;
// In a Qt input mask '9' needs a digit, so the field takes two digits, a colon and two digits.
const QString kClockMask = QStringLiteral("99:99");
constexpr int kClockFieldWidth = 60;

} // namespace

CTabTimeCalendar::CTabTimeCalendar(CWFDoc& doc, QWidget* parent)
    : QWidget(parent), INetworkSettingsPage(PageLayout::kGlobalProgrammingPrivilege), m_model(doc)
{
    setObjectName(QStringLiteral("CTabTimeCalendar"));
    // The model must be loaded here, because the fields, combos and lists below take their first
    // values from it.
    m_model.Load();
    auto* layout = new QVBoxLayout(this);

    auto* downlight = new QGroupBox(QStringLiteral("Downlight on/off time"), this);
    auto* times = new QFormLayout(downlight);
    m_on = new QLineEdit(downlight);
    m_off = new QLineEdit(downlight);
    for (QLineEdit* field : {m_on, m_off}) {
        field->setInputMask(kClockMask);
        field->setMaximumWidth(kClockFieldWidth);
        field->setEnabled(MayChange());
        FollowOperatorKeys(*field);
    }
    m_on->setText(CTimeCalendarModel::AsShown(m_model.m_downlightOn));
    m_off->setText(CTimeCalendarModel::AsShown(m_model.m_downlightOff));
    times->addRow(QStringLiteral("On:"), m_on);
    times->addRow(QStringLiteral("Off:"), m_off);
    layout->addWidget(downlight);

    auto* holidays = new QGroupBox(QStringLiteral("Holidays"), this);
    auto* holidayLayout = new QGridLayout(holidays);
    holidayLayout->addWidget(MakeHolidayGroup(QStringLiteral("Expiring Holidays"), true), 0, 0);
    holidayLayout->addWidget(MakeHolidayGroup(QStringLiteral("Non-Expiring Holidays"), false), 0, 1);
    auto* date = new QHBoxLayout;
    m_month = new QComboBox(holidays);
    // Item i is month i+1, so the model's m_monthIndex is zero-based: 0 is the first month.
    for (int m = 1; m <= kMonths; ++m)
        m_month->addItem(MonthName(m));
    m_day = new QComboBox(holidays);
    for (int d = 1; d <= kDaysInLongestMonth; ++d)
        m_day->addItem(QString::number(d));
    m_year = new QComboBox(holidays);
    // The years come from the model, so m_yearIndex is a position in that list and not a year.
    for (int year : m_model.Years())
        m_year->addItem(QString::number(year));
    m_month->setCurrentIndex(m_model.m_monthIndex);
    m_day->setCurrentIndex(m_model.m_dayIndex);
    m_year->setCurrentIndex(m_model.m_yearIndex);
    date->addWidget(m_month);
    date->addWidget(m_day);
    date->addWidget(m_year);
    holidayLayout->addLayout(date, 1, 0, 1, 2);
    layout->addWidget(holidays);
    layout->addStretch();

    // These connections are made after the initial setCurrentIndex calls, so loading does not
    // write back into the model. From then on the model's indices always match the combos.
    connect(m_month, &QComboBox::currentIndexChanged, this, [this](int i) { m_model.m_monthIndex = i; });
    connect(m_day, &QComboBox::currentIndexChanged, this, [this](int i) { m_model.m_dayIndex = i; });
    connect(m_year, &QComboBox::currentIndexChanged, this, [this](int i) { m_model.m_yearIndex = i; });
    // Both lists are filled only after MakeHolidayGroup has set the list and button pointers.
    // Passing -1 leaves no row selected.
    ShowList(false, -1);
    ShowList(true, -1);
}

// The expiring flag picks which set of member pointers gets this group's list and buttons. The
// flag is captured by value in the button slots.
QWidget* CTabTimeCalendar::MakeHolidayGroup(const QString& title, bool expiring)
{
    auto* box = new QGroupBox(title, this);
    auto* layout = new QGridLayout(box);
    auto* list = new QListWidget(box);
    auto* add = new QPushButton(QStringLiteral("<< Add"), box);
    auto* remove = new QPushButton(QStringLiteral("Delete"), box);
    add->setEnabled(MayChange());
    remove->setEnabled(MayChange());
    // The list spans three grid rows in column 0, with the buttons stacked in column 1.
    layout->addWidget(list, 0, 0, 3, 1);
    layout->addWidget(add, 0, 1);
    layout->addWidget(remove, 1, 1);
    (expiring ? m_expiringList : m_nonExpiringList) = list;
    (expiring ? m_addExpiring : m_addNonExpiring) = add;
    (expiring ? m_deleteExpiring : m_deleteNonExpiring) = remove;
    connect(add, &QPushButton::clicked, this, [this, expiring] { OnAdd(expiring); });
    connect(remove, &QPushButton::clicked, this, [this, expiring] { OnDelete(expiring); });
    return box;
}

// Rebuilds the list from scratch each time. Each item carries its entry's Data under Qt::UserRole
// beside the shown Text.
void CTabTimeCalendar::ShowList(bool expiring, int selected)
{
    const CHolidayList& entries = expiring ? m_model.m_expiring : m_model.m_nonExpiring;
    QListWidget* list = List(expiring);
    list->clear();
    for (int i = 0; i < entries.Count(); ++i) {
        auto* item = new QListWidgetItem(entries.Text(i), list);
        item->setData(Qt::UserRole, entries.Data(i));
    }
    list->setCurrentRow(selected);
    // Add stays enabled only when changes are allowed and the model's list reports room.
    AddButton(expiring)->setEnabled(MayChange() && entries.CanAdd());
}

void CTabTimeCalendar::OnAdd(bool expiring)
{
    // After a successful add, the last row is selected. For example, with three entries after the
    // add, row 2 is selected.
    const bool added = expiring ? m_model.AddExpiring() : m_model.AddNonExpiring();
    if (added)
        ShowList(expiring, (expiring ? m_model.m_expiring : m_model.m_nonExpiring).Count() - 1);
}

void CTabTimeCalendar::OnDelete(bool expiring)
{
    CHolidayList& entries = expiring ? m_model.m_expiring : m_model.m_nonExpiring;
    QListWidget* list = List(expiring);
    // When nothing is selected, -1 is passed to the model, even if currentRow still names a row.
    // The model's Delete decides what to do in that case.
    const int row = list->selectedItems().isEmpty() ? -1 : list->currentRow();
    if (m_model.Delete(entries, row))
        ShowList(expiring, -1);
}

void CTabTimeCalendar::TakeDownlightTimes(CTimeCalendarModel& model) const
{
    // A field left alone holds the stored time, even one it cuts short, and
    // not a time an Apply refused before he undid it.
    QString on;
    QString off;
    model.StoredDownlightTimes(on, off);
    model.m_downlightOn = OperatorEntry(*m_on).value_or(on);
    model.m_downlightOff = OperatorEntry(*m_off).value_or(off);
}

// The downlight times are taken from the fields before the model stores them.
void CTabTimeCalendar::Store()
{
    TakeDownlightTimes(m_model);
    m_model.Store();
    // A refused time stays an entry against what is stored.
    QString on;
    QString off;
    m_model.StoredDownlightTimes(on, off);
    // If the model refused a time such as 25:00, the stored time stays different from
    // m_downlightOn, and that field is not marked stored.
    if (m_model.m_downlightOn == on)
        EntryStored(*m_on);
    if (m_model.m_downlightOff == off)
        EntryStored(*m_off);
}

bool CTabTimeCalendar::Edited() const
{
    // Works on a copy, so that reading the fields from this const method leaves m_model untouched.
    CTimeCalendarModel shown = m_model;
    TakeDownlightTimes(shown);
    return shown.Differs();
}
