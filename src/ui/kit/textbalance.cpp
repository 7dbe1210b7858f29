#include "ui/kit/textbalance.h"

#include <QTextLayout>
#include <QTextOption>

#include <cmath>

int TextBalance::lineCount(const QString &text, const QFont &font, qreal width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

qreal TextBalance::width(const QString &text, const QFont &font, qreal widest)
{
    if (text.isEmpty() || widest <= 0)
        return widest;
    const int lines = lineCount(text, font, widest);
    // On one line, or already a word a line: nothing to even out.
    if (lines <= 1 || lineCount(text, font, 1) <= lines)
        return widest;
    // Fewer pixels never take fewer lines, so the narrowest whole width that
    // keeps the count is found by halving.
    int narrow = 0;
    int wide = int(std::floor(widest));
    while (wide - narrow > 1) {
        const int middle = (narrow + wide) / 2;
        if (lineCount(text, font, middle) > lines)
            narrow = middle;
        else
            wide = middle;
    }
    // A pixel to spare, as a Text's own width may be rounded.
    return std::min(widest, qreal(wide + 1));
}
