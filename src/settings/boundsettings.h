#pragma once

#include <QString>
#include <QtGlobal>

// How the pane models read a stored setting bound to a control: the stored
// value, or the key's default when the key is absent. A stored length that is
// not a finite number (a hand-edited "nan" or "inf") reads as the default too,
// so no stepper is left without a button that acts. Main thread.
namespace BoundSettings
{

double seconds(const QString &key, double fallback);
qint64 count(const QString &key, qint64 fallback);
bool flag(const QString &key, bool fallback);

} // namespace BoundSettings
