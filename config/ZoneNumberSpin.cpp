#include "config/ZoneNumberSpin.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

ZoneNumberSpin::ZoneNumberSpin(int maximum, QWidget* parent) : QSpinBox(parent)
{
    setRange(0, maximum);
    // Measured on the numbers, before any blank could shrink it.
    setMinimumWidth(sizeHint().width());
    // The text was made before the change was told: once moved, it shows the number.
    connect(this, &QSpinBox::valueChanged, this, [this] {
        if (m_beyondRange) {
            m_beyondRange = false;
            lineEdit()->setText(textFromValue(value()));
        }
        emit ZoneEntered();
    });
    // A number typed is the operator's, even the one the spin stood at; a
    // blank or a sign typed over the blank is no number.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_beyondRange || std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
            return;
        m_beyondRange = false;
        emit ZoneEntered();
    });
}

void ZoneNumberSpin::ShowZone(int zone)
{
    const QSignalBlocker quiet(this);
    m_beyondRange = zone > maximum();
    // At the top, as a spin that does not wrap stands; a wrapping one would
    // take the number round to 0.
    setValue(std::min(zone, maximum()));
    // The blank text must be drawn even when the value stood at the top before.
    lineEdit()->setText(textFromValue(value()));
}

QString ZoneNumberSpin::textFromValue(int value) const
{
    return m_beyondRange ? QString() : QSpinBox::textFromValue(value);
}
