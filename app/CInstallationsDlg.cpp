/*
 * Lists either installations or backups, depending on the mode, as icon rows that each carry a
 * slot number. Every operation on the chosen row is passed to an InstallationsList. The list's
 * Fill supplies the rows, and the dialog shows them, offers Properties, Copy and Delete from a
 * context menu, renames labels in place in installations mode, and lets Browse bring in a file
 * from elsewhere. Accept asks the list for a path for the selected slot and keeps it in m_strPath
 * before closing. m_bFilling marks the times the code itself adds or retitles rows, so those are
 * not taken as renames.
 */
#include "app/CInstallationsDlg.h"

#include "common/SharedHelpers.h"
#include "database/CInstallation.h"
#include "database/WaitCursor.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Width and height, in pixels, of each row's icon.
constexpr int kIconSize = 32;

} // namespace

// The mode decides the title, the icons and whether labels can be edited. The first fill passes
// true for cleanUp, and refills after Browse pass false.
CInstallationsDlg::CInstallationsDlg(int mode, QWidget* parent) : QDialog(parent), m_list(mode)
{
    setWindowTitle(m_list.Title());
    auto* layout = new QVBoxLayout(this);
    m_rows = new QListWidget(this);
    m_rows->setViewMode(QListView::IconMode);
    m_rows->setIconSize(QSize(kIconSize, kIconSize));
    m_rows->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rows->setSortingEnabled(true);
    m_rows->setContextMenuPolicy(Qt::CustomContextMenu);
    // Editing by the edit key or by a click on a selected row works only for installations. AddRow
    // also gives only installation rows the editable flag, so both are needed for a rename.
    if (mode == InstallationsList::kInstallationsMode)
        m_rows->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    else
        m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_rows);
    layout->addWidget(new QLabel(QStringLiteral("If a backup does not appear, you have to specify its location."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* browse = buttons->addButton(QStringLiteral("&Browse"), QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &CInstallationsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CInstallationsDlg::reject);
    connect(browse, &QPushButton::clicked, this, &CInstallationsDlg::OnBrowse);
    // A double-click picks the row just as OK does.
    connect(m_rows, &QListWidget::itemDoubleClicked, this, &CInstallationsDlg::accept);
    connect(m_rows, &QListWidget::customContextMenuRequested, this, &CInstallationsDlg::OnContextMenu);
    // itemChanged also fires when code sets an item's text, so OnLabelEdited checks m_bFilling to
    // tell those changes from the operator's edits.
    connect(m_rows, &QListWidget::itemChanged, this, &CInstallationsDlg::OnLabelEdited);
    FillRows(true);
}

void CInstallationsDlg::FillRows(bool cleanUp)
{
    // Held for the whole refill, so clearing and re-adding rows raises no renames.
    m_bFilling = true;
    m_rows->clear();
    for (const InstallationsList::Row& row : m_list.Fill(cleanUp))
        AddRow(row);
    m_bFilling = false;
}

void CInstallationsDlg::AddRow(const InstallationsList::Row& row)
{
    const bool backups = m_list.Mode() == InstallationsList::kBackupsMode;
    // Saved and restored rather than cleared, so a call made during FillRows leaves the flag set
    // for the rest of the refill.
    const bool wasFilling = m_bFilling;
    m_bFilling = true;
    // A row with a date shows it on a second line under the name. Without a date, only the name is
    // shown.
    const QString text = row.date.isEmpty() ? row.text : row.text + QLatin1Char('\n') + row.date;
    auto* item = new QListWidgetItem(style()->standardIcon(backups ? QStyle::SP_DriveHDIcon : QStyle::SP_DirIcon), text);
    // The slot, not the row's position, identifies the entry, because sorting reorders the items.
    item->setData(Qt::UserRole, row.slot);
    if (!backups)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_rows->addItem(item);
    m_bFilling = wasFilling;
}

// Single selection means at most one item is selected. Returns nullopt when nothing is chosen.
std::optional<int> CInstallationsDlg::SelectedSlot() const
{
    const QList<QListWidgetItem*> selected = m_rows->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return selected.first()->data(Qt::UserRole).toInt();
}

// Copying applies to installations only, while deleting applies in either mode. Both still depend
// on what the list allows.
bool CInstallationsDlg::CanCopy() const
{
    return m_list.Mode() == InstallationsList::kInstallationsMode && m_list.CanCopyOrDelete();
}

bool CInstallationsDlg::CanDelete() const
{
    return m_list.CanCopyOrDelete();
}

void CInstallationsDlg::OnContextMenu(const QPoint& at)
{
    // A right-click on empty space shows no menu.
    if (!m_rows->itemAt(at))
        return;
    QMenu menu(this);
    menu.addAction(QStringLiteral("&Properties"), this, &CInstallationsDlg::OnProperties);
    if (m_list.Mode() == InstallationsList::kInstallationsMode)
        menu.addAction(QStringLiteral("&Copy"), this, &CInstallationsDlg::OnCopy)->setEnabled(CanCopy());
    menu.addAction(QStringLiteral("&Delete"), this, &CInstallationsDlg::OnDelete)->setEnabled(CanDelete());
    menu.exec(m_rows->viewport()->mapToGlobal(at));
}

void CInstallationsDlg::OnLabelEdited(QListWidgetItem* item)
{
    if (m_bFilling || m_list.Mode() != InstallationsList::kInstallationsMode)
        return;
    // The row shows what the file holds now: the new name, or the old one
    // when the new one was refused.
    const int slot = item->data(Qt::UserRole).toInt();
    m_list.Rename(slot, item->text());
    // The slot is loaded again so the label matches what was stored. If the load fails, the label
    // keeps the typed text.
    CInstallation installation(slot);
    if (installation.Load()) {
        // Guarded so that this setText does not come back here as another rename.
        m_bFilling = true;
        item->setText(installation.GetName());
        m_bFilling = false;
    }
}

void CInstallationsDlg::OnProperties()
{
    if (const std::optional<int> slot = SelectedSlot())
        ShowMessageBox(m_list.Properties(*slot));
}

void CInstallationsDlg::OnCopy()
{
    const std::optional<int> slot = SelectedSlot();
    // Nothing happens without a selection or when copying is not allowed. A cancelled folder
    // chooser returns an empty string, and nothing is copied.
    if (!slot || !CanCopy())
        return;
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Choose the directory to copy the installation to:"));
    if (!folder.isEmpty())
        m_list.Copy(*slot, folder);
}

void CInstallationsDlg::OnDelete()
{
    const std::optional<int> slot = SelectedSlot();
    if (!slot) {
        ShowMessageBox(QStringLiteral("Please select the installation to delete."));
        return;
    }
    // The row is removed only when the list reports that the delete succeeded, so a refused delete
    // leaves the view as it was.
    if (CanDelete() && m_list.Delete(*slot))
        delete m_rows->selectedItems().first();
}

void CInstallationsDlg::OnBrowse()
{
    if (m_list.Mode() == InstallationsList::kBackupsMode) {
        const QString path = QFileDialog::getOpenFileName(
            this, QString(), ProgramFolder(), QStringLiteral("Wardenfold Backups (*.wfb);;All files (*)"));
        // Filled again: the entry it took may have listed the set it displaced.
        if (!path.isEmpty() && m_list.BrowseBackup(path))
            FillRows(false);
        return;
    }
    const QString path =
        QFileDialog::getOpenFileName(this, QString(), ProgramFolder() + QStringLiteral("/Installations"),
                                     QStringLiteral("Wardenfold Installations (*.wfi);;All files (*)"));
    // Installations are looked for under the program folder's Installations subfolder. The rows
    // are refilled only when the list takes the chosen file.
    if (!path.isEmpty() && m_list.BrowseInstallation(path))
        FillRows(false);
}

void CInstallationsDlg::accept()
{
    // Cleared first, before any check, so the request is gone even when the dialog is rejected or
    // stays open.
    ClearPendingNodeRequest();
    // A restore brings installations back, so it needs none to exist.
    if (m_list.Mode() == InstallationsList::kInstallationsMode && !m_list.HasValidInstallation()) {
        reject();
        return;
    }
    const std::optional<int> slot = SelectedSlot();
    // Asked before the wait cursor, which would say the program is busy.
    if (slot && m_list.Mode() == InstallationsList::kBackupsMode && !m_list.ConfirmRestore(*slot))
        return;
    // The wait cursor lasts until wait goes out of scope, covering Accept and the close.
    const WaitCursor wait;
    // A returned path closes the dialog with the path kept in m_strPath. nullopt leaves the dialog
    // open for another choice.
    if (const std::optional<QString> path = m_list.Accept(slot)) {
        m_strPath = *path;
        QDialog::accept();
    }
}
