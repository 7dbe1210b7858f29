'''python3-dbusmock template: the desktop portal's Settings interface.

Starts with no settings stored (Read answers NotFound, as a portal without the key does).
Tests store values with the mock interface's SetSetting(namespace, key, value), which also
emits SettingChanged as the portal itself does. Read answers the value wrapped in a second
variant, as xdg-desktop-portal's Read does.
'''

import dbus

from dbusmock import MOCK_IFACE

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.Settings'
SYSTEM_BUS = False

READ_CODE = '''
key = (str(args[0]), str(args[1]))
if key not in self.portal_settings:
    raise dbus.exceptions.DBusException(
        'Requested setting not found', name='org.freedesktop.portal.Error.NotFound')
value = self.portal_settings[key]
ret = type(value)(value, variant_level=2)
'''


def load(mock, parameters):
    mock.portal_settings = {}
    mock.AddMethods(MAIN_IFACE, [('Read', 'ss', 'v', READ_CODE)])


@dbus.service.method(MOCK_IFACE, in_signature='ssv', out_signature='')
def SetSetting(self, namespace, key, value):
    self.portal_settings[(str(namespace), str(key))] = value
    self.EmitSignal(MAIN_IFACE, 'SettingChanged', 'ssv', [namespace, key, value])
