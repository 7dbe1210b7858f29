#pragma once

#include <QString>
#include <QVariant>

// One choice of a pill row or card row as QML reads it: a map with "value"
// (what is written or compared), "label" and, where the pane shows one,
// "caption". The lists are built once per pane model and never change.
namespace PaneOption
{

QVariantMap make(const QVariant &value, const QString &label, const QString &caption = {});

} // namespace PaneOption
