#!/usr/bin/python3
"""What a blind reader hears of the viewer, from the screen reader itself.

Run by orca.sh inside a private D-Bus session, Xvfb and openbox, whose
accessibility bus is up:

    orca.py KOMA      the viewer, on the sample catalogue beside it

It starts Orca with a debug file, whose "SPEECH OUTPUT" lines are what Orca
speaks, then the viewer, and goes through STEPS: each presses a button as a
screen reader's user does (its "Press" action) or sends its keys, and
waits until Orca has said as much as the step expects and then stays quiet
for a moment; what it said must be the step's lines, in order, each once.
Orca's echo of the keys themselves is left out. Prints "ok: ..." or
"FAILED: ..." with what was heard for each step and exits 1 when one failed.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass

import pyatspi

ORCA_READY_WITHIN = 30  # seconds from Orca's start to its first words
HEARD_WITHIN = 10  # seconds for a step's lines to be heard
QUIET = 0.6  # seconds without a word that end a step (Orca speaks within 0.2 s)

# One utterance of Orca's debug file: presentations end in "'{", the echo of
# a key in "' {" (its name and a blank), a line of flat review in "'[{" or,
# read in a row, in "'None". Say-all logs each piece of text as it hands it
# to speech, with its object and offsets.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'( ?)(?:\[?\{'established'|None)"
                    r"|DEFAULT SAY ALL: \[[^]]*\] '(.*?)' \(\d+-\d+, current", re.DOTALL)


@dataclass(frozen=True)
class Starts:
    """An utterance that begins with this text (a long text read whole)."""

    text: str

    def __eq__(self, heard):
        return isinstance(heard, str) and heard.startswith(self.text)

    def __str__(self):
        return f"{self.text}…"


@dataclass(frozen=True)
class Step:
    title: str
    keys: tuple[str, ...]  # xdotool's names, sent one call each ("KP_Add KP_Add": a double press)
    hear: tuple  # str or Starts, in the order Orca says them
    # A button, by name, that a screen reader's user presses (its "Press"
    # action) before the keys. Orca's own click is the mouse's, at the
    # object's place, so the press goes beside Orca, through the bus.
    press: str = ""


# --- What a blind reader hears ------------------------------------------------
#
# The sample catalogue: its title, its six comics with their spoken titles,
# four pages each. Koma's focus ring and Orca's focus are one: after the
# quit question the Enter that follows acts on the button Orca named.
TITLE = "コマ見本帳 ～試し読みコミック集～"
FRAME = f"{TITLE} frame."
BUY_1 = ("通販の案内。『星降る町の郵便屋』\n定価 七百七十円（税込）\n\nお近くの書店、または通信販売で"
         "お求めください。\n電話：０１２０－０００－０００\n受付：平日 十時～十八時")
STEPS = (
    Step("the opening", (), (FRAME, "オープニング.")),
    Step("Enter skips the opening: the selection screen", ("Return",), (FRAME, "作品の選択.")),
    Step("Tab focuses the first thumbnail, by its title", ("Tab",),
         ("星降る町の郵便屋 push button.",)),
    Step("F1 shows the key map", ("F1",),
         (f"alert {TITLE}", Starts("キー操作\n"), "OK push button.")),
    Step("Enter closes it: back at the thumbnail", ("Return",),
         (FRAME, "星降る町の郵便屋 push button.")),
    Step("Tab focuses the second", ("Tab",), ("ねこ探偵ミケ push button.",)),
    Step("Enter opens it: its title, counter and page, not its data text", ("Return",),
         (FRAME, "ねこ探偵ミケ、2/6、ページ 1 / 4.")),
    Step("Right turns the page", ("Right",), ("ページ 2 / 4",)),
    Step("Left turns it back", ("Left",), ("ページ 1 / 4",)),
    Step("Left at the first page says so", ("Left",), ("最初のページです",)),
    Step("a screen reader's press on the arrow there says so too", (), ("最初のページです",),
         press="前のページ"),
    Step("a press on the next page's arrow turns the page", (), ("ページ 2 / 4",),
         press="次のページ"),
    Step("a press on the previous page's turns it back", (), ("ページ 1 / 4",), press="前のページ"),
    Step("Shift+Right: the next comic", ("shift+Right",), ("海辺のロボット、3/6、ページ 1 / 4",)),
    Step("Page Up: the one before", ("Prior",), ("ねこ探偵ミケ、2/6、ページ 1 / 4",)),
    Step("Shift+Left twice: the first comic, then its end", ("shift+Left", "shift+Left"),
         ("星降る町の郵便屋、1/6、ページ 1 / 4", "最初の作品です")),
    Step("B opens the buy panel and reads it", ("b",),
         (BUY_1,)),
    # The panel's text lies over the page, whose picture is not read, beside
    # the left half: the review's lines take the two halves row by row.
    Step("flat review with the panel open: its text, not the page beneath", ("KP_Add KP_Add",), (
        FRAME,
        "『星降る町の郵便屋』",
        "定価 七百七十円（税込）",
        "作者：天野 ほたる",
        "掲載：月刊コマ見本",
        "ページ数：32",
        "",
        "定価：七百七十円（税込）",
        "通販",
        "お近くの書店、または通信販売でお求めください。",
        "流れ星がよく降る小さな町で、見習",
        "い郵便屋のリコは今日も自転車を走",
        "らせる。ある夜、宛名のない手紙が",
        "電話：０１２０－０００－０００",
        "空から落ちてきた。差出人を探し",
        "て、リコの不思議な配達が始まる。",
        "受付：平日 十時～十八時",
        "メニュー 1/6",
        "終了 前の作品 前のページ 次のページ 次の作品",
    )),
    # Orca stays in flat review, on what it read, until told to leave.
    Step("KP - leaves flat review", ("KP_Subtract",), ("Leaving flat review.",)),
    Step("B closes it", ("b",), ("通販の案内を閉じました",)),
    # A press of the keypad's + reads the focus (the window); a second at once
    # reads the whole window through flat review, top to bottom.
    Step("flat review reads the whole screen", ("KP_Add KP_Add",), (
        FRAME,
        "ページ 1 / 4",
        "作者：天野 ほたる",
        "掲載：月刊コマ見本",
        "ページ数：32",
        "定価：七百七十円（税込）",
        "通販",
        "流れ星がよく降る小さな町で、見習",
        "い郵便屋のリコは今日も自転車を走",
        "らせる。ある夜、宛名のない手紙が",
        "空から落ちてきた。差出人を探し",
        "て、リコの不思議な配達が始まる。",
        "メニュー 1/6",
        "終了 前の作品 前のページ 次のページ 次の作品",
    )),
    Step("KP - leaves it", ("KP_Subtract",), ("Leaving flat review.",)),
    Step("Tab focuses the buy button", ("Tab",), ("通販 push button.",)),
    Step("Esc asks the quit question", ("Escape",),
         (f"alert {TITLE}", "終了しますか？", "いいえ(N) push button.")),
    Step("No: back on the viewer, at the buy button", ("n",), (FRAME, "通販 push button.")),
    Step("Enter acts on the button heard", ("Return",),
         (BUY_1,)),
    Step("Esc closes the panel", ("Escape",), ("通販の案内を閉じました",)),
    # The story is a stop of its own, where Orca's say-all (KP + once) reads
    # it from its start, sentence by sentence; its lines break as it shows.
    Step("Tab focuses the story: its first line", ("Tab",),
         ("あらすじ read only text.", "流れ星がよく降る小さな町で、見習.")),
    Step("say-all reads it", ("KP_Add",), (
        "流れ星がよく降る小さな町で、見習",
        "い郵便屋のリコは今日も自転車を走",
        "らせる。",
        "ある夜、宛名のない手紙が",
        "空から落ちてきた。",
        "差出人を探し",
        "て、リコの不思議な配達が始まる。",
    )),
    Step("Shift+Right with the focus there: the next comic", ("shift+Right",),
         ("ねこ探偵ミケ、2/6、ページ 1 / 4",)),
    Step("say-all there reads the new comic's story", ("KP_Add",), (
        "商店街の三毛猫ミケは、町いちばん",
        "の名探偵。",
        "消えた魚、なくなった",
        "鈴、夜中に鳴る鐘。",
        "小さな事件を鋭",
        "い鼻で解き明かす、ほのぼの推理コ",
        "メディ。",
    )),
    Step("M: back on the selection screen, at its thumbnail", ("m",),
         (FRAME, "作品の選択.", "ねこ探偵ミケ push button.")),
    Step("Q asks the quit question there", ("q",),
         (f"alert {TITLE}", "終了しますか？", "いいえ(N) push button.")),
    Step("No: back at the thumbnail", ("n",), (FRAME, "ねこ探偵ミケ push button.")),
)


# --- The harness -------------------------------------------------------------


class Failure(Exception):
    pass


# Orca as its own launcher starts it, with two changes: its debug file is
# written line by line (Python's buffer would hold what it said until later
# events fill it), and it does not refuse to start while an Orca of the same
# user runs elsewhere on the machine, on another display and bus.
LAUNCH_ORCA = """
import builtins, runpy, sys
log = sys.argv[1]
opened = builtins.open
def line_by_line(file, mode="r", *rest, **named):
    if file == log:
        return opened(file, mode, 1, *rest, **named)
    return opened(file, mode, *rest, **named)
