#pragma once

#include "dashboards/screentimeviewmodel.h"

#include <QtQml/qqmlregistration.h>

// The screen-time page's model as QML creates it: ScreenTimeView makes one
// each time the tab is built, so every showing starts with nothing loaded and
// loads afresh. The services come from ViewServices::current(), installed by
// the composition root before any QML loads. Main thread only.
class ScreenTimePageModel : public ScreenTimeViewModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ScreenTimePageModel(QObject *parent = nullptr);
};
