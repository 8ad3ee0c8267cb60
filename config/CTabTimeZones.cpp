#include "config/CTabTimeZones.h"

#include "app/CToolTipCtrlEx.h"
#include "app/CWFDoc.h"
#include "config/CScheduleBar.h"
#include "config/CScheduleBarSource.h"
#include "config/PageLayout.h"
#include "config/PeriodValues.h"
#include "image/VLMemoryLayout.h"
#include "zonectl/QZIdentifiers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace {

constexpr int kMinutesPerHour = 60;

// Whether a zone record holds the time as hours and minutes, as storing it
// would write it.
bool HoldsAsStored(const std::array<std::uint8_t, 20>& record, int period, bool end, std::int32_t minutes)
{
    namespace Tz = VLLayout::TimeZone;
    const std::size_t hourAt = Tz::kPeriods + period * Tz::kPeriodSize + (end ? Tz::kEndHour : Tz::kStartHour);
    return minutes >= 0 && record[hourAt] == minutes / kMinutesPerHour && record[hourAt + 1] == minutes % kMinutesPerHour;
}

} // namespace

CTabTimeZones::CTabTimeZones(CWFDoc& doc, const char* pageClass, int firstZone, int lastZone, CScheduleBarSource& bars,
                             QWidget* parent)
    : QWidget(parent), INetworkSettingsPage(PageLayout::kGlobalProgrammingPrivilege), m_doc(doc), m_firstZone(firstZone)
{
    setObjectName(QString::fromLatin1(pageClass));
    // One grid, so that each zone's boxes and bar share a row.
    auto* grid = new QGridLayout(this);
    constexpr int kBarColumn = ValidDays::kColumns + 1;
    grid->addWidget(new QLabel(QStringLiteral("Valid Days"), this), 0, 1, 1, ValidDays::kColumns, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Valid Time Periods"), this), 0, kBarColumn, Qt::AlignHCenter);
    for (int c = 0; c < ValidDays::kColumns; ++c)
        grid->addWidget(new QLabel(QString::fromLatin1(ValidDays::kColumnHeads[c]), this), 1, c + 1, Qt::AlignHCenter);
    CToolTipCtrlEx tooltips;
    for (int zone = firstZone; zone <= lastZone; ++zone) {
        const int row = zone - firstZone + 2;
        grid->addWidget(new QLabel(QString::number(zone), this), row, 0);
        const ValidDays::Boxes valid = ValidDays::Load(doc, zone);
        std::array<QCheckBox*, ValidDays::kColumns>& boxes = m_days.emplace_back();
        for (int c = 0; c < ValidDays::kColumns; ++c) {
            boxes[c] = new QCheckBox(this);
            boxes[c]->setChecked(valid[c]);
            boxes[c]->setEnabled(MayChange());
            tooltips.AddWindowTool(boxes[c], ValidDays::Tooltip(c, zone));
            grid->addWidget(boxes[c], row, c + 1);
        }
        std::unique_ptr<CScheduleBar>& bar = m_bars.emplace_back(bars.Create(this));
        const bool first = zone == firstZone;
        bar->Widget()->setMinimumWidth(PageLayout::kBarMinimumWidth);
        bar->Widget()->setFixedHeight(first ? PageLayout::kTallBarHeight : PageLayout::kBarHeight);
        bar->SetTimeZoneNumber(zone);
        bar->SetShowToolTip(true);
        bar->SetShowTimeScale(first);
        bar->SetActive(MayChange());
        if (ILongProperties* properties = bar->Properties()) {
            std::array<std::uint8_t, 20> record{};
            doc.ExchangeTimeZone(record, *properties, zone, 1);
        }
        grid->addWidget(bar->Widget(), row, kBarColumn);
    }
    grid->setRowStretch(lastZone - firstZone + 3, 1);
    grid->setColumnStretch(kBarColumn, 1);
}

CTabTimeZones::~CTabTimeZones() = default;

void CTabTimeZones::Store()
{
    for (std::size_t row = 0; row < m_days.size(); ++row) {
        const int zone = m_firstZone + static_cast<int>(row);
        ValidDays::Boxes valid{};
        for (int c = 0; c < ValidDays::kColumns; ++c)
            valid[c] = m_days[row][c]->isChecked();
        ValidDays::Store(m_doc, zone, valid);
        // Without a bar the stored periods stay as they are; with one, each
        // time the bar still holds as loaded keeps its bytes. The bar then
        // holds what is stored, so that an entry counts once.
        if (ILongProperties* properties = m_bars[row]->Properties()) {
            std::array<std::uint8_t, 20> record{};
            m_doc.ExchangeTimeZone(record, *properties, zone, 0);
            m_doc.ExchangeTimeZone(record, *properties, zone, 1);
        }
    }
}

bool CTabTimeZones::Edited() const
{
    for (std::size_t row = 0; row < m_days.size(); ++row) {
        const ValidDays::Boxes stored = ValidDays::Load(m_doc, m_firstZone + static_cast<int>(row));
        for (int c = 0; c < ValidDays::kColumns; ++c) {
            if (m_days[row][c]->isChecked() != stored[c])
                return true;
        }
        if (BarEdited(row))
            return true;
    }
    return false;
}

// A period dragged, drawn or typed in the bar's range dialog reaches the
// page as the bar's properties and the bar's word of what was entered.
bool CTabTimeZones::BarEdited(std::size_t row) const
{
    const ILongProperties* bar = m_bars[row]->Properties();
    if (!bar)
        return false;
    PeriodValues stored;
    std::array<std::uint8_t, 20> record{};
    m_doc.ExchangeTimeZone(record, stored, m_firstZone + static_cast<int>(row), 1);
    for (int p = 0; p < QZ::kPeriodCount; ++p) {
        for (bool end : {false, true}) {
            const int dispid = end ? QZ::EndDispid(p) : QZ::BeginDispid(p);
            std::int32_t shown = 0;
            std::int32_t kept = 0;
            if (!bar->GetLong(dispid, &shown) || !stored.GetLong(dispid, &kept))
                continue;
            // The bar keeps the time it was given, drawable or not; what the
            // operator entered counts against the stored bytes.
            if (shown != kept || (bar->Entered(dispid) && !HoldsAsStored(record, p, end, shown)))
                return true;
        }
    }
    return false;
}

QCheckBox* CTabTimeZones::DayBox(int zone, int column) const
{
    const int row = zone - m_firstZone;
    if (row < 0 || row >= static_cast<int>(m_days.size()) || column < 0 || column >= ValidDays::kColumns)
        return nullptr;
    return m_days[row][column];
}

CScheduleBar* CTabTimeZones::Bar(int zone) const
{
    const int row = zone - m_firstZone;
    if (row < 0 || row >= static_cast<int>(m_bars.size()))
        return nullptr;
    return m_bars[row].get();
}
