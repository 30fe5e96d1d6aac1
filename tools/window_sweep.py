#!/usr/bin/python3
"""Window sweep: the program's windows with display windows open, under a window manager.

Usage: tools/window_sweep.py [--build FOLDER] [--out FOLDER]

Runs on a private virtual X server with openbox (xvfb-run, openbox, xprop, xwininfo, xdotool and
ImageMagick's import: scripts/install-deps.sh installs them). Each scenario starts the program
(FOLDER/RTVelix, default build/) on a system of its own in a temporary folder and waits for its
windows; the script then reads the window manager's stacking order (_NET_CLIENT_LIST_STACKING)
and prints one row per window of the program: the scenario, the window's kind and title, whether
it stays on top, whether it lies above every display window, whether its frame lies on the
screen and whether the window manager activates it on request (the row's window is then raised
the way a click raises it, and the stay-on-top windows must still be above the display windows).
A screenshot of each scenario goes into the output folder (default: a temporary one).

Scenarios: the display windows of PLOTS.BSY with the stand-in for the tray icon and the control
panel (after a click into the display window it overlaps); the soft-PLC editor stopped at a
breakpoint under a display window that covers the screen; the same editor shown modally as the
block's parameter dialog (through the editors' request socket); the open-file dialog. At the
breakpoint a tool window of the editor is dragged by its title bar to 5 pixels right of the
editor's edge: it must land flush and then move along when the editor is moved.

Exit status 0 when every row holds, 1 when one fails, 2 when the tools or the program are missing.
"""
import argparse
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOLS = ["xvfb-run", "openbox", "xprop", "xwininfo", "xdotool", "import"]


def run(*args, timeout=20):
    try:
        return subprocess.run(args, capture_output=True, text=True, timeout=timeout).stdout
    except subprocess.TimeoutExpired:
        return ""


def wait_until(check, limit=60.0):
    end = time.time() + limit
    while time.time() < end:
        value = check()
        if value:
            return value
        time.sleep(0.2)
    return check()


