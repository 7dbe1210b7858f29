# farlook_settings_core: the onboarding's and the settings panes' logic on
# QtCore only (stepper arithmetic, cross-field rules, captions, case tables and
# the small view-models the QML panes bind to). The version shown in the About
# pane comes from the project version through a generated header.
set(FARLOOK_BUILD_NUMBER "1" CACHE STRING "Build number shown next to the version in Settings")
configure_file(${CMAKE_CURRENT_LIST_DIR}/farlookversion.h.in
  ${CMAKE_CURRENT_BINARY_DIR}/generated/settings/farlookversion.h @ONLY)

set(farlook_settings_core_sources
  aboutinfo.h aboutinfo.cpp
  appearancepanemodel.h appearancepanemodel.cpp
  applisteditormodel.h applisteditormodel.cpp
  boundsettings.h boundsettings.cpp
  cadencechoice.h cadencechoice.cpp
  cadencepagemodel.h cadencepagemodel.cpp
  enforcementchoices.h enforcementchoices.cpp
  enforcementpanemodel.h enforcementpanemodel.cpp
  historyarchive.h historyarchive.cpp
  knownappnames.h knownappnames.cpp
  loginitemswitch.h loginitemswitch.cpp
  notificationsdatapanemodel.h notificationsdatapanemodel.cpp
  onboardingflow.h onboardingflow.cpp
  pausingpanemodel.h pausingpanemodel.cpp
  pausingrules.h pausingrules.cpp
  paneoption.h paneoption.cpp
  settingsrail.h settingsrail.cpp
  smartpausepanemodel.h smartpausepanemodel.cpp
  settingswindowmodel.h settingswindowmodel.cpp
  stepperrule.h stepperrule.cpp
  stepperstate.h
  timingpanemodel.h timingpanemodel.cpp
  timingrules.h timingrules.cpp
  websitestatisticspanemodel.h websitestatisticspanemodel.cpp)
list(TRANSFORM farlook_settings_core_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
add_library(farlook_settings_core STATIC ${farlook_settings_core_sources})
target_include_directories(farlook_settings_core PUBLIC
  ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_BINARY_DIR}/generated)
target_link_libraries(farlook_settings_core PUBLIC farlook_engine farlook_tracker farlook_ui_models Qt6::Core)
# The QML module registers these models as foreign types; their metatypes tell
# the type registrar and qmllint what they hold.
qt_extract_metatypes(farlook_settings_core)
