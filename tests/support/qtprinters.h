#pragma once

// Readable GoogleTest failure output for the Qt types our tests compare.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

inline void PrintTo(const QDateTime &instant, std::ostream *os)
{
    *os << instant.toString(Qt::ISODateWithMs).toStdString();
}
