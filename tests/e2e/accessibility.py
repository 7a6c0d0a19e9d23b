#!/usr/bin/python3
"""What a screen reader sees of a running program, through pyatspi.

Run by accessibility.sh inside a private D-Bus session and Xvfb, whose
accessibility bus is up:

    accessibility.py KOMA      the viewer, against KOMA_STEPS

It starts the program, waits for it on the accessibility bus (matched by
process id), prints its whole tree (role, name, states, text), then goes
through the steps: each does something (a key, an action) and waits until
every row it expects holds. Prints "ok: ..." or "FAILED: ..." for each row and
exits 1 when one failed.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass
from typing import Callable, Optional

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402
import pyatspi  # noqa: E402

APPEARS_WITHIN = 20  # seconds from the start to the program on the bus
HOLDS_WITHIN = 10  # seconds for every row of a step to hold


@dataclass(frozen=True)
class Expect:
    """One accessible object a step expects.

    role: the role as pyatspi names it ("push button", "label", "text",
        "image", "frame", "filler"...).
    name: its accessible name, exactly.
    states: states it must have ("enabled", "sensitive", "focused",
        "read only"...).
    not_states: states it must not have.
    text: its whole text through the Text interface, when given.
    announced: its name must have been announced during the step by a
        name-change event (what makes a screen reader speak a new text).
    gone: no object of this role and name may remain.
    """

    role: str
    name: str
    states: tuple[str, ...] = ()
    not_states: tuple[str, ...] = ()
    text: Optional[str] = None
    announced: bool = False
    gone: bool = False


@dataclass(frozen=True)
class Step:
    title: str
    do: Optional[Callable[["Session"], None]]
    expect: tuple[Expect, ...]


def focus(window=None):
    """The step's action: gives the keyboard to the window (see Session.focus)."""
    return lambda session: session.focus(window)


def key(keysym, window=None):
    """The step's action: sends keysym to the window (see Session.key)."""
    return lambda session: session.key(keysym, window)


def press(role, name):
    """The step's action: runs the object's Press action (see Session.press)."""
    return lambda session: session.press(role, name)


# --- What the viewer must expose ---------------------------------------------
#
# Each step's rows are checked after its action, in order, each waited for up
# to HOLDS_WITHIN. The catalogue is the sample one the build makes: six
# comics, each with its spoken title. The viewer's two windows share a title: key() and focus() without a
# window take the only visible one.
TITLES = ("星降る町の郵便屋", "ねこ探偵ミケ", "海辺のロボット", "忍者学園の放課後", "魔法使いの台所",
          "宇宙食堂へようこそ")
KOMA_STEPS: tuple[Step, ...] = (
    Step("the opening", None, (
        Expect("image", "オープニング", states=("showing",)),
        # Beneath the opening picture nothing is shown yet.
        Expect("label", "30/30", gone=True),
        Expect("push button", "通販", gone=True),
    )),
    Step("Enter skips the opening", key("Return"), (
        *(Expect("push button", title, states=("enabled", "sensitive", "focusable"))
          for title in TITLES),
        Expect("push button", "終了", states=("enabled", "sensitive", "focusable")),
        Expect("image", "オープニング", gone=True),
    )),
    Step("Tab focuses the first thumbnail", key("Tab"), (
        Expect("push button", TITLES[0], states=("focused",)),
    )),
    Step("Enter opens comic 1", key("Return"), (
        Expect("label", "1/6", states=("read only",), text="1/6"),
        Expect("image", "ページ 1 / 4"),
        Expect("push button", "通販", states=("enabled", "sensitive")),
        Expect("push button", "メニュー", states=("enabled", "sensitive")),
        Expect("push button", "終了", states=("enabled", "sensitive")),
        # At page 1 of comic 1 the left arrows show their disabled looks.
        Expect("push button", "前のページ", not_states=("enabled", "sensitive")),
        Expect("push button", "前の作品", not_states=("enabled", "sensitive")),
        Expect("push button", "次のページ", states=("enabled", "sensitive")),
        Expect("push button", "次の作品", states=("enabled", "sensitive")),
        Expect("text", "作品データ", states=("read only",)),
        Expect("text", "あらすじ", states=("read only",)),
        Expect("text", "通販の案内", gone=True),
    )),
    Step("Right turns to page 2", key("Right"), (
        Expect("image", "ページ 2 / 4", announced=True),
        Expect("image", "ページ 1 / 4", gone=True),
        Expect("push button", "前のページ", states=("enabled", "sensitive")),
    )),
    Step("Shift+Right goes to comic 2", key("shift+Right"), (
        Expect("label", "2/6", text="2/6", announced=True),
        Expect("label", "1/6", gone=True),
        Expect("image", "ページ 1 / 4"),
        Expect("push button", "前の作品", states=("enabled", "sensitive")),
    )),
    Step("B opens the buy panel", key("b"), (
        Expect("text", "通販の案内", states=("read only",)),
    )),
    Step("a screen reader's press on the next-comic arrow", press("push button", "次の作品"), (
        Expect("label", "3/6", announced=True),
        Expect("text", "通販の案内", gone=True),
    )),
)


