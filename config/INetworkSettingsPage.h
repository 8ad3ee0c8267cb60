#pragma once

// A page of the network settings editor or of node setup: Store takes what
// its controls hold into the document. Only its editor calls it, in its fixed
// order, through StorePage.
class INetworkSettingsPage
{
public:
    // The right of a page whose controls every operator may change.
    static constexpr int kEveryOperator = -1;

    virtual void Store() = 0;
    // Stored in place of Store for an operator without the page's right: what
    // the page leaves enabled for every operator.
    virtual void StoreOpenControls() {}
    // Whether its controls hold a change it has not stored since it loaded:
    // the link's switches wait for Apply or Cancel while one does.
    virtual bool Edited() const = 0;
    // Asked of every page before any stores: false, after telling the
    // operator, when a field holds text its panel cannot keep.
    virtual bool CheckPanelTexts() const { return true; }

    // Whether the operator who opened the page holds its right; the page
    // enables its settings controls by it.
    bool MayChange() const { return m_mayChange; }

protected:
    // Takes the logged-in operator's right as the page is built, so that what
    // it stores always matches what it let him change.
    explicit INetworkSettingsPage(int right);
    ~INetworkSettingsPage() = default;

private:
    bool m_mayChange;
};

// The one way an editor stores a page: a page whose controls stand disabled
// for want of its right stores nothing of them.
void StorePage(INetworkSettingsPage& page);
