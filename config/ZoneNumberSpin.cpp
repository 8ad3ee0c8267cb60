#include "config/ZoneNumberSpin.h"

#include <QLineEdit>
#include <QSignalBlocker>

ZoneNumberSpin::ZoneNumberSpin(int maximum, QWidget* parent) : QSpinBox(parent)
{
    setRange(0, maximum);
    // Measured on the numbers, before any blank could shrink it.
    setMinimumWidth(sizeHint().width());
    // The text was made before the change was told: once moved, it shows the number.
    connect(this, &QSpinBox::valueChanged, this, [this] {
        if (!m_beyondRange)
            return;
        m_beyondRange = false;
        lineEdit()->setText(textFromValue(value()));
    });
}

void ZoneNumberSpin::ShowZone(int zone)
{
    const QSignalBlocker quiet(this);
    m_beyondRange = zone > maximum();
    setValue(zone);
    // The blank text must be drawn even when the value stood at the top before.
    lineEdit()->setText(textFromValue(value()));
}

QString ZoneNumberSpin::textFromValue(int value) const
{
    return m_beyondRange ? QString() : QSpinBox::textFromValue(value);
}
