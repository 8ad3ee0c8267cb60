/*
 * Fixes a page's right when it is built, and routes a store to Store or StoreOpenControls by it.
 */
#include "config/INetworkSettingsPage.h"

#include "common/SharedHelpers.h"

INetworkSettingsPage::INetworkSettingsPage(int right)
    : m_mayChange(right == kEveryOperator || OperatorHasPrivilege(right))
{
}

void StorePage(INetworkSettingsPage& page)
{
    if (page.MayChange())
        page.Store();
    else
        page.StoreOpenControls();
}
