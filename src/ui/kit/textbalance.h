#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Widths at which wrapped text reads in even lines: the narrowest width that
// wraps a text into no more lines than the widest allowed, so its last line
// is not one stray word. Measured with QTextLayout, which breaks lines as a
// wrapping Text does. A binding calls it once per change of text, font or
// room; nothing is measured while a frame is drawn. Stateless; any thread.
class TextBalance : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The width, at most `widest`, for `text` in `font` broken at word
    // boundaries; `widest` itself when the text fits on one line.
    Q_INVOKABLE static qreal width(const QString &text, const QFont &font, qreal widest);
    // How many lines `text` takes at `width`.
    static int lineCount(const QString &text, const QFont &font, qreal width);
};
