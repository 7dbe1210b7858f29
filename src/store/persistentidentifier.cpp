/*
 * Turns a task identifier into a compact JSON object holding the entity name and the row id, and
 * reads it back. fromJson gives none for anything that is not an object, names another entity, has
 * a non-numeric rowID, or holds a number that is not a whole row id.
 */
#include "store/persistentidentifier.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace
{
const QString entityKey = QStringLiteral("entity");
const QString rowKey = QStringLiteral("rowID");
const QString taskEntity = QStringLiteral("TaskRecord");
} // namespace

QByteArray PersistentIdentifier::toJson() const
{
    const QJsonObject object {{entityKey, taskEntity}, {rowKey, rowID}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<PersistentIdentifier> PersistentIdentifier::fromJson(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue row = object.value(rowKey);
    if (object.value(entityKey).toString() != taskEntity || !row.isDouble())
        return std::nullopt;
    // JSON numbers come as doubles; 12.5 fails below because qint64 cuts it to 12.
    const double value = row.toDouble();
    // Row ids start at 1; a fraction or a value past 2^53 is not one of ours.
    if (value < 1 || value > 9007199254740992.0 || value != double(qint64(value)))
        return std::nullopt;
    return PersistentIdentifier {qint64(value)};
}