# --- The harness -------------------------------------------------------------


class Failure(Exception):
    pass


def wait_for(condition, deadline, what):
    """The first true value of condition() within deadline seconds.

    Between tries the bus's events are let in: the loop wakes on the next
    message or after 50 ms. An object that vanishes or a call that times out
    while the program changes counts as "not yet".
    """
    end = time.monotonic() + deadline
    context = GLib.MainContext.default()
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except GLib.Error as error:
            last_error = error
        if time.monotonic() >= end:
            detail = f" (last error: {last_error.message})" if last_error else ""
            raise Failure(f"{what}: not within {deadline} s{detail}")
        ticked = []
        tick = GLib.timeout_add(50, lambda: ticked.append(True) and False)
        context.iteration(True)
        if not ticked:
            GLib.source_remove(tick)


def role_of(node):
    """The role's name as the library spells it (the names the tables use)."""
    return Atspi.role_get_name(node.get_role())


def states_of(node):
    return {pyatspi.stateToString(state) for state in node.getState().getStates()}


def read_name(node):
    """The name as the program gives it now, not as the library last saw it."""
    node.clear_cache()
    return node.name


def read_text(node):
    """The whole text through the Text interface, or None without one."""
    if "Text" not in node.get_interfaces():
        return None
    return node.queryText().getText(0, -1)


def walk(node, depth=0):
    """(depth, object) for node and everything below it, parents first."""
    yield depth, node
    try:
        children = list(node)
    except GLib.Error:
        return
    for child in children:
        if child is not None:
            yield from walk(child, depth + 1)


def find_all(root, role, name):
    return [node for _, node in walk(root) if role_of(node) == role and read_name(node) == name]


def find(root, role, name):
    """The first object of this role and name under root, or None."""
    found = find_all(root, role, name)
    return found[0] if found else None


def describe(node):
    try:
        line = f"{role_of(node)} {read_name(node)!r}"
        states = sorted(states_of(node))
        line += f" [{', '.join(states)}]"
        text = read_text(node)
        if text is not None:
            line += f" text={text!r}"
        return line
    except GLib.Error as error:
        return f"(gone: {error.message})"


def dump(root):
    for depth, node in walk(root):
        print("  " * depth + describe(node))


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.Error:
            pass  # an application that left the bus meanwhile
    return None


ROLES = {Atspi.role_get_name(Atspi.Role(value)) for value in range(Atspi.Role.LAST_DEFINED)}
STATES = set(pyatspi.STATE_VALUE_TO_NAME.values())


def validate(steps):
    """A misspelt role or state would make its row hold or fail for nothing."""
    for step in steps:
        for row in step.expect:
            if row.role not in ROLES:
                raise Failure(f"{step.title}: unknown role {row.role!r}")
            for state in row.states + row.not_states:
                if state not in STATES:
                    raise Failure(f"{step.title}: unknown state {state!r}")


