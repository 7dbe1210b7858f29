#pragma once

#include "config/settingkey.h"

#include <QtGlobal>

// How the pane models read a stored setting bound to a control: the number
// the person stored, even outside the key's bounds (the pane shows it as
// invalid and its stepper brings it back), or the key's default when nothing
// usable is stored. A stored length that is not a finite number (a
// hand-edited "nan" or "inf") reads as the default too, so no stepper is left
// without a button that acts. Main thread.
namespace BoundSettings
{

double seconds(const SettingKey<double> &key);
qint64 count(const SettingKey<qint64> &key);
bool flag(const SettingKey<bool> &key);

} // namespace BoundSettings
