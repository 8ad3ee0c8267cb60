#include "config/ZoneNumberSpin.h"

#include <QLineEdit>
#include <QSignalBlocker>

ZoneNumberSpin::ZoneNumberSpin(int maximum, QWidget* parent) : QSpinBox(parent)
{
    setRange(0, maximum);
    connect(this, &QSpinBox::valueChanged, this, [this] { m_beyondRange = false; });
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
