/*
 * Builds a table of modem lines and a dialing-location form, then fills both from the stored
 * settings through Load. Add and Remove change only the table; nothing is written until OK, when
 * accept calls Save, which writes the lines first and then the location. The dialog closes only
 * when both writes succeed. Each row's identifier rides on its device cell under kIdRole, and both
 * Save and OnAddLine read it from there.
 */
#include "app/CModemLinesDlg.h"

#include "link/CountryTable.h"
#include "link/DialingLocation.h"
#include "link/ModemLines.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The order of these columns matches the header labels set in the constructor, and kColumnCount
// sizes the table.
enum Column { kDevice, kName, kColumnCount };
// The line's identifier is kept as data on the device item under this role; it is not shown in any
// column.
constexpr int kIdRole = Qt::UserRole;
} // namespace

CModemLinesDlg::CModemLinesDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Modem Lines and Dialing Location"));
    auto* layout = new QVBoxLayout(this);

    auto* linesGroup = new QGroupBox(QStringLiteral("Modem lines"), this);
    auto* linesLayout = new QVBoxLayout(linesGroup);
    m_lines = new QTableWidget(0, kColumnCount, linesGroup);
    m_lines->setHorizontalHeaderLabels({QStringLiteral("Device"), QStringLiteral("Name")});
    m_lines->horizontalHeader()->setStretchLastSection(true);
    linesLayout->addWidget(m_lines);
    auto* lineButtons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("&Add"), linesGroup);
    auto* remove = new QPushButton(QStringLiteral("&Remove"), linesGroup);
    lineButtons->addWidget(add);
    lineButtons->addWidget(remove);
    lineButtons->addStretch();
    linesLayout->addLayout(lineButtons);
    layout->addWidget(linesGroup);

    auto* locationGroup = new QGroupBox(QStringLiteral("Dialing from"), this);
    auto* form = new QFormLayout(locationGroup);
    m_country = new QComboBox(locationGroup);
    // Each entry shows the country's name and dial code and carries the country id as item data,
    // so Load and Save look countries up by id and not by position.
    for (const Country& country : Countries())
        m_country->addItem(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(country.name), QString::number(country.dialCode)),
                           country.id);
    m_areaCode = new QLineEdit(locationGroup);
    m_outsideLine = new QLineEdit(locationGroup);
    m_longDistance = new QLineEdit(locationGroup);
    m_international = new QLineEdit(locationGroup);
    form->addRow(QStringLiteral("Country:"), m_country);
    form->addRow(QStringLiteral("Area code:"), m_areaCode);
    form->addRow(QStringLiteral("Outside line prefix:"), m_outsideLine);
    form->addRow(QStringLiteral("Long-distance prefix:"), m_longDistance);
    form->addRow(QStringLiteral("International prefix:"), m_international);
    layout->addWidget(locationGroup);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(add, &QPushButton::clicked, this, &CModemLinesDlg::OnAddLine);
    connect(remove, &QPushButton::clicked, this, &CModemLinesDlg::OnRemoveLine);
    connect(buttons, &QDialogButtonBox::accepted, this, &CModemLinesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CModemLinesDlg::reject);
    Load();
}

// Appends at the end. Only the device cell carries the id, so a row's id must always be read from
// the kDevice column.
void CModemLinesDlg::AddRow(int id, const QString& device, const QString& name)
{
    const int row = m_lines->rowCount();
    m_lines->insertRow(row);
    auto* deviceItem = new QTableWidgetItem(device);
    deviceItem->setData(kIdRole, id);
    m_lines->setItem(row, kDevice, deviceItem);
    m_lines->setItem(row, kName, new QTableWidgetItem(name));
}

void CModemLinesDlg::Load()
{
    for (const ModemLineSetting& line : ModemLines::Load())
        AddRow(line.id, line.device, line.name);
    const DialingLocation location = DialingLocation::Load();
    // findData gives -1 when the stored country id is not in the list, and std::max then picks the
    // first country instead of leaving no selection.
    m_country->setCurrentIndex(std::max(0, m_country->findData(location.countryId)));
    m_areaCode->setText(location.areaCode);
    m_outsideLine->setText(location.outsideLine);
    m_longDistance->setText(location.longDistance);
    m_international->setText(location.international);
}

void CModemLinesDlg::OnAddLine()
{
    // A new line takes an identifier no line had, so a stored choice never
    // moves to another modem.
    int id = 0;
    for (int row = 0; row < m_lines->rowCount(); ++row)
        id = std::max(id, m_lines->item(row, kDevice)->data(kIdRole).toInt() + 1);
    // When the next id would reach ModemLines::kMaxLines, no row is added and the operator is not
    // told.
    if (id >= ModemLines::kMaxLines)
        return;
    AddRow(id, QString(), QString());
    // Selects the new row's device cell, so the operator can type the device straight away.
    m_lines->setCurrentCell(m_lines->rowCount() - 1, kDevice);
}

void CModemLinesDlg::OnRemoveLine()
{
    // currentRow is -1 when no row is selected, and then nothing is removed.
    if (m_lines->currentRow() >= 0)
        m_lines->removeRow(m_lines->currentRow());
}

bool CModemLinesDlg::Save() const
{
    std::vector<ModemLineSetting> lines;
    for (int row = 0; row < m_lines->rowCount(); ++row) {
        const QTableWidgetItem* device = m_lines->item(row, kDevice);
        // The name is stored as an empty string when its cell holds no item.
        const QTableWidgetItem* name = m_lines->item(row, kName);
        lines.push_back({device->data(kIdRole).toInt(), device->text(), name ? name->text() : QString()});
    }
    // The location is written only after the lines are. If the location write then fails, the
    // lines stay stored even though the dialog remains open.
    if (!ModemLines::Save(lines))
        return false;

    DialingLocation location;
    // The current item's data is the country id set when the list was filled.
    location.countryId = m_country->currentData().toInt();
    location.areaCode = m_areaCode->text();
    location.outsideLine = m_outsideLine->text();
    location.longDistance = m_longDistance->text();
    location.international = m_international->text();
    return location.Save();
}

void CModemLinesDlg::accept()
{
    // On failure the dialog stays open with the operator's edits intact, so they can try again or
    // cancel.
    if (Save())
        QDialog::accept();
}
