#pragma once

#include "store/pausereason.h"

#include <QString>

// What the views say of the pause: "You stepped away. Resumes on input."
QString pauseMessage(PauseReason reason);
