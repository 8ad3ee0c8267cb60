/*
 * Builds the notice shown after a daylight-saving change. It holds two fixed lines saying the new
 * time was sent, plus one line naming by letter any networks still owed it, and passes them with
 * its title to CDstNoticeDlg.
 */
#include "app/CDlgDstTimeSent.h"

#include "database/NetworkLetter.h"

namespace {
QStringList NoticeLines(const std::vector<int>& stillOwed)
{
    QStringList lines{QStringLiteral("The application has detected Daylight Saving Time change in your installation."),
                      QStringLiteral("Updated date and time has been sent to the networks.")};
    QStringList letters;
    for (int net : stillOwed)
        letters << QString(NetworkLetter(net));
    // One owed network gets the singular wording, and two or more are joined by a comma and space
    // under the plural wording. An empty list adds no third line.
    if (letters.size() == 1)
        lines << QStringLiteral("Network %1 could not be reached: its time will be sent when it answers.").arg(letters[0]);
    else if (letters.size() > 1)
        lines << QStringLiteral("Networks %1 could not be reached: their time will be sent when they answer.")
                     .arg(letters.join(QStringLiteral(", ")));
    return lines;
}
} // namespace

CDlgDstTimeSent::CDlgDstTimeSent(QWidget* parent, const std::vector<int>& stillOwed)
    : CDstNoticeDlg(QStringLiteral("DST Changed, installation time sent"), NoticeLines(stillOwed), parent)
{
}
