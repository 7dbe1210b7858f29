/*
 * Lists the three appearance modes as pane options and tracks the chosen one. The mode is read
 * from storage once, at construction. select() updates it, notifies the view and writes it back to
 * storage.
 */
#include "settings/appearancepanemodel.h"

#include "settings/paneoption.h"

AppearancePaneModel::AppearancePaneModel(QObject *parent)
    : QObject(parent)
    , m_appearance(AppAppearance::current())
{
}

QVariantList AppearancePaneModel::options()
{
    QVariantList list;
    for (AppAppearance::Value mode : AppAppearance::allCases)
        list << PaneOption::make(caseName(mode), label(mode), caption(mode));
    return list;
}

QString AppearancePaneModel::label(AppAppearance::Value mode)
{
    switch (mode) {
    case AppAppearance::system:
        return QStringLiteral("System");
    case AppAppearance::light:
        return QStringLiteral("Light");
    case AppAppearance::dark:
        return QStringLiteral("Dark");
    }
    // Reached only by a value outside the enumeration, which gets an empty label.
    return {};
}

QString AppearancePaneModel::caption(AppAppearance::Value mode)
{
    switch (mode) {
    case AppAppearance::system:
        return QStringLiteral("Follows this computer's appearance setting");
    case AppAppearance::light:
        return QStringLiteral("Always the light palette");
    case AppAppearance::dark:
        return QStringLiteral("Always the dark palette");
    }
    return {};
}

void AppearancePaneModel::select(const QString &mode)
{
    const auto chosen = caseNamed<AppAppearance::Value>(mode);
    if (!chosen)
        return;
    // Only a real change emits, so bound views do not refresh when the chosen card is clicked
    // again.
    if (*chosen != m_appearance) {
        m_appearance = *chosen;
        emit appearanceChanged();
    }
    AppAppearance::store(*chosen);
}
