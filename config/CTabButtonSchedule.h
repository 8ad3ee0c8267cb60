/*
 * Declares the global button-schedule page. It keeps one list per relay, built from
 * ButtonScheduleValues, along with the loaded values and the document they are stored to and
 * reloaded from.
 */
#pragma once

#include "config/ButtonScheduleValues.h"
#include "config/INetworkSettingsPage.h"

#include <QWidget>

#include <array>

class CWFDoc;
class QComboBox;

// Which remote-transmitter button opens each of the relays A to D.
class CTabButtonSchedule : public QWidget, public INetworkSettingsPage
{
    Q_OBJECT
public:
    explicit CTabButtonSchedule(CWFDoc& doc, QWidget* parent = nullptr);

    void Store() override;
    bool Edited() const override;

    QComboBox* RelayList(int relay) const { return m_lists[relay]; }

private:
    ButtonScheduleValues Shown() const;

    CWFDoc& m_doc;
    ButtonScheduleValues m_values;
    std::array<QComboBox*, ButtonScheduleValues::kRelays> m_lists{};
};
