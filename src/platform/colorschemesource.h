#pragma once

#include <QObject>

// The desktop's light/dark preference, followed live: backends emit
// schemeChanged whenever scheme() would answer differently. GUI thread.
class ColorSchemeSource : public QObject
{
    Q_OBJECT
public:
    // The XDG desktop portal's own numbering, which other backends map onto.
    enum class Scheme { NoPreference = 0, PreferDark = 1, PreferLight = 2 };

    using QObject::QObject;
    ~ColorSchemeSource() override = default;

    virtual Scheme scheme() const = 0;

signals:
    void schemeChanged();
};
