#pragma once

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Widths at which a Flow's items wrap into even rows: the narrowest width
// that keeps the rows the widest allowed takes, so its last row is not one
// stray item. Packs as a left-to-right Flow does; items of no width take no
// place, as a Flow leaves them out. A binding calls it once per change of the
// items' widths or the room. Stateless; any thread.
class FlowBalance : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The width, at most `widest`, for items `widths` wide with `spacing`
    // between them; `widest` itself when they fit on one row.
    Q_INVOKABLE static qreal width(const QList<qreal> &widths, qreal spacing, qreal widest);
    // How many rows the items take at `width`.
    static int rowCount(const QList<qreal> &widths, qreal spacing, qreal width);
};
