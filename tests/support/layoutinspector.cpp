#include "layoutinspector.h"

#include <QByteArrayView>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QMetaObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace
{

// Rounding in layouts leaves fractions of a pixel; a fault is more than that.
constexpr qreal tolerance = 0.5;
// The least room between a text and a control it is not part of.
constexpr qreal textGap = 3;

// Whether the item is an instance of the QML type `name` or of one built on it.
bool isA(const QQuickItem *item, QByteArrayView name)
{
    for (const QMetaObject *meta = item->metaObject(); meta; meta = meta->superClass()) {
        const QByteArrayView className(meta->className());
        if (className == name
            || (className.startsWith(name) && className.sliced(name.size()).startsWith("_QML")))
            return true;
    }
    return false;
}

bool isText(const QQuickItem *item)
{
    return item->inherits("QQuickText");
}

// What a person operates: Qt Quick's controls and text fields, and the kit's
// own controls built on plain items.
bool isControl(const QQuickItem *item)
{
    return item->inherits("QQuickControl") || item->inherits("QQuickTextInput")
        || item->inherits("QQuickTextEdit") || isA(item, "SegmentedPills")
        || isA(item, "StepperControl") || isA(item, "GlassToggle");
}

// How wide a one-line plain text is drawn whole, measured apart from the item,
// whose implicit width may be its elided one; 0 for texts that wrap or are
// marked up, which are not measured by their characters.
qreal naturalWidth(const QQuickItem *text)
{
    const int format = text->property("textFormat").toInt();
    if (text->property("wrapMode").toInt() != 0 || (format != 0 && format != 2))
        return 0;
    const QFontMetricsF metrics(text->property("font").value<QFont>());
    return metrics.horizontalAdvance(text->property("text").toString())
        + text->property("leftPadding").toReal() + text->property("rightPadding").toReal();
}

// What a row of items leaves over: its width less its shown items and the
// spacing between them. An empty item counts by its own size, so a spacer
// stretched to fill the row is room to spare, and a text by what it draws,
// so one stretched past its letters is too.
qreal leftover(const QQuickItem *row)
{
    qreal used = 0;
    int shown = 0;
    const QList<QQuickItem *> children = row->childItems();
    for (const QQuickItem *child : children) {
        if (!child->isVisible() || child->inherits("QQuickRepeater"))
            continue;
        ++shown;
        const bool spacer = child->childItems().isEmpty()
            && QByteArrayView(child->metaObject()->className()) == "QQuickItem";
        const qreal natural = isText(child) ? naturalWidth(child) : 0;
        if (spacer)
            used += child->implicitWidth();
        else if (natural > 0)
            used += std::min(child->width(), natural);
        else
            used += child->width();
    }
    return row->width() - used - row->property("spacing").toReal() * std::max(0, shown - 1);
}

bool isScrollBar(const QQuickItem *item)
{
    return item->inherits("QQuickScrollBar") || item->inherits("QQuickScrollIndicator");
}

// A drawn surface its content has to stay on: the kit's cards, groups and
// rows, and any filled rectangle holding other items.
bool isCard(const QQuickItem *item)
{
    if (isA(item, "GlassSurface") || isA(item, "RowGroup") || isA(item, "SettingRow"))
        return true;
    return item->inherits("QQuickRectangle") && !item->childItems().isEmpty()
        && item->property("color").value<QColor>().alpha() > 0;
}

// The item a popup draws in: a sheet, dialog or menu over the page.
bool isPopup(const QQuickItem *item)
{
    return item->inherits("QQuickPopupItem");
}

QString describe(const QQuickItem *item)
{
    static const QRegularExpression qmlSuffix(QStringLiteral("_QML(TYPE)?_\\d+$"));
    QString type = QString::fromLatin1(item->metaObject()->className());
    type.remove(qmlSuffix);
    if (type.startsWith(QLatin1String("QQuick")))
        type = type.mid(6);
    QString name = type;
    // A popup's item is nameless; the popup it draws carries the name.
    const QObject *named = isPopup(item) && item->parent() ? item->parent() : item;
    if (!named->objectName().isEmpty())
        name += QLatin1Char('#') + named->objectName();
    const QString text = item->property("text").toString();
    if (!text.isEmpty())
        name += QStringLiteral(" \"%1\"").arg(text.left(40));
    // Where it sits: the nearest named ancestor.
    for (const QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
        if (!above->objectName().isEmpty()) {
            name += QStringLiteral(" in ") + above->objectName();
            break;
        }
    }
    return name;
}

QString describe(const QRectF &rect)
{
    return QStringLiteral("(%1,%2 %3x%4)")
        .arg(qRound(rect.x()))
        .arg(qRound(rect.y()))
        .arg(qRound(rect.width()))
        .arg(qRound(rect.height()));
}

bool contains(const QRectF &outer, const QRectF &inner)
{
    return inner.left() >= outer.left() - tolerance && inner.top() >= outer.top() - tolerance
        && inner.right() <= outer.right() + tolerance
        && inner.bottom() <= outer.bottom() + tolerance;
}

bool overlap(const QRectF &a, const QRectF &b)
{
    const QRectF common = a.intersected(b);
    return common.width() > tolerance && common.height() > tolerance;
}

} // namespace

