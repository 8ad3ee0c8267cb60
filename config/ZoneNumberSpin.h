#pragma once

#include <QSpinBox>

// A spin of time-zone numbers that stands blank on a stored number beyond its
// range: standing at its top would show a zone the relay does not have.
class ZoneNumberSpin : public QSpinBox
{
    Q_OBJECT
public:
    ZoneNumberSpin(int maximum, QWidget* parent);

    // Shows a stored zone without telling anyone of a change.
    void ShowZone(int zone);
    // The stored zone is beyond the range and the spin has not been moved.
    bool ShowsNoZone() const { return m_beyondRange; }

protected:
    QString textFromValue(int value) const override;

private:
    bool m_beyondRange = false;
};
