#pragma once

#include <QSpinBox>

// A spin of time-zone numbers that stands blank on a stored number beyond its
// range: standing at its top would show a zone the record does not have.
class ZoneNumberSpin : public QSpinBox
{
    Q_OBJECT
public:
    ZoneNumberSpin(int maximum, QWidget* parent);

    // Shows a stored zone without telling anyone of a change.
    void ShowZone(int zone);
    // The stored zone is beyond the range and the operator has neither moved
    // the spin nor typed in it.
    bool ShowsNoZone() const { return m_beyondRange; }

signals:
    // The operator moved the spin or typed in it, even the number it stood at.
    void ZoneEntered();

protected:
    QString textFromValue(int value) const override;

private:
    bool m_beyondRange = false;
};
