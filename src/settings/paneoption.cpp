/*
 * Builds one option map, adding the "caption" key only when a caption is given, so captionless
 * rows have no such key.
 */
#include "settings/paneoption.h"

namespace PaneOption
{

QVariantMap make(const QVariant &value, const QString &label, const QString &caption)
{
    QVariantMap option {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
    if (!caption.isEmpty())
        option.insert(QStringLiteral("caption"), caption);
    return option;
}

} // namespace PaneOption
