#include "app/environmentpaths.h"

#include <QFile>
#include <QLoggingCategory>

#include <array>

Q_LOGGING_CATEGORY(lcPaths, "org.farlook.Farlook.Paths")

namespace
{

bool roundTrips(const QByteArray &bytes)
{
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

// The bytes as they are, those outside printable ASCII as \xNN.
QString escaped(const QByteArray &bytes)
{
    QString text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return text;
}

} // namespace

namespace EnvironmentPaths
{

bool usable()
{
    // HOME only stands in when a folder's own variable is unset.
    const bool homeInUse = qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")
        || qEnvironmentVariableIsEmpty("XDG_DATA_HOME");
    const std::array<const char *, 4> names {
        "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "HOME"};
    for (const char *name : names) {
        if (qstrcmp(name, "HOME") == 0 && !homeInUse)
            continue;
        const QByteArray bytes = qgetenv(name);
        if (roundTrips(bytes))
            continue;
        qCCritical(lcPaths).noquote()
            << QStringLiteral("%1 is not valid UTF-8 (%2): Farlook would keep its files in "
                              "another folder than the one named, so it does not start")
                   .arg(QLatin1String(name), escaped(bytes));
        return false;
    }
    return true;
}

} // namespace EnvironmentPaths
