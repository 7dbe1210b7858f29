#pragma once

#include <QObject>
#include <QRectF>
#include <QStringList>

class QQuickItem;

// Walks what an item shows and lists what a person would see as broken: a
// text or control that sticks out of the window or out of the card, row,
// layout or clipping item around it (a scrolling view bounds it by what can
// be scrolled into sight), a card cut off by what holds it, texts or controls
// drawn over one another, and letters crowding a control they are not part
// of. Hidden items, fully transparent ones and empty texts are left out;
// elided text counts by what it draws. Quick tests reach it as the singleton
// LayoutCheck.LayoutInspector once registerForQml() ran.
class LayoutInspector : public QObject
{
    Q_OBJECT
public:
    static void registerForQml();

    // One line per fault under `root` as drawn now; empty when the layout holds.
    Q_INVOKABLE QStringList faults(QQuickItem *root);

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

    QList<Shown> m_shown;
    QStringList m_faults;
};