def registered_events():
    """The events the accessibility bus's registry tells programs to send."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE,
                                5000).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    try:
        listed = bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                               "org.a11y.atspi.Registry", "GetRegisteredEvents", None, None,
                               Gio.DBusCallFlags.NONE, 5000).unpack()[0]
    finally:
        bus.close_sync()
    return {event for _, event in listed}


class Session:
    def __init__(self):
        self.program = None  # the running program's subprocess.Popen
        self.app = None
        self.names = []  # (role, name) of every name change announced in this step
        self.listener = Atspi.EventListener.new(self._on_name_change)
        # Before the program starts, and known to the registry: registered
        # while Qt was starting, it now and then got no name change at all.
        self.listener.register("object:property-change:accessible-name")
        wait_for(lambda: "Object:PropertyChange:AccessibleName" in registered_events(),
                 HOLDS_WITHIN, "the name-change listener known to the registry")

    @property
    def pid(self):
        return self.program.pid

    def _on_name_change(self, event):
        try:
            self.names.append((role_of(event.source), read_name(event.source)))
        except GLib.Error:
            pass  # its object went away before the event was read

    def find(self, role, name):
        return find(self.app, role, name)

    def x_window(self, window=None):
        """The X window of the program's showing window of this (role, name),
        a child of the application, or its only visible window when None."""
        listed = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)],
                                capture_output=True, text=True).stdout.split()
        windows = {}
        for x_window in listed:
            shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", x_window],
                                   capture_output=True, text=True, check=True).stdout
            values = dict(line.split("=", 1) for line in shell.split())
            windows[x_window] = tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))
        if window is None:
            if len(windows) != 1:
                raise Failure(f"say which window: the program shows {windows}")
            return next(iter(windows))
        # Windows may share a title (the viewer's two do): the one showing.
        places = []
        for child in self.app:
            if (child is not None and role_of(child) == window[0]
                    and read_name(child) == window[1] and "showing" in states_of(child)):
                extents = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                places.append((extents.x, extents.y, extents.width, extents.height))
        for x_window, geometry in windows.items():
            if geometry in places:
                return x_window
        raise Failure(f"no X window for the showing {window} at {places}: {windows}")

    def focus(self, window=None):
        """Gives the keyboard to the window (see x_window), as no window
        manager does it here."""
        x_window = self.x_window(window)
        try:
            subprocess.run(["xdotool", "windowfocus", "--sync", x_window], check=True, timeout=10)
        except subprocess.SubprocessError as error:
            raise Failure(f"the keyboard to window {x_window}: {error}") from error

    def key(self, keysym, window=None):
        """Sends keysym (xdotool's names: Right, space, Escape...) to the
        window (see x_window)."""
        self.focus(window)
        try:
            subprocess.run(["xdotool", "key", keysym], check=True, timeout=10)
        except subprocess.SubprocessError as error:
            raise Failure(f"key {keysym}: {error}") from error

    def press(self, role, name):
        """Runs the object's "Press" action, as a screen reader's user would."""
        node = self.find(role, name)
        if node is None:
            raise Failure(f"nothing to press: no {role} {name!r}")
        action = node.queryAction()
        names = [action.getName(index) for index in range(action.nActions)]
        if "Press" not in names:
            raise Failure(f"{role} {name!r} has no Press action: {names}")
        action.doAction(names.index("Press"))

    def holds(self, row):
        """None when row holds, else what was seen instead."""
        found = find_all(self.app, row.role, row.name)
        if row.gone:
            return f"still there: {describe(found[0])}" if found else None
        if not found:
            same_role = [read_name(node) for _, node in walk(self.app) if role_of(node) == row.role]
            return f"not there; {row.role} names seen: {same_role}"
        node = found[0]
        states = states_of(node)
        missing = [state for state in row.states if state not in states]
        extra = [state for state in row.not_states if state in states]
        if missing or extra:
            return f"states {sorted(states)}"
        if row.text is not None and read_text(node) != row.text:
            return f"text {read_text(node)!r}"
        if row.announced and (row.role, row.name) not in self.names:
            return f"no name change announced for it; announced: {self.names}"
        return None

    def check(self, step):
        failures = 0
        for row in step.expect:
            what = f"{step.title}: {row.role} {row.name!r}" + (" gone" if row.gone else "")
            seen = []

            def holds():
                seen[:] = [self.holds(row)]
                return seen[0] is None

            try:
                wait_for(holds, HOLDS_WITHIN, what)
                print(f"ok: {what}")
            except Failure:
                print(f"FAILED: {what}: {seen[0] if seen else 'not readable'}")
                failures += 1
        return failures


def run(session, steps):
    started = time.monotonic()

    def on_the_bus():
        if session.program.poll() is not None:
            raise Failure(f"the program ended ({session.program.returncode}) before it was on "
                          "the accessibility bus")
        return application(session.pid)

    session.app = wait_for(on_the_bus, APPEARS_WITHIN,
                           f"process {session.pid} on the accessibility bus")
    print(f"ok: on the accessibility bus {time.monotonic() - started:.2f} s after its start")
    wait_for(lambda: session.app.childCount > 0, HOLDS_WITHIN, "a window on the bus")
    print(f"ok: a window on the bus {time.monotonic() - started:.2f} s after its start")
    print("--- what it exposes:")
    dump(session.app)
    print("---")

    failures = 0
    for step in steps:
        session.names.clear()
        if step.do is not None:
            step.do(session)
        failures += session.check(step)
    if steps:
        print("--- what it exposes at the end:")
        dump(session.app)
    if session.program.poll() is not None:
        print(f"FAILED: the program ended by itself ({session.program.returncode})")
        failures += 1
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    arguments = parser.parse_args()
    steps = KOMA_STEPS
    validate(steps)

    session = Session()
    # Qt registers with the bus when its status says enabled; the switch
    # makes that independent of when Qt reads the status.
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    with tempfile.TemporaryFile() as output:
        program = subprocess.Popen([arguments.program], env=environment,
                                   stdout=output, stderr=subprocess.STDOUT)
        session.program = program
        try:
            failures = run(session, steps)
        except Failure as failure:
            print(f"FAILED: {failure}")
            failures = 1
        finally:
            if program.poll() is None:
                program.terminate()
                try:
                    program.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    program.kill()
                    program.wait()
            output.seek(0)
            printed = output.read().decode(errors="replace")
            if printed:
                print("--- the program's output:")
                print(printed, end="")
    return 1 if failures else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print(f"FAILED: {failure}")
        sys.exit(1)
