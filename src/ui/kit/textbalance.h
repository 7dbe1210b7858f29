#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QTextOption>
#include <QtQml/qqmlregistration.h>

#include <limits>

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
    // boundaries; `widest` itself when the text fits on one line, when it
    // takes more lines than `maximumLines` and is cut short anyway, or when
    // `wrapMode` (a Text's: its values are QTextOption's) does not break
    // between words.
    Q_INVOKABLE static qreal width(const QString &text, const QFont &font, qreal widest,
        int wrapMode = QTextOption::WordWrap, int maximumLines = std::numeric_limits<int>::max());
    // How many lines `text` takes at `width`.
    static int lineCount(const QString &text, const QFont &font, qreal width);
};