void LayoutInspector::registerForQml()
{
    qmlRegisterSingletonType<LayoutInspector>("LayoutCheck", 1, 0, "LayoutInspector",
        [](QQmlEngine *, QJSEngine *) { return new LayoutInspector; });
}

QStringList LayoutInspector::faults(QQuickItem *root)
{
    m_popupsOnly = false;
    return check(root);
}

QStringList LayoutInspector::settledFaults(QQuickItem *root, int timeoutMs)
{
    QStringList found;
    // The answer is in `found`: what is left when the wait ends either way.
    (void)QTest::qWaitFor(
        [&] {
            if (root->window())
                root->window()->update();
            found = faults(root);
            return found.isEmpty();
        },
        timeoutMs);
    return found;
}

QStringList LayoutInspector::popupFaults(QQuickItem *root)
{
    m_popupsOnly = true;
    const QStringList found = check(root);
    if (m_popups == 0 && found.isEmpty())
        return {QStringLiteral("no sheet, dialog or menu open")};
    return found;
}

QStringList LayoutInspector::check(QQuickItem *root)
{
    m_shown.clear();
    m_faults.clear();
    m_popups = 0;
    if (!root || !root->window())
        return {QStringLiteral("nothing shown")};
    const QRectF windowRect(0, 0, root->window()->width(), root->window()->height());
    // Nothing clips at first: the window bounds what may be drawn, it does
    // not hide what lies outside it.
    const QRectF unclipped(-1e6, -1e6, 2e6, 2e6);
    walk(root, {{windowRect, QStringLiteral("the window")}}, unclipped, nullptr);
    checkOverlaps();
    return m_faults;
}

