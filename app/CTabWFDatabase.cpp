/*
 * Provides a settings tab with two groups. Optimize runs database compaction on the installation
 * document, and the event-log group clears the event log or splits it from a date typed as
 * mm/dd/yy. OnInitDialog fills in today's date and enables all four controls only when the
 * operator holds the configure-installation privilege. Clear and split each need OK in a
 * confirmation box first, and all three operations run under a wait cursor.
 */
#include "app/CTabWFDatabase.h"

#include "app/CWFDoc.h"
#include "app/DatabaseCompaction.h"
#include "common/SharedHelpers.h"
#include "database/EventLogMaintenance.h"
#include "database/GlobalRecordsets.h"
#include "database/SetupPrivileges.h"
#include "database/WaitCursor.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// In a Qt input mask each 9 accepts a digit that may be left blank, so the text can reach
// ParseSplitDate incomplete; validity is decided there.
const QString kDateMask = QStringLiteral("99/99/99");
} // namespace

CTabWFDatabase::CTabWFDatabase(CWFDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc)
{
    setWindowTitle(QStringLiteral("Database"));
    auto* layout = new QVBoxLayout(this);

    auto* optimizeGroup = new QGroupBox(QStringLiteral("Optimize Database In Current Installation"), this);
    auto* optimizeLayout = new QHBoxLayout(optimizeGroup);
    auto* optimizeText = new QLabel(QStringLiteral("Optimizing the database will free unused memory in the network "
                                                   "controllers, and compress Wardenfold's internal databases."),
                                    optimizeGroup);
    optimizeText->setWordWrap(true);
    optimizeLayout->addWidget(optimizeText, 1);
    m_optimize = new QPushButton(QStringLiteral("Optimize"), optimizeGroup);
    optimizeLayout->addWidget(m_optimize);
    layout->addWidget(optimizeGroup);

    auto* logGroup = new QGroupBox(QStringLiteral("Event log"), this);
    auto* logLayout = new QVBoxLayout(logGroup);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("Date from which to split event log:"), logGroup));
    m_date = new QLineEdit(logGroup);
    m_date->setInputMask(kDateMask);
    dateRow->addWidget(m_date);
    logLayout->addLayout(dateRow);
    auto* buttons = new QHBoxLayout;
    m_clear = new QPushButton(QStringLiteral("&Clear event log"), logGroup);
    m_split = new QPushButton(QStringLiteral("&Split event log"), logGroup);
    buttons->addWidget(m_clear);
    buttons->addWidget(m_split);
    logLayout->addLayout(buttons);
    layout->addWidget(logGroup);
    layout->addStretch();

    connect(m_optimize, &QPushButton::clicked, this, &CTabWFDatabase::OnOptimize);
    connect(m_clear, &QPushButton::clicked, this, &CTabWFDatabase::OnClearEventLog);
    connect(m_split, &QPushButton::clicked, this, &CTabWFDatabase::OnSplitEventLog);
    OnInitDialog();
}

void CTabWFDatabase::OnInitDialog()
{
    // The field starts at today's date, formatted by the same maintenance code that later parses
    // it.
    m_date->setText(EventLogMaintenance::FormatSplitDate(Clock::Current().NowLocal().date()));
    const bool allowed = OperatorHasPrivilege(SetupPrivilege::ConfigureInstallation);
    // The casts give the braced list a single element type, so button and line-edit pointers can
    // share one loop.
    for (QWidget* control : {static_cast<QWidget*>(m_optimize), static_cast<QWidget*>(m_clear),
                             static_cast<QWidget*>(m_split), static_cast<QWidget*>(m_date)})
        control->setEnabled(allowed);
}

void CTabWFDatabase::OnOptimize()
{
    const WaitCursor wait;
    DatabaseCompaction::Optimize(m_doc);
}

void CTabWFDatabase::OnClearEventLog()
{
    // Any answer other than IDOK leaves the event log untouched.
    if (ShowMessageBox(QStringLiteral("This will permanently clear the event log database."), MbButtons::OkCancel)
        != IDOK)
        return;
    bool cleared = false;
    {
        const WaitCursor wait;
        cleared = EventLogMaintenance::ClearEventLog(g_setEventLog);
    }
    // A failed clear shows no message here.
    if (cleared)
        ShowMessageBox(QStringLiteral("Event Log Cleared."));
}

void CTabWFDatabase::OnSplitEventLog()
{
    // The current date is passed along with the text. An empty optional means the text could not
    // be read as a date.
    const std::optional<QDate> date = EventLogMaintenance::ParseSplitDate(m_date->text(), Clock::Current().NowLocal().date());
    if (!date) {
        // The date is checked before the confirmation box, so the operator is never asked to
        // confirm a split that cannot run.
        ShowMessageBox(QStringLiteral("Please enter the date from which to split the event log as mm/dd/yy."),
                       MbButtons::Ok, MbIcon::Exclamation);
        return;
    }
    if (ShowMessageBox(QStringLiteral("This will permanently split the Event Log database."), MbButtons::OkCancel)
        != IDOK)
        return;
    const WaitCursor wait;
    // Splitting works from the document's installation folder, whereas clearing works on the
    // global event-log recordset.
    EventLogMaintenance::SplitEventLog(m_doc.m_strInstallationFolder, *date);
}
