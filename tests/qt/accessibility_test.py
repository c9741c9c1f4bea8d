#!/usr/bin/python3
"""The window through the accessibility bus, as a screen reader sees it.

Run inside its own D-Bus session with an X server, the program started by
this script with Qt's accessibility switched on:
    dbus-run-session -- tools/with-xvfb.sh tests/qt/accessibility_test.py build/bin/dunmere
Exits 0 when every check holds, 1 when one fails, 77 when pyatspi or the
accessibility bus is missing.
"""
import os
import subprocess
import sys
import time

try:
    import pyatspi
except ImportError:
    print("python3-pyatspi is not installed: skipped")
    sys.exit(77)


def fail(message):
    print("FAILED: " + message, file=sys.stderr)
    sys.exit(1)


def find_application(name, seconds=120):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for application in desktop:
            if application is not None and application.name == name:
                return application
        time.sleep(0.2)
    return None


def walk(accessible):
    yield accessible
    for child in accessible:
        if child is not None:
            yield from walk(child)


def focused(root):
    for accessible in walk(root):
        if accessible.getState().contains(pyatspi.STATE_FOCUSED):
            return accessible
    return None


def wait_for(condition, seconds=120):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    return condition()


def main():
    program = sys.argv[1]
    # The first call starts the accessibility bus and its registry through
    # D-Bus activation; the program then finds the same bus.
    pyatspi.Registry.getDesktop(0)
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    window_program = subprocess.Popen([program], env=environment)
    try:
        application = find_application("dunmere")
        if application is None:
            fail("the program did not appear on the accessibility bus")
        window = wait_for(lambda: next((w for w in application if w is not None and
                                        w.name == "Dunmere"), None))
        if window is None:
            fail("no window named Dunmere")

        controls = {}
        for accessible in walk(window):
            controls.setdefault(accessible.name, []).append(accessible)

        expected = [  # name, role, description
            ("millimetres to convert", pyatspi.ROLE_TEXT, "millimetres"),
            ("result in mils", pyatspi.ROLE_TEXT, "mils"),
            ("mils to convert", pyatspi.ROLE_TEXT, "mils"),
            ("result in millimetres", pyatspi.ROLE_TEXT, "millimetres"),
            ("mm => mil", pyatspi.ROLE_PUSH_BUTTON, "Converts"),
            ("mil => mm", pyatspi.ROLE_PUSH_BUTTON, "Converts"),
            ("about", pyatspi.ROLE_PUSH_BUTTON, "Shows"),
            ("ciao", pyatspi.ROLE_PUSH_BUTTON, "Closes"),
            ("mm2mil", None, "millimetres to mils"),
            ("mil2mm", None, "mils to millimetres"),
        ]
        for name, role, description in expected:
            found = controls.get(name)
            if not found:
                fail("no control named '%s'" % name)
            accessible = found[0]
            if role is not None and accessible.getRole() != role:
                fail("'%s' has the role %s" % (name, accessible.getRoleName()))
            if description not in accessible.description:
                fail("'%s' is described as '%s'" % (name, accessible.description))
        for accessible in walk(window):
            if accessible.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_PUSH_BUTTON,
                                        pyatspi.ROLE_LABEL) and not accessible.name:
                fail("a %s without a name" % accessible.getRoleName())

        # The focus order: Edit1 first, then Tab by Tab through the window.
        order = ["millimetres to convert", "result in mils", "mm => mil", "about",
                 "mils to convert", "result in millimetres", "mil => mm", "ciao",
                 "millimetres to convert"]
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Dunmere$",
                        "windowfocus", "--sync"], check=False, stdout=subprocess.DEVNULL)
        for position, name in enumerate(order):
            now = wait_for(lambda: (focused(window) or window).name == name and name)
            if not now:
                fail("focus %d is on '%s', not '%s'" % (position, (focused(window) or window).name,
                                                        name))
            subprocess.run(["xdotool", "key", "Tab"], check=True)

        # A text set and a button pressed through the accessibility interfaces.
        field = controls["millimetres to convert"][0].queryEditableText()
        field.setTextContents("25.4")
        action = controls["mm => mil"][0].queryAction()
        action.doAction(0)
        result = controls["result in mils"][0].queryText()
        if not wait_for(lambda: result.getText(0, -1) == "1000"):
            fail("the result reads '%s', not 1000" % result.getText(0, -1))
        print("1 passed, 0 failed")
    finally:
        window_program.terminate()
        window_program.wait(10)


if __name__ == "__main__":
    main()