void LayoutInspector::walk(
    QQuickItem *item, QList<Bound> bounds, QRectF visible, const QQuickItem *layer)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    const bool popup = isPopup(item);
    if (popup) {
        layer = item;
        ++m_popups;
    }
    const bool judged = layer || !m_popupsOnly;
    const bool text = isText(item) && !item->property("text").toString().isEmpty();
    const bool control = isControl(item);
    const bool flickable = item->inherits("QQuickFlickable");
    // A text is where its letters are: past its item when it neither wraps nor elides.
    const QRectF rect = item->mapRectToScene(
        text ? item->boundingRect() : QRectF(0, 0, item->width(), item->height()));

    // Wholly clipped away (scrolled out of sight, folded up) is not shown.
    // A zero-size one (squeezed out by its layout) counts where it sits.
    const bool shown = rect.isEmpty() ? visible.contains(rect.topLeft()) : rect.intersects(visible);
    // A card or view cut off by what holds it hides part of itself too.
    if ((text || control || flickable || isCard(item)) && shown && judged)
        checkInside(item, rect, bounds);
    if ((text || control) && shown && judged)
        m_shown.append({item, rect.intersected(visible), text, layer});
    if (text && shown && judged && item->property("truncated").toBool())
        checkRoom(item);
    if (text && shown && judged) {
        const QString lone = loneLastWord(item);
        if (!lone.isEmpty())
            m_faults.append(QStringLiteral("%1 leaves \"%2\" alone on its last line")
                                .arg(describe(item), lone));
    }

    if (shown && judged && item->inherits("QQuickFlow"))
        checkLastRow(item);

    const QString name = describe(item);
    QQuickItem *content = nullptr;
    QList<Bound> contentBounds;
    if (flickable) {
        // Its content may reach as far as it scrolls; the view itself was
        // checked against what holds it, and its scroll bars stay on it.
        content = item->property("contentItem").value<QQuickItem *>();
        // A content size left unset (-1, as a vertical list's width) is the view's own.
        const qreal contentWidth = item->property("contentWidth").toReal();
        const qreal contentHeight = item->property("contentHeight").toReal();
        const QRectF area(item->property("originX").toReal(), item->property("originY").toReal(),
            contentWidth < 0 ? item->width() : contentWidth,
            contentHeight < 0 ? item->height() : contentHeight);
        if (content)
            contentBounds
                = {{content->mapRectToScene(area), QStringLiteral("what scrolls in ") + name}};
        bounds.append({rect, QStringLiteral("the view ") + name});
        visible &= rect;
    } else if (popup) {
        // Nothing of a sheet, dialog or menu is drawn outside it.
        bounds.append({rect, QStringLiteral("the popup ") + name});
        if (item->clip())
            visible &= rect;
    } else if (item->clip()) {
        bounds.append({rect, QStringLiteral("the clipping ") + name});
        visible &= rect;
    } else if (isCard(item)) {
        bounds.append({rect, QStringLiteral("the card ") + name});
    } else if (item->inherits("QQuickLayout")) {
        // A layout that runs out of room leaves its items hanging over its edge.
        bounds.append({rect, QStringLiteral("the layout ") + name});
    }
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        walk(child, child == content ? contentBounds : bounds, visible, layer);
}

void LayoutInspector::checkInside(QQuickItem *item, const QRectF &rect, const QList<Bound> &bounds)
{
    // The innermost bound it leaves says most about the fault.
    for (auto it = bounds.crbegin(); it != bounds.crend(); ++it) {
        if (!contains(it->rect, rect)) {
            m_faults.append(QStringLiteral("%1 %2 sticks out of %3 %4")
                                .arg(describe(item), describe(rect), it->name, describe(it->rect)));
            return;
        }
    }
}

void LayoutInspector::checkRoom(QQuickItem *text)
{
    // One line of plain text only: a wrapping text that runs out of lines
    // lacks height.
    const qreal natural = naturalWidth(text);
    if (natural <= 0)
        return;
    // Layouts give whole pixels: a text a fraction of a pixel too narrow is
    // drawn elided all the same, so it lacks at least that pixel.
    const qreal lacks = std::max<qreal>(natural - text->width(), 1);
    // The room its rows leave, up to the card, view or popup holding them.
    qreal room = 0;
    for (const QQuickItem *row = text->parentItem(); row; row = row->parentItem()) {
        if (row->inherits("QQuickFlickable") || isPopup(row) || isCard(row))
            break;
        if (row->inherits("QQuickRowLayout") || row->inherits("QQuickRow"))
            room += std::max<qreal>(0, leftover(row));
    }
    if (room >= lacks)
        m_faults.append(QStringLiteral("%1 is cut short by %2 px while its row leaves %3 px free")
                            .arg(describe(text))
                            .arg(qCeil(lacks))
                            .arg(qFloor(room)));
}

