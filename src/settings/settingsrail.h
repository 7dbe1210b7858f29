#pragma once

#include <QList>
#include <QString>

// The settings window's rail: the eight panes in the router's order, each by
// the router's raw value for it ("timing", …) and its rail title. Texts that
// send the user to a pane name the way there with path().
namespace SettingsRail
{

struct Entry {
    QString pane;
    QString title;
};

const QList<Entry> &entries();
// The rail title of a pane's raw value, or nothing for a name that is no pane.
QString title(const QString &pane);
// "Settings › Timing"; empty for a name that is no pane.
QString path(const QString &pane);
// Whether the pane sits in the common pane frame (every pane but About).
bool usesCommonFrame(const QString &pane);

} // namespace SettingsRail