def stacking():
    text = run("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
    if "#" not in text:
        return []
    return [int(part.strip(), 16) for part in text.split("#", 1)[1].split(",") if part.strip()]


def active_window():
    text = run("xprop", "-root", "_NET_ACTIVE_WINDOW")
    try:
        return int(text.split("#", 1)[1].split(",")[0].strip(), 16)
    except (IndexError, ValueError):
        return 0


def properties(wid):
    text = run("xprop", "-id", str(wid), "_NET_WM_PID", "_NET_WM_NAME", "_NET_WM_STATE", "_NET_FRAME_EXTENTS")
    p = {"pid": 0, "name": "", "state": "", "extents": (0, 0, 0, 0)}
    for line in text.splitlines():
        if line.startswith("_NET_WM_PID") and "=" in line:
            p["pid"] = int(line.split("=", 1)[1])
        elif line.startswith("_NET_WM_NAME") and "=" in line:
            p["name"] = line.split("=", 1)[1].strip().strip('"')
        elif line.startswith("_NET_WM_STATE") and "=" in line:
            p["state"] = line.split("=", 1)[1]
        elif line.startswith("_NET_FRAME_EXTENTS") and "=" in line:
            p["extents"] = tuple(int(v) for v in line.split("=", 1)[1].split(","))
    info = run("xwininfo", "-id", str(wid))
    geometry = {}
    for line in info.splitlines():
        line = line.strip()
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            if line.startswith(key + ":"):
                geometry[key] = int(line.split(":", 1)[1])
    left, right, top, bottom = p["extents"]
    x, y = geometry.get("Absolute upper-left X", 0), geometry.get("Absolute upper-left Y", 0)
    w, h = geometry.get("Width", 0), geometry.get("Height", 0)
    p["frame"] = (x - left, y - top, w + left + right, h + top + bottom)
    return p


def screen_size():
    info = run("xwininfo", "-root")
    size = {}
    for line in info.splitlines():
        line = line.strip()
        for key in ("Width", "Height"):
            if line.startswith(key + ":"):
                size[key] = int(line.split(":", 1)[1])
    return size.get("Width", 0), size.get("Height", 0)


class Program:
    """The program started in a folder of its own, with its own sockets and settings."""

    def __init__(self, build, folder, args):
        self.folder = folder
        env = dict(os.environ)
        env["XDG_RUNTIME_DIR"] = os.path.join(folder, "run")
        env["XDG_CONFIG_HOME"] = os.path.join(folder, "config")
        env["VELIX_CONTROL_SOCKET"] = os.path.join(folder, "run", "RTVelix.sock")
        env["QT_QPA_PLATFORM"] = "xcb"
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        self.env = env
        self.process = subprocess.Popen([os.path.join(build, "RTVelix")] + args, cwd=folder, env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def windows(self):
        """The program's managed windows, bottom to top: (id, properties)."""
        rows = []
        for wid in stacking():
            p = properties(wid)
            if p["pid"] == self.process.pid:
                rows.append((wid, p))
        return rows

    def command(self, line):
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            s.connect(self.env["VELIX_CONTROL_SOCKET"])
            s.sendall((line + "\n").encode())
            s.shutdown(socket.SHUT_WR)
            return s.recv(100).decode().strip()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def named(windows, test):
    return [wid for wid, p in windows if test(p["name"])]


def check(scenario, program, kinds, screen, out, reach=True):
    """One row per window of the program; kinds maps a window's name to its kind and whether it
    must lie above the display windows. Returns the number of failed rows."""
    failed = 0
    windows = program.windows()
    shot = os.path.join(out, scenario.replace(" ", "_") + ".png")
    run("import", "-window", "root", shot)
    displays = [wid for wid, p in windows if kinds(p["name"])[0] == "display window"]

    def above_displays(wid):
        order = stacking()
        return all(order.index(wid) > order.index(d) for d in displays if d in order and d != wid)

    # Above the display windows as the scenario left them, before any window is activated.
    initially = {wid: above_displays(wid) for wid, _ in windows}
    for wid, p in windows:
        kind, on_top = kinds(p["name"])
        x, y, w, h = p["frame"]
        on_screen = x >= 0 and y >= 0 and x < screen[0] - 40 and y < screen[1] - 40
        above = initially[wid] if kind != "display window" else None
        reachable = None
        ok = on_screen and (above is not False if on_top else True)
        if reach and kind != "background window":  # it takes no input: the desktop behind the program
            run("xdotool", "windowactivate", str(wid), timeout=10)
            reachable = bool(wait_until(lambda: active_window() == wid, 5))
            # A stay-on-top window the user activates comes above the display windows.
            if reachable and on_top and not wait_until(lambda: above_displays(wid), 3):
                reachable = False
            ok = ok and reachable
            # The panel and the stand-in, the ways back to the program, stay above the display
            # windows whichever window was activated.
            for other, q in windows:
                if kinds(q["name"])[0] in ("control panel", "tray stand-in") and not wait_until(
                        lambda: above_displays(other), 3):
                    ok = False
                    kind += " (buries %s)" % q["name"]
        failed += not ok
        print("%-26s %-22s %-40s %-5s %-6s %-6s %-6s %s" % (
            scenario, kind, p["name"][:40], "ABOVE" in p["state"], above, on_screen, reachable, "ok" if ok else "FAIL"))
    print("%-26s screenshot %s" % (scenario, shot))
    return failed


def frame_of(wid):
    return properties(wid)["frame"]


def docking(scenario, program, editor, out):
    """A tool window of the PLC editor dragged by its title bar (by the window manager) to 5
    pixels right of the editor's right edge snaps flush to it and then moves with the editor.
    Returns the number of failed rows."""
    before = set(wid for wid, _ in program.windows())
    run("xdotool", "windowactivate", "--sync", str(editor), timeout=10)
    run("xdotool", "key", "--window", str(editor), "alt+4")
    tool = wait_until(lambda: [wid for wid, _ in program.windows() if wid not in before], 10)
    if not tool:
        print("%-26s %-22s %-40s no tool window came up  FAIL" % (scenario, "tool window", ""))
        return 1
    tool = tool[0]
    time.sleep(0.5)
    ex, ey, ew, eh = frame_of(editor)
    tx, ty, tw, th = frame_of(tool)
    top = properties(tool)["extents"][2]
    # Held by the title bar and dragged in steps, as a hand does, to 5 pixels right of the edge.
    grip_x, grip_y = tx + tw // 2, ty + max(top // 2, 4)
    target_x, target_y = ex + ew + 5, ey + 40
    run("xdotool", "mousemove", str(grip_x), str(grip_y), "mousedown", "1")
    for k in range(1, 11):
        run("xdotool", "mousemove", str(grip_x + (target_x - tx) * k // 10), str(grip_y + (target_y - ty) * k // 10))
        time.sleep(0.05)
    run("xdotool", "mouseup", "1")
    time.sleep(1)
    fx, fy, _, _ = frame_of(tool)
    flush = fx == ex + ew
    # The editor moved by the window manager: the docked window keeps its place beside it.
    run("xdotool", "windowmove", str(editor), str(ex + 100), str(ey + 80))
    time.sleep(1)
    nx, ny, nw, _ = frame_of(editor)
    gx, gy, _, _ = frame_of(tool)
    follows = nx != ex and gx == nx + nw and gy - fy == ny - ey
    shot = os.path.join(out, scenario.replace(" ", "_") + ".png")
    run("import", "-window", "root", shot)
    name = properties(tool)["name"]
    failed = 0
    for row, ok, detail in (("snaps flush", flush, "editor right %d, dropped at %d, lands at %d" % (ex + ew, target_x, fx)),
                            ("follows the editor", follows, "editor right %d, tool window left %d" % (nx + nw, gx))):
        failed += not ok
        print("%-26s %-22s %-40s %-32s %-44s %s" % (scenario, "tool window", name[:40], row, detail, "ok" if ok else "FAIL"))
    print("%-26s screenshot %s" % (scenario, shot))
    return failed


def system_with_plot(folder, breakpoint):
    """relvo_block.bsy with a time plot that covers the screen wired to the PLC's counter, and a
    breakpoint on the program's first instruction when asked."""
    with open(os.path.join(ROOT, "examples", "relvo_block.bsy"), "rb") as f:
        text = f.read().decode("cp1252")
    shutil.copy(os.path.join(ROOT, "examples", "relvo_block.awl"), folder)
    if breakpoint:
        text = text.replace("[BRK-LIST]\r\n0\r\n", "[BRK-LIST]\r\n1\r\n16\r\n0\r\n", 1)
    plot = ("[Block #7]\r\n364   ZEITVERLAUF\r\nSchreiber\r\n500 60 571 161  100\r\n4\r\n0\r\n0 0 0   0\r\n1\r\n"
            " 0.00000000000000E+0000    2.00000000000000E+0000\r\n"
            + "-2.00000000000000E-0001    1.80000000000000E+0000   0\r\n" * 3 +
            "1   1   1   0 0 0 1260 990  1.00000000000000E+0000 10 0  1.00000000000000E+0000 10 0"
            "  1.00000000000000E+0000 10 0\r\n")
    text = text.replace("[Block Count]\r\n7\r\n", "[Block Count]\r\n8\r\n", 1)
    text = text.replace("[Connection Count]\r\n6\r\n", plot + "[Connection Count]\r\n7\r\n", 1)
    text = text.replace("[Simulation Parameters]", "[Connection #6]\r\n2   3   7   1   16711680   -1   "
                        + "0 " * 16 + "\r\n[Simulation Parameters]", 1)
    with open(os.path.join(folder, "BRK.BSY"), "wb") as f:
        f.write(text.encode("cp1252"))
    return "BRK.BSY"


def kinds_of(display_names):
    def kinds(name):
        if name == "VELIX":
            return "background window", False
        if name in display_names:
            return "display window", False
        if name == "RT-VELIX":
            return "tray stand-in", True
        if name.startswith("RT-VELIX") or name.startswith("VELIX"):
            return "control panel" if "Blöcke" in name or "Block" in name else "main window", name != "VELIX"
        if name.startswith("PLC1"):
            return "PLC editor", True
        if "Meldung" in name:
            return "message window", False
        return "dialog", False
    return kinds


def sweep(build, out):
    screen = screen_size()
    failed = 0
    plots = ["Zeitverlauf", "Frequenzgang", "Spektrum", "Trajektorie", "Balken", "Schreiber", "Messwerte",
             "Sprungantwort", "Oszilloskop"]
    with tempfile.TemporaryDirectory() as folder:
        for name in os.listdir(os.path.join(ROOT, "examples")):
            if name.upper().endswith(".BSY"):
                shutil.copy(os.path.join(ROOT, "examples", name), folder)
        p = Program(build, folder, ["PLOTS.BSY"])
        try:
            wait_until(lambda: len(p.windows()) >= 7)
            time.sleep(1)
            displays = [q["name"] for _, q in p.windows() if q["name"] not in ("RT-VELIX", "VELIX")]
            p.command("SC 94")
            wait_until(lambda: any(q["name"].startswith("RT-VELIX ") for _, q in p.windows()), 10)
            time.sleep(0.5)
            kinds = kinds_of(set(displays))
            # A click into the display window under the panel (it stands at 100, 100).
            run("xdotool", "mousemove", "120", "160", "click", "1")
            time.sleep(1)
            failed += check("display windows", p, kinds, screen, out)
            p.command("SC 97")
            time.sleep(2)
            failed += check("open dialog", p, kinds, screen, out, reach=False)
        finally:
            p.stop()
        name = system_with_plot(folder, True)
        p = Program(build, folder, [name, "/S"])
        try:
            wait_until(lambda: any(q["name"].startswith("PLC1") for _, q in p.windows()), 60)
            time.sleep(1)
            failed += check("PLC editor at breakpoint", p, kinds_of({"Schreiber"}), screen, out)
            # The editor is the largest of the windows named after the block.
            editors = sorted(named(p.windows(), lambda n: n.startswith("PLC1")),
                             key=lambda wid: frame_of(wid)[2] * frame_of(wid)[3])
            failed += docking("PLC tool window docking", p, editors[-1], out) if editors else 1
        finally:
            p.stop()
        name = system_with_plot(folder, False)
        p = Program(build, folder, [name])
        try:
            wait_until(lambda: any(q["name"] == "Schreiber" for _, q in p.windows()), 60)
            time.sleep(1)
            request = subprocess.Popen([sys.executable, os.path.join(ROOT, "tools", "relvo_request.py"),
                                        "--socket", os.path.join(folder, "run", "Relvo.sock"), "SHOWMODAL", "PLC1"],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=p.env)
            wait_until(lambda: any(q["name"].startswith("PLC1") for _, q in p.windows()), 30)
            time.sleep(1)
            failed += check("PLC editor modal", p, kinds_of({"Schreiber"}), screen, out, reach=False)
            for wid in named(p.windows(), lambda n: n.startswith("PLC1")):
                run("xdotool", "windowclose", str(wid))
            request.wait(20)
        finally:
            p.stop()
    return failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--out", default=None)
    args = parser.parse_args()
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if missing or not os.path.exists(os.path.join(args.build, "RTVelix")):
        print("missing: %s" % " ".join(missing or [os.path.join(args.build, "RTVelix")]), file=sys.stderr)
        return 2
    out = os.path.abspath(args.out or tempfile.mkdtemp(prefix="window_sweep"))
    os.makedirs(out, exist_ok=True)
    if not os.environ.get("VELIX_WINDOW_SWEEP_DISPLAY"):
        # Again on a private virtual X server of the size the examples' windows are placed for.
        return subprocess.call(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "env", "VELIX_WINDOW_SWEEP_DISPLAY=1",
                                sys.executable, os.path.abspath(__file__), "--build", os.path.abspath(args.build),
                                "--out", out])
    manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if not wait_until(lambda: "window id" in run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"), 30):
            print("the window manager did not start", file=sys.stderr)
            return 2
        print("%-26s %-22s %-40s %-5s %-6s %-6s %-6s %s" % (
            "scenario", "kind", "title", "ontop", "above", "screen", "reach", "row"))
        failed = sweep(os.path.abspath(args.build), out)
    finally:
        manager.terminate()
        manager.wait()
    print("%d rows failed" % failed)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
