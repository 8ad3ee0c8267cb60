/*
 * Lays out a settings sheet in the owner: a tab widget that takes all spare height, above a row of
 * Apply and Cancel buttons held to the left by a trailing stretch.
 */
#include "config/TabbedSheet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TabbedSheet BuildTabbedSheet(QWidget* owner)
{
    auto* layout = new QVBoxLayout(owner);
    auto* tabs = new QTabWidget(owner);
    TabbedSheet sheet{tabs, new QPushButton(QStringLiteral("Apply"), owner),
                      new QPushButton(QStringLiteral("Cancel"), owner)};
    layout->addWidget(sheet.tabs, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sheet.apply);
    buttons->addWidget(sheet.cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    return sheet;
}
