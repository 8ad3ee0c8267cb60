/*
 * Draws one day as a grey bar with period rectangles and an optional time scale, and turns mouse
 * input into period edits. CQZState holds every property and period; m_edit is built on that same
 * state, so a drag changes the periods it holds, and the bar repaints after each change. Presses,
 * drags and double clicks edit the periods, either directly or through the range dialog, and each
 * result is reported through the handlers the container installs. The tooltip text follows the
 * period under the mouse and appears through a single-shot timer. No tooltip shows until OnCreate
 * has run, and SetProperty marks the control modified while Load and Save clear it.
 */
#include "zonectl/CQZCtrl.h"

#include "zonectl/CQZGeometry.h"
#include "zonectl/CQZRangeDlg.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

const QColor kBarColour(192, 192, 192);
const QColor kPeriodColour(0, 0, 128);

// Periods start below the scale's base line when the scale is shown, and just under the top line
// when it is not.
constexpr int kPeriodTopWithScale = 17;
constexpr int kPeriodTopWithoutScale = 3;
constexpr int kPeriodBottomMargin = 2;
// Ticks rise from the base line at y 15: half-hour ticks to y 12, hour ticks to y 10, and labels
// sit on y 9.
constexpr int kScaleBaseLine = 15;
constexpr int kHalfHourTickTop = 12;
constexpr int kHourTickTop = 10;
constexpr int kLabelBaseline = 9;
constexpr int kTopLine = 1;
// Forty-eight half-hour slots and 24 hours; eight label steps of three hours give the labels 3 to
// 21.
constexpr int kHalfHours = 48;
constexpr int kHours = 24;
constexpr int kLabelSteps = 8;
constexpr int kHoursPerLabel = 3;

constexpr const char* kCreationToolTip = "Time Zone control";
// The tooltip's automatic delay; it stays up ten times as long.
constexpr int kToolTipDelayMs = 150;
constexpr int kToolTipShownMs = 10 * kToolTipDelayMs;
constexpr int kSizeHintWidth = 288;
constexpr int kSizeHintHeight = 32;

// Any button other than left, right or middle maps to 0.
int ButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return QZ::kLeftButton;
    case Qt::RightButton:
        return QZ::kRightButton;
    case Qt::MiddleButton:
        return QZ::kMiddleButton;
    default:
        return 0;
    }
}

// Bits combine, so Shift with Ctrl gives kShiftMask | kCtrlMask; other modifiers are dropped.
int ShiftCode(Qt::KeyboardModifiers modifiers)
{
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= QZ::kShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= QZ::kCtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= QZ::kAltMask;
    return shift;
}

} // namespace

CQZCtrl::CQZCtrl(QWidget* parent) : QWidget(parent)
{
    // Period tooltips follow the mouse with no button down.
    setMouseTracking(true);
    m_toolTipDelay.setSingleShot(true);
    m_toolTipDelay.setInterval(kToolTipDelayMs);
    // The check is made again when the timer fires, because the setting or the text can change
    // during the 150 ms wait; the tooltip shows at the position ShowToolTipAfterDelay stored.
    connect(&m_toolTipDelay, &QTimer::timeout, this, [this] {
        if (ToolTipShown())
            QToolTip::showText(m_toolTipPos, m_toolTipText, this, {}, kToolTipShownMs);
    });
}

ZcResult CQZCtrl::GetProperty(std::int32_t dispid, QVariant* value) const
{
    return m_state.GetProperty(dispid, value);
}

ZcResult CQZCtrl::SetProperty(std::int32_t dispid, const QVariant& value)
{
    const ZcResult result = m_state.SetProperty(dispid, value);
    // Active changes nothing on screen and is not the control's state; the
    // tooltip switch counts only once there is a tooltip to switch.
    if (result == ZC_S_OK && dispid != QZ::DISPID_Active) {
        if (dispid != QZ::DISPID_ShowToolTip || m_toolTipCreated)
            m_modified = true;
        // Only a successful set repaints; a rejected value leaves both the screen and the modified
        // flag as they were.
        update();
    }
    return result;
}

bool CQZCtrl::Load(const CQZState::PersistReader& read)
{
    const bool loaded = m_state.Load(read);
    // Cleared even when Load returns false, since CQZState then resets any unreadable property to
    // its default.
    m_modified = false;
    update();
    return loaded;
}

bool CQZCtrl::Save(const CQZState::PersistWriter& write)
{
    // On failure m_modified stays as it was, so the container still sees unsaved changes.
    if (!m_state.Save(write))
        return false;
    m_modified = false;
    return true;
}