QString LayoutInspector::loneLastWord(QQuickItem *text) const
{
    // Plain text as a Text lays it out (its newlines are line separators);
    // marked-up text is not measured by its characters.
    const int wrapMode = text->property("wrapMode").toInt();
    const int format = text->property("textFormat").toInt();
    QString laidOut = text->property("text").toString();
    if (wrapMode == QTextOption::NoWrap || text->property("truncated").toBool()
        || (format != 0 && format != 2) || (format == 2 && Qt::mightBeRichText(laidOut)))
        return {};
    laidOut.replace(u'\n', QChar::LineSeparator);
    // A Text sets point sizes to the nearest half point.
    QFont font = text->property("font").value<QFont>();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::round(font.pointSizeF() * 2) / 2);
    const qreal width = text->width() - text->property("leftPadding").toReal()
        - text->property("rightPadding").toReal();

    // Broken and measured as Qt Quick does, with unhinted advances.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapMode(wrapMode));
    option.setUseDesignMetrics(true);
    QTextLayout layout(laidOut, font);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(laidOut.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    if (lines.size() < 2)
        return {};
    const QString last = lines.last().trimmed();
    const QString above = lines.at(lines.size() - 2);
    // The line above ends its own paragraph, or holds one word itself.
    if (last.contains(u' ') || above.endsWith(QChar::LineSeparator)
        || !above.trimmed().contains(u' '))
        return {};
    // Whether the last word of the line above fits beside it.
    QTextLayout company(above.trimmed().section(u' ', -1) + u' ' + last, font);
    option.setWrapMode(QTextOption::NoWrap);
    company.setTextOption(option);
    company.beginLayout();
    const qreal companyWidth = company.createLine().naturalTextWidth();
    company.endLayout();
    return companyWidth > width + tolerance ? QString() : last;
}

void LayoutInspector::checkLastRow(QQuickItem *flow)
{
    // The rows as placed: a Flow leaves out hidden items and those of no size.
    QList<QList<const QQuickItem *>> rows;
    const QList<QQuickItem *> children = flow->childItems();
    for (const QQuickItem *child : children) {
        if (!child->isVisible() || child->width() <= 0 || child->height() <= 0)
            continue;
        if (rows.isEmpty() || child->y() > rows.last().first()->y() + tolerance)
            rows.append(QList<const QQuickItem *>());
        rows.last().append(child);
    }
    if (rows.size() < 2 || rows.last().size() != 1 || rows.at(rows.size() - 2).size() < 2)
        return;
    const QQuickItem *lone = rows.last().first();
    const QQuickItem *beside = rows.at(rows.size() - 2).last();
    if (beside->width() + flow->property("spacing").toReal() + lone->width()
        > flow->width() + tolerance)
        return;
    m_faults.append(
        QStringLiteral("%1 leaves %2 alone on its last row").arg(describe(flow), describe(lone)));
}

void LayoutInspector::checkOverlaps()
{
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        for (qsizetype j = i + 1; j < m_shown.size(); ++j) {
            const Shown &a = m_shown.at(i);
            const Shown &b = m_shown.at(j);
            // A control's own label is meant to lie on it, and a view's two
            // scroll bars meet in its corner.
            if (a.layer != b.layer || a.item->isAncestorOf(b.item) || b.item->isAncestorOf(a.item)
                || (isScrollBar(a.item) && isScrollBar(b.item)))
                continue;
            if (overlap(a.rect, b.rect)) {
                m_faults.append(QStringLiteral("%1 %2 overlaps %3 %4")
                                    .arg(describe(a.item), describe(a.rect), describe(b.item),
                                        describe(b.rect)));
            } else if (a.isText != b.isText && !isScrollBar(a.item) && !isScrollBar(b.item)
                && overlap(a.rect.adjusted(-textGap, -textGap, textGap, textGap), b.rect)) {
                // Letters right against a button's edge read as part of it.
                m_faults.append(QStringLiteral("%1 %2 crowds %3 %4")
                                    .arg(describe(a.item), describe(a.rect), describe(b.item),
                                        describe(b.rect)));
            }
        }
    }
}
