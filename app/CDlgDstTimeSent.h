#pragma once

#include "app/CDstNoticeDlg.h"

#include <vector>

// After a daylight-saving change while connected: the new time has gone to
// the networks, but for those still owed it, which it names.
class CDlgDstTimeSent : public CDstNoticeDlg
{
    Q_OBJECT
public:
    explicit CDlgDstTimeSent(QWidget* parent = nullptr, const std::vector<int>& stillOwed = {});
};
