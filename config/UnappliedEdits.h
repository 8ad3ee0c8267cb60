#pragma once

#include <QObject>

class QEvent;
class QWidget;

// Whether the operator has worked a control of a settings sheet's pages
// since the sheet opened or was last applied or cancelled: a key pressed in
// one, a click on one, a wheel turned over one. Moving between tabs or
// between fields changes nothing. It may take a click that changed nothing
// for a change, never the other way round.
class UnappliedEdits : public QObject
{
public:
    // pages: the sheet's tabs; the watcher lives as long as they do.
    explicit UnappliedEdits(QWidget* pages);

    bool Pending() const { return m_pending; }
    void Clear() { m_pending = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsInAPage(const QWidget* widget) const;

    QWidget* m_pages;
    bool m_pending = false;
};