void CQZCtrl::OnCreate()
{
    // Repeated calls do nothing, so a second attach keeps the current tooltip text.
    if (m_toolTipCreated)
        return;
    m_toolTipCreated = true;
    m_toolTipText = QString::fromLatin1(kCreationToolTip);
    // Replaces the fixed text with the zone text from the state; for the mirror zone that text is
    // empty and no tooltip shows.
    UpdateToolTipText(0);
}

QSize CQZCtrl::sizeHint() const
{
    return {kSizeHintWidth, kSizeHintHeight};
}

bool CQZCtrl::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // The bar keeps its own, shorter delay.
        const auto* help = static_cast<QHelpEvent*>(event);
        // Returning true below keeps QWidget from showing a tooltip of its own; when tooltips are
        // off, any visible tooltip is hidden.
        if (ToolTipShown())
            ShowToolTipAfterDelay(help->globalPos());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void CQZCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(m_state.Font());
    const int w = width();
    const int h = height();
    // The bottom line at h - 1 is drawn over the fill; without the scale, a line at y 1 closes the
    // bar at the top.
    painter.fillRect(0, 0, w, h, kBarColour);
    painter.setPen(Qt::black);
    painter.drawLine(0, h - 1, w, h - 1);
    if (m_state.ShowTimeScale()) {
        DrawPeriods(painter, kPeriodTopWithScale);
        DrawTimeScale(painter);
    } else {
        DrawPeriods(painter, kPeriodTopWithoutScale);
        painter.drawLine(0, kTopLine, w, kTopLine);
    }
}

// Rectangles come from the size the bar has now, so a resized bar never shows
// stale periods.
void CQZCtrl::DrawPeriods(QPainter& painter, int topOffset) const
{
    const int w = width();
    for (int p = 0; p < QZ::kPeriodCount; ++p) {
        const CQZState::Period& period = m_state.PeriodAt(p);
        // PeriodToRect spans the whole height from top 0, so the offset and the margin cut the
        // fill. With height 32 and the scale shown: top 17, fill height 32 - 2 - 17 = 13.
        const CQZGeometry::Rect rect = CQZGeometry::PeriodToRect(period.begin, period.end, w, height());
        if (rect.IsEmpty())
            continue;
        const int top = rect.top + topOffset;
        const int fillHeight = rect.bottom - kPeriodBottomMargin - top;
        // A bar too short for the offset draws no periods; for example, height 19 with the scale
        // gives 19 - 2 - 17 = 0.
        if (fillHeight <= 0)
            continue;
        // A period past midnight is drawn in two pieces. With width 288, 22:00 to 02:00 gives left
        // 264 and right 312, so it fills x 264 to 288, then 0 to 24.
        if (rect.right > w) {
            painter.fillRect(rect.left, top, w - rect.left, fillHeight, kPeriodColour);
            painter.fillRect(0, top, rect.right - w, fillHeight, kPeriodColour);
        } else {
            painter.fillRect(rect.left, top, rect.right - rect.left, fillHeight, kPeriodColour);
        }
    }
}

void CQZCtrl::DrawTimeScale(QPainter& painter) const
{
    const int w = width();
    painter.drawLine(0, kScaleBaseLine, w, kScaleBaseLine);
    // Integer division spreads the ticks evenly; at width 288 they fall every 6 px.
    for (int i = 1; i < kHalfHours; ++i) {
        const int x = w * i / kHalfHours;
        painter.drawLine(x, kScaleBaseLine, x, kHalfHourTickTop);
    }
    const QFontMetrics metrics(m_state.Font());
    for (int k = 1; k < kLabelSteps; ++k) {
        const QString label = QString::number(k * kHoursPerLabel);
        const int x = w * k / kLabelSteps;
        // Each label is centred on its step by subtracting half its text width.
        painter.drawText(QPoint(x - metrics.horizontalAdvance(label) / 2, kLabelBaseline), label);
    }
    // Every second half-hour tick is drawn again taller, so full hours stand out.
    for (int i = 1; i < kHours; ++i) {
        const int x = w * i / kHours;
        painter.drawLine(x, kScaleBaseLine, x, kHourTickTop);
    }
}

void CQZCtrl::mousePressEvent(QMouseEvent* event)
{
    const bool editing = event->button() == Qt::LeftButton || event->button() == Qt::RightButton;
    // With editing disallowed, left and right presses return here, and no MouseDown fires for
    // them; a middle press still fires.
    if (editing && !m_state.EditingAllowed())
        return;
    if (event->button() == Qt::LeftButton) {
        m_edit.Press(event->position().toPoint(), size());
    } else if (event->button() == Qt::RightButton) {
        // A right click opens the dialog for the first free period, starting at 00:00 to 00:00;
        // when all periods are used, the bar only repaints.
        const int period = m_state.FirstFreePeriod();
        if (period >= 0)
            EditPeriod(period, 0, 0);
        update();
    }
    // For a right click this fires only after the dialog has closed.
    FireMouseDown(event);
}

void CQZCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // A move with neither left nor right held ends any drag still grabbed, so the edge stops
    // following the mouse.
    if (!(event->buttons() & (Qt::LeftButton | Qt::RightButton)) && m_edit.Dragging()) {
        m_edit.Release();
        update();
    }
    const int grabbed = m_edit.GrabbedPeriod();
    // The grabbed period is copied before Move so that FireEntries can tell which edge moved.
    const CQZState::Period before = grabbed >= 0 ? m_state.PeriodAt(grabbed) : CQZState::Period{};
    if (m_edit.Move(point, size())) {
        FireEntries(grabbed, before, false);
        update();
    }
    // The text follows the highest-numbered period whose edge is under the point; off any edge it
    // keeps its last text.
    const int period = m_edit.LastPeriodAt(point, size());
    if (period >= 0)
        UpdateToolTipText(period + 1);
    // Starts the delay only while no tooltip is visible; UpdateToolTipText already refreshes one
    // that is showing.
    if (ToolTipShown() && !QToolTip::isVisible())
        ShowToolTipAfterDelay(event->globalPosition().toPoint());
}

void CQZCtrl::leaveEvent(QEvent* event)
{
    // Stops a pending delay so the tooltip cannot appear after the pointer has left.
    m_toolTipDelay.stop();
    QWidget::leaveEvent(event);
}

void CQZCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_edit.Release();
        update();
    }
}

void CQZCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_state.EditingAllowed())
        return;
    // Edits the lowest-numbered period under the point, while the tooltip names the highest one.
    const int period = m_edit.FirstPeriodAt(event->position().toPoint(), size());
    if (period >= 0) {
        const CQZState::Period& p = m_state.PeriodAt(period);
        EditPeriod(period, p.begin, p.end);
    }
    // The press before the double click may have grabbed an edge; releasing it stops a later move
    // from dragging that edge.
    m_edit.Release();
    update();
}

void CQZCtrl::EditPeriod(int period, int begin, int end)
{
    CQZRangeDlg dialog(this);
    dialog.SetLabel(tr("Enter range for Time period %1:").arg(period + 1));
    dialog.SetBegin(begin);
    dialog.SetEnd(end);
    // The state changes only on OK. If the fields were not both taken as times, Begin and End
    // return the values given, and SetPeriod stores them again, clamped to 0 to 1440.
    if (dialog.exec() == QDialog::Accepted) {
        const CQZState::Period before = m_state.PeriodAt(period);
        m_state.SetPeriod(period, dialog.Begin(), dialog.End());
        // Entered makes both edges fire; otherwise only an edge whose value changed fires.
        FireEntries(period, before, dialog.Entered());
    }
}

void CQZCtrl::UpdateToolTipText(int which)
{
    // which 0 selects the zone text and n selects period n, counted from 1.
    m_toolTipText = m_state.ToolTipText(which);
    if (QToolTip::isVisible() && ToolTipShown())
        QToolTip::showText(QCursor::pos(), m_toolTipText, this, {}, kToolTipShownMs);
}

bool CQZCtrl::ToolTipShown() const
{
    // The tooltip needs OnCreate to have run, the ShowToolTip property to be on and text that is
    // not empty.
    return m_toolTipCreated && m_state.ShowToolTip() && !m_toolTipText.isEmpty();
}

void CQZCtrl::ShowToolTipAfterDelay(const QPoint& globalPos)
{
    m_toolTipPos = globalPos;
    m_toolTipDelay.start();
}

void CQZCtrl::FireMouseDown(const QMouseEvent* event)
{
    if (!m_mouseDown)
        return;
    const QPoint point = event->position().toPoint();
    // x and y are in widget coordinates, taken from the press itself.
    m_mouseDown(ButtonCode(event->button()), ShiftCode(event->modifiers()), point.x(), point.y());
}

// Both of the dialog's times count as entered; a drag enters what it moved.
void CQZCtrl::FireEntries(int period, const CQZState::Period& before, bool both)
{
    if (!m_entry)
        return;
    const CQZState::Period& now = m_state.PeriodAt(period);
    // For example, dragging a begin from 60 to 90 fires only the begin's dispatch identifier.
    if (both || now.begin != before.begin)
        m_entry(QZ::BeginDispid(period));
    if (both || now.end != before.end)
        m_entry(QZ::EndDispid(period));
}
