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
// of. An open popup (a sheet, dialog or menu) bounds its own contents and
// has to fit in the window; it lies over the page by design, so only items
// of one layer (the page, or one popup) are compared for overlaps. A text cut
// short (elided) while the rows around it leave room for what it lacks is a
// fault too, and so is a wrapping text that leaves one word alone on its
// last line, or a Flow one item alone on its last row, when the line above
// could give it company. Hidden items, fully transparent ones and empty texts are left
// out; elided text counts by what it draws. Quick tests reach it as the singleton
// LayoutCheck.LayoutInspector once registerForQml() ran.
class LayoutInspector : public QObject
{
    Q_OBJECT
public:
    static void registerForQml();

    // One line per fault under `root` as drawn now; empty when the layout holds.
    Q_INVOKABLE QStringList faults(QQuickItem *root);
    // faults() once the layout has settled: layouts take new sizes a frame
    // after a change, and rows built from data that arrives late (a store's
    // answer on a busy machine) lay out on a later frame still. Lets the
    // event loop run until none is left or `timeoutMs` has passed, and gives
    // what is left then.
    Q_INVOKABLE QStringList settledFaults(QQuickItem *root, int timeoutMs = 5000);
    // The same for the sheets, dialogs and menus open under `root` only,
    // leaving the page below them to faults(); a fault of its own when none
    // is open.
    Q_INVOKABLE QStringList popupFaults(QQuickItem *root);
    // The word a wrapping plain text leaves alone on its last line as drawn
    // now, while the line above ends in a word that would fit beside it;
    // empty when there is none.
    Q_INVOKABLE QString loneLastWord(QQuickItem *text) const;

private:
    struct Bound {
        QRectF rect;
        QString name;
    };
    struct Shown {
        QQuickItem *item;
        QRectF rect;
        bool isText;
        // The popup it is drawn in; null on the page.
        const QQuickItem *layer;
    };

    void walk(QQuickItem *item, QList<Bound> bounds, QRectF visible, const QQuickItem *layer);
    void checkInside(QQuickItem *item, const QRectF &rect, const QList<Bound> &bounds);
    void checkRoom(QQuickItem *text);
    void checkLastRow(QQuickItem *flow);
    void checkOverlaps();

    QStringList check(QQuickItem *root);

    QList<Shown> m_shown;
    QStringList m_faults;
    bool m_popupsOnly = false;
    int m_popups = 0;
};