builtins.open = line_by_line
launcher = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")
launcher["main"].__globals__["otherOrcas"] = lambda: []
sys.argv = ["orca", "--debug-file=" + log]
sys.exit(launcher["main"]())
"""


def press(pid, name):
    """Runs the "Press" action of the showing push button of this name of
    the program with this process id."""
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.get_process_id() != pid:
            continue
        found = pyatspi.findDescendant(
            app, lambda node: node.getRoleName() == "push button" and node.name == name
            and node.getState().contains(pyatspi.STATE_SHOWING))
        if found is None:
            raise Failure(f"nothing to press: no push button {name!r}")
        action = found.queryAction()
        names = [action.getName(index) for index in range(action.nActions)]
        if "Press" not in names:
            raise Failure(f"{name!r} has no Press action: {names}")
        action.doAction(names.index("Press"))
        return
    raise Failure("the viewer is not on the accessibility bus")


class Orca:
    """Orca running with a debug file; what it said so far."""

    def __init__(self, folder):
        self.log = os.path.join(folder, "orca.log")
        self.process = subprocess.Popen(["/usr/bin/python3", "-c", LAUNCH_ORCA, self.log],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def said(self):
        """(text, is a key's echo) of every utterance so far."""
        try:
            with open(self.log, encoding="utf-8", errors="replace") as log:
                text = log.read()
        except FileNotFoundError:
            return []
        # The file indents the lines of a text after its first; a line of a
        # text is said with its line break.
        return [(re.sub(r"\n {18}", "\n", found.group(1) or found.group(3) or "").rstrip("\r\n"),
                 found.group(2) == " ") for found in SPOKEN.finditer(text)]

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def listen(orca, since, expected):
    """What Orca said after utterance `since`, keys' echo aside: once as many
    lines as expected have come, or the deadline passed, and then nothing
    more for QUIET seconds."""
    deadline = time.monotonic() + HEARD_WITHIN
    count = len(orca.said())
    quiet_from = time.monotonic()
    while True:
        time.sleep(0.05)
        said = orca.said()
        if len(said) != count:
            count = len(said)
            quiet_from = time.monotonic()
        heard = [text for text, echo in said[since:] if not echo]
        enough = len(heard) >= len(expected) or time.monotonic() >= deadline
        if enough and time.monotonic() - quiet_from >= QUIET:
            return heard, len(said)


def judge(step, heard):
    """None when heard is the step's lines, else what is wrong."""
    twice = sorted({text for text in heard if heard.count(text) > 1})
    if twice:
        return f"heard twice: {twice}"
    if len(heard) != len(step.hear) or not all(map(lambda a, b: a == b, step.hear, heard)):
        return f"expected {[str(line) for line in step.hear]}"
    return None


def run(orca, koma):
    started = time.monotonic()
    end = started + ORCA_READY_WITHIN
    while not orca.said():
        if time.monotonic() > end or orca.process.poll() is not None:
            raise Failure("Orca did not start speaking")
        time.sleep(0.1)
    print(f"ok: Orca speaks {time.monotonic() - started:.1f} s after its start")
    since = len(orca.said())
    # Qt joins the accessibility bus when its status says enabled; the switch
    # makes that independent of when Qt reads the status.
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    koma.append(subprocess.Popen([sys.argv[1]], env=environment, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.STDOUT))
    failures = 0
    walk = time.monotonic()
    for step in STEPS:
        if step.press:
            press(koma[0].pid, step.press)
        for keys in step.keys:
            subprocess.run(["xdotool", "key", "--clearmodifiers", *keys.split()], check=True,
                           timeout=10)
        heard, since = listen(orca, since, step.hear)
        wrong = judge(step, heard)
        print(f"{'FAILED' if wrong else 'ok'}: {step.title}: heard {heard}"
              + (f"; {wrong}" if wrong else ""))
        failures += wrong is not None
        if koma[0].poll() is not None:
            raise Failure(f"the viewer ended ({koma[0].returncode})")
    print(f"ok: {len(STEPS)} steps heard in {time.monotonic() - walk:.1f} s")
    return failures


def main():
    with tempfile.TemporaryDirectory() as folder:
        orca = Orca(folder)
        koma = []
        try:
            failures = run(orca, koma)
        except Failure as failure:
            print(f"FAILED: {failure}")
            failures = 1
        finally:
            for process in koma:
                process.terminate()
                process.wait(timeout=10)
            orca.stop()
            if os.environ.get("KOMA_ORCA_LOG"):
                shutil.copy(orca.log, os.environ["KOMA_ORCA_LOG"])
            if failures:
                heard = [text for text, echo in orca.said() if not echo]
                print(f"--- all Orca said: {heard}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
