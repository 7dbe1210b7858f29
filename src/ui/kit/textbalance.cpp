#include "ui/kit/textbalance.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace
{

// A Text breaks plain text's newlines as line separators, as QTextLayout
// does only with the separator itself.
QString asLaidOut(const QString &text)
{
    return QString(text).replace(u'\n', QChar::LineSeparator);
}

// A Text sets point sizes to the nearest half point.
QFont asLaidOut(QFont font)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::round(font.pointSizeF() * 2) / 2);
    return font;
}

struct Lines {
    int count = 0;
    // The widest line's letters, trailing spaces left out.
    qreal widest = 0;
};

// The lines `laidOut` takes at `width`, broken between words only.
Lines layOut(const QString &laidOut, const QFont &font, qreal width)
{
    QTextLayout layout(laidOut, asLaidOut(font));
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    // As a Text drawn by Qt Quick measures: unhinted, fractional advances.
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    Lines lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines.count;
        lines.widest = std::max(lines.widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return lines;
}

} // namespace

int TextBalance::lineCount(const QString &text, const QFont &font, qreal width)
{
    return layOut(asLaidOut(text), font, width).count;
}

qreal TextBalance::width(
    const QString &text, const QFont &font, qreal widest, int wrapMode, int maximumLines)
{
    // Only texts broken between words are evened out.
    if (text.isEmpty() || widest <= 0
        || (wrapMode != QTextOption::WordWrap
            && wrapMode != QTextOption::WrapAtWordBoundaryOrAnywhere))
        return widest;
    const QString laidOut = asLaidOut(text);
    const int lines = layOut(laidOut, font, widest).count;
    // A word a line: how many words there are, and the longest.
    const Lines words = layOut(laidOut, font, 0);
    // On one line, cut short, already a word a line, or with a word wider than
    // the room (which Text.Wrap breaks inside): nothing to even out.
    if (lines <= 1 || lines > maximumLines || words.count <= lines || words.widest > widest)
        return widest;
    // Fewer pixels never take fewer lines, so the narrowest whole width that
    // keeps the count is found by halving; never narrower than the longest
    // word, which would then stick out or be broken.
    int narrow = std::max(0, int(std::ceil(words.widest)) - 1);
    int wide = int(std::floor(widest));
    while (wide - narrow > 1) {
        const int middle = (narrow + wide) / 2;
        if (layOut(laidOut, font, middle).count > lines)
            narrow = middle;
        else
            wide = middle;
    }
    // A pixel to spare, as a Text's own width may be rounded.
    return std::min(widest, qreal(wide + 1));
}
