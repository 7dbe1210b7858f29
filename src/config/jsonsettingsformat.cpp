#include "config/jsonsettingsformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <optional>

Q_LOGGING_CATEGORY(lcSettingsFormat, "org.farlook.Farlook.Settings")

namespace
{

bool looksLikeInstant(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$)"));
    return text.size() == 24 && pattern.match(text).hasMatch();
}

// Larger than any settings a person keeps: such a file is not parsed at all,
// so it costs neither the memory nor the seconds it would take.
constexpr qint64 kMaxFileBytes = 1024 * 1024;

// What each settings file held when this process last read or wrote it, by
// path: the values in force, kept when a hand edit cannot be read.
QHash<QString, QSettings::SettingsMap> &contentsInForce()
{
    static QHash<QString, QSettings::SettingsMap> contents;
    return contents;
}

QString pathKey(const QString &fileName)
{
    return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

// The file's path as contentsInForce() knows it, or empty for other devices.
QString fileNameOf(QIODevice &device)
{
    auto *file = qobject_cast<QFileDevice *>(&device);
    return file && !file->fileName().isEmpty() ? pathKey(file->fileName()) : QString();
}

// Copies the unreadable file aside before anything overwrites it; returns
// where, or nothing when it could not be copied.
std::optional<QString> keepCorruptCopy(const QString &fileName)
{
    const QString backup = fileName + QStringLiteral(".corrupt-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddThhmmss"));
    if (!QFile::copy(fileName, backup))
        return std::nullopt;
    return backup;
}

// Why the file's bytes are not settings, or nothing when they are (filling `map`).
std::optional<QString> parse(QIODevice &device, QSettings::SettingsMap &map)
{
    const QByteArray bytes = device.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes)
        return QStringLiteral("it is larger than %1 bytes").arg(kMaxFileBytes);
    if (bytes.trimmed().isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return QStringLiteral("it is not a JSON object");
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), JsonSettingsFormat::fromJson(it.value()));
    return std::nullopt;
}

// QSettings reads the file again whenever it changed on disk, and a failed
// read would leave it with nothing but the pending change to write back.
// Once this process holds values for the file, an unreadable edit keeps them.
bool readJson(QIODevice &device, QSettings::SettingsMap &map)
{
    const QString fileName = fileNameOf(device);
    const std::optional<QString> problem = parse(device, map);
    if (!problem) {
        if (!fileName.isEmpty())
            contentsInForce().insert(fileName, map);
        return true;
    }
    map.clear();
    const std::optional<QString> copy
        = fileName.isEmpty() ? std::nullopt : keepCorruptCopy(fileName);
    const QString kept = copy ? QStringLiteral("kept a copy at ") + *copy
                              : QStringLiteral("it could not be copied aside");
    const auto inForce = contentsInForce().constFind(fileName);
    if (inForce != contentsInForce().cend()) {
        map = *inForce;
        qCWarning(lcSettingsFormat).noquote()
            << "the settings file was changed by hand and cannot be read (" + *problem
                + "); the settings in force stay and are saved again with the next change; " + kept;
        return true;
    }
    qCWarning(lcSettingsFormat).noquote() << "the settings file cannot be read (" + *problem
            + "); starting from the defaults; " + kept;
    return false;
}

bool writeJson(QIODevice &device, const QSettings::SettingsMap &map)
{
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), JsonSettingsFormat::toJson(it.value()));
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    if (device.write(bytes) != bytes.size())
        return false;
    if (const QString fileName = fileNameOf(device); !fileName.isEmpty())
        contentsInForce().insert(fileName, map);
    return true;
}

} // namespace

namespace JsonSettingsFormat
{

QSettings::Format format()
{
    static const QSettings::Format registered
        = QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson, Qt::CaseSensitive);
    return registered;
}

void forgetContents(const QString &filePath)
{
    contentsInForce().remove(pathKey(filePath));
}

QJsonValue toJson(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toUTC().toString(Qt::ISODateWithMs);
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray array;
        for (const QVariant &item : value.toList())
            array.append(toJson(item));
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), toJson(it.value()));
        return object;
    }
    case QMetaType::QVariantHash: {
        QJsonObject object;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it)
            object.insert(it.key(), toJson(it.value()));
        return object;
    }
    default:
        return QJsonValue::fromVariant(value);
    }
}

QVariant fromJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        // Whole numbers come back as integers so an int stays an int.
        const QVariant number = value.toVariant();
        if (number.typeId() == QMetaType::LongLong)
            return number;
        return value.toDouble();
    }
    case QJsonValue::String: {
        const QString text = value.toString();
        if (looksLikeInstant(text)) {
            const QDateTime instant = QDateTime::fromString(text, Qt::ISODateWithMs);
            if (instant.isValid())
                return instant.toUTC();
        }
        return text;
    }
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue &item : value.toArray())
            list.append(fromJson(item));
        return list;
    }
    case QJsonValue::Object: {
        QVariantMap map;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), fromJson(it.value()));
        return map;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

} // namespace JsonSettingsFormat
