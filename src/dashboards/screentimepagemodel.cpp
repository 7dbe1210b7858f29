/*
 * Lets QML create the screen-time page model without arguments, taking its services from
 * `ViewServices::current()`.
 */
#include "dashboards/screentimepagemodel.h"

#include "shell/viewservices.h"

namespace
{

// Copies the installed services in `DashboardServices`' member order.
DashboardServices installedServices()
{
    const ViewServices &services = ViewServices::current();
    return {
        services.engine, services.tracker, services.store, services.clock, services.desktopEntries};
}

} // namespace

ScreenTimePageModel::ScreenTimePageModel(QObject *parent)
    : ScreenTimeViewModel(installedServices(), parent)
{
}
