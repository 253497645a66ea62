# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A desktop's settings portal for the tests: org.freedesktop.portal.Desktop on a session bus,
with org.freedesktop.portal.Settings holding one setting, org.freedesktop.appearance "contrast",
as a GNOME or KDE desktop's xdg-desktop-portal does.

    with SessionBus() as bus, SettingsPortal(bus, folder, contrast=1) as portal:
        ...
        portal.set_contrast(0)      # SettingChanged, as when the pupil turns it off

version=1 serves a portal older than ReadOne, which has only Read (its value in one more
variant). Run as a script (python3 settings_portal.py ADDRESS VERSION CONTRAST), it is the portal
itself, under GLib's main loop; a line "contrast N" on its input changes the setting.
"""

import subprocess
import sys
from pathlib import Path

from xsession import StartError, end_process, log_tail

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
INTERFACE = "org.freedesktop.portal.Settings"


class SettingsPortal:
    def __init__(self, bus, folder, contrast, version=2):
        self.bus = bus
        self.folder = Path(folder)
        self.contrast = contrast
        self.version = version
        self.process = None

    def __enter__(self):
        self.log = self.folder / "settings-portal.log"
        self.process = subprocess.Popen(
            [sys.executable, __file__, self.bus.address, str(self.version), str(self.contrast)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=open(self.log, "w"), text=True)
        # The portal says "ready" once it owns its name on the bus, and nothing if it ends first.
        if self.process.stdout.readline().strip() != "ready":
            self.__exit__()
            raise StartError("the settings portal did not start: " + log_tail(self.log))
        return self

    def __exit__(self, *exc):
        end_process(self.process)

    def set_contrast(self, value):
        self.process.stdin.write("contrast %d\n" % value)
        self.process.stdin.flush()
        # The portal says "changed" once its SettingChanged has been sent.
        assert self.process.stdout.readline().strip() == "changed", log_tail(self.log)


def serve(address, version, contrast):
    from gi.repository import Gio, GLib

    methods = '<method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/>' \
              '<arg type="v" direction="out"/></method>' if version >= 2 else ""
    node = Gio.DBusNodeInfo.new_for_xml(
        '<node><interface name="%s">%s'
        '<method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/>'
        '<arg type="v" direction="out"/></method>'
        '<method name="ReadAll"><arg type="as" direction="in"/><arg type="a{sa{sv}}" direction="out"/></method>'
        '<signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>'
        '<property name="version" type="u" access="read"/></interface></node>' % (INTERFACE, methods))
    setting = {"contrast": contrast}

    def value():
        return GLib.Variant("u", setting["contrast"])

    def call(connection, sender, path, interface, method, parameters, invocation):
        if method == "ReadAll":
            wanted = parameters.unpack()[0]
            found = {} if wanted and "org.freedesktop.appearance" not in wanted else \
                {"org.freedesktop.appearance": {"contrast": value()}}
            invocation.return_value(GLib.Variant("(a{sa{sv}})", (found,)))
            return
        namespace, key = parameters.unpack()
        if (namespace, key) != ("org.freedesktop.appearance", "contrast"):
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "Requested setting not found")
        elif method == "ReadOne":
            invocation.return_value(GLib.Variant("(v)", (value(),)))
        else:
            invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", value()),)))

    def get_property(connection, sender, path, interface, name):
        return GLib.Variant("u", version)

    connection = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    connection.register_object(PATH, node.interfaces[0], call, get_property, None)
    loop = GLib.MainLoop()

    def owned(*_):
        print("ready", flush=True)

    Gio.bus_own_name_on_connection(connection, NAME, Gio.BusNameOwnerFlags.NONE, owned, lambda *_: loop.quit())

    def command(channel, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        setting["contrast"] = int(line.split()[1])
        connection.emit_signal(None, PATH, INTERFACE, "SettingChanged",
                               GLib.Variant("(ssv)", ("org.freedesktop.appearance", "contrast", value())))
        connection.flush_sync(None)
        print("changed", flush=True)
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP,
                      command)
    loop.run()


if __name__ == "__main__":
    serve(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))
