/*
 * Declares the time and calendar page. The page's state lives in m_model. The widget pointers are
 * set up once when the page is built, and the getters expose them.
 */
#pragma once

#include "config/CTimeCalendarModel.h"
#include "config/INetworkSettingsPage.h"

#include <QWidget>

class CWFDoc;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The downlight on and off times and the non-expiring and expiring holidays.
class CTabTimeCalendar : public QWidget, public INetworkSettingsPage
{
    Q_OBJECT
public:
    explicit CTabTimeCalendar(CWFDoc& doc, QWidget* parent = nullptr);

    void Store() override;
    bool Edited() const override;

    QLineEdit* OnField() const { return m_on; }
    QLineEdit* OffField() const { return m_off; }
    // The flag picks the list: true for the expiring holidays, false for the non-expiring ones.
    // The two getters below follow the same rule.
    QListWidget* List(bool expiring) const { return expiring ? m_expiringList : m_nonExpiringList; }
    QPushButton* AddButton(bool expiring) const { return expiring ? m_addExpiring : m_addNonExpiring; }
    QPushButton* DeleteButton(bool expiring) const { return expiring ? m_deleteExpiring : m_deleteNonExpiring; }
    QComboBox* DayList() const { return m_day; }
    QComboBox* MonthList() const { return m_month; }
    QComboBox* YearList() const { return m_year; }

private:
    QWidget* MakeHolidayGroup(const QString& title, bool expiring);
    void OnAdd(bool expiring);
    void OnDelete(bool expiring);
    // Shows the list's entries, selects one and enables its "<< Add".
    void ShowList(bool expiring, int selected);
    // Takes the model as a parameter so that Edited can apply it to a copy instead of to m_model.
    void TakeDownlightTimes(CTimeCalendarModel& model) const;

    // The page's only copy of the times, holidays and date indices, loaded in the constructor.
    CTimeCalendarModel m_model;
    QLineEdit* m_on = nullptr;
    QLineEdit* m_off = nullptr;
    QListWidget* m_nonExpiringList = nullptr;
    QListWidget* m_expiringList = nullptr;
    QPushButton* m_addNonExpiring = nullptr;
    QPushButton* m_addExpiring = nullptr;
    QPushButton* m_deleteNonExpiring = nullptr;
    QPushButton* m_deleteExpiring = nullptr;
    QComboBox* m_month = nullptr;
    QComboBox* m_day = nullptr;
    QComboBox* m_year = nullptr;
};
