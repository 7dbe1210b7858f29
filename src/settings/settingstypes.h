#pragma once

// QML names of the settings window's and the onboarding's view-models. The
// models live in the QtCore library; these wrappers register them with the
// Farlook.Settings module so views create one per pane and qmllint knows
// their properties. Main thread.

#include "settings/appearancepanemodel.h"
#include "settings/cadencepagemodel.h"
#include "settings/enforcementpanemodel.h"
#include "settings/loginitemswitch.h"
#include "settings/onboardingflow.h"
#include "settings/pausingpanemodel.h"
#include "settings/settingswindowmodel.h"
#include "settings/stepperstate.h"
#include "settings/systemloginitem.h"
#include "settings/timingpanemodel.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

struct StepperStateForeign {
    Q_GADGET
    QML_FOREIGN(StepperState)
    QML_VALUE_TYPE(stepperState)
};

struct RowCaptionForeign {
    Q_GADGET
    QML_FOREIGN(RowCaption)
    QML_VALUE_TYPE(rowCaption)
};

struct TimingPaneModelForeign {
    Q_GADGET
    QML_FOREIGN(TimingPaneModel)
    QML_NAMED_ELEMENT(TimingPaneModel)
};

struct EnforcementPaneModelForeign {
    Q_GADGET
    QML_FOREIGN(EnforcementPaneModel)
    QML_NAMED_ELEMENT(EnforcementPaneModel)
};

struct PausingPaneModelForeign {
    Q_GADGET
    QML_FOREIGN(PausingPaneModel)
    QML_NAMED_ELEMENT(PausingPaneModel)
};

struct AppearancePaneModelForeign {
    Q_GADGET
    QML_FOREIGN(AppearancePaneModel)
    QML_NAMED_ELEMENT(AppearancePaneModel)
};

struct CadencePageModelForeign {
    Q_GADGET
    QML_FOREIGN(CadencePageModel)
    QML_NAMED_ELEMENT(CadencePageModel)
};

struct OnboardingFlowForeign {
    Q_GADGET
    QML_FOREIGN(OnboardingFlow)
    QML_NAMED_ELEMENT(OnboardingFlow)
};

struct SettingsWindowModelForeign {
    Q_GADGET
    QML_FOREIGN(SettingsWindowModel)
    QML_NAMED_ELEMENT(SettingsWindowModel)
};

struct LoginItemServiceForeign {
    Q_GADGET
    QML_FOREIGN(LoginItemService)
    QML_NAMED_ELEMENT(LoginItemService)
    QML_UNCREATABLE("a login item service is made by the application")
};

struct LoginItemSwitchForeign {
    Q_GADGET
    QML_FOREIGN(LoginItemSwitch)
    QML_NAMED_ELEMENT(LoginItemSwitch)
};
