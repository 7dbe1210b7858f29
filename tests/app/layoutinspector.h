#pragma once

#include <QRectF>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

// Walks what a window shows and lists what a person would see as broken: a
// text or control that sticks out of the window or out of the card, row or
// clipping item around it (a scrolling view bounds it by what can be scrolled
// into sight), and texts or controls drawn over one another. Hidden items,
// fully transparent ones and empty texts are left out; elided text counts by
// what it draws. Owned by the test that asks.
class LayoutInspector
{
public:
    explicit LayoutInspector(QQuickWindow *window);

    // One line per fault; empty when the layout holds.
    QStringList faults();

private:
    struct Bound {
        QRectF rect;
        QString name;
    };
    struct Shown {
        QQuickItem *item;
        QRectF rect;
        bool isText;
    };

    void walk(QQuickItem *item, QList<Bound> bounds, QRectF visible);
    void checkInside(QQuickItem *item, const QRectF &rect, const QList<Bound> &bounds);
    void checkOverlaps();

    QQuickWindow *m_window;
    QList<Shown> m_shown;
    QStringList m_faults;
};
