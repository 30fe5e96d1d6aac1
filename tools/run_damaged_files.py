#!/usr/bin/python3
"""Makes damaged copies of the example and test system files and runs each as a batch job.

Each copy gets one damage, chosen with a fixed seed so a run can be repeated: bytes flipped,
the file cut short, a line dropped or doubled, a number replaced by a huge or a negative one.
Every job runs in a folder of its own with its own settings (as the program tests do), without
a display, under a time limit. A job ends one of three ways:

  refused  status 1 or 2 (a message said why the file cannot be run)
  ran      status 0
  crashed  any other status, a signal, the time limit, or a sanitizer report on stderr

A system paced to real time runs for its end time: its limit is the given one plus that end time
(read from the copy, or from its original where the copy's cannot be read). A copy whose damage
asks for a real-time run longer than MAX_PACED seconds is stopped there and counts as ran.

Meant for a sanitizer build (cmake -DVELIX_ASAN=ON, as tools/run_sanitized_suite.sh makes it), but any
build folder holding RTVelix will do. Crashed copies and their stderr are kept in
<build>/damaged/crashed/.

Usage: tools/run_damaged_files.py [--build build-asan] [--count 200] [--seed 1] [--jobs 2]
                                  [--timeout 60]
"""
import argparse
import concurrent.futures
import os
import pathlib
import random
import re
import shutil
import subprocess
import sys

SOURCE = pathlib.Path(__file__).resolve().parent.parent
HUGE = [b"2147483647", b"-2147483648", b"99999999", b"-1", b"1e308", b"0"]
SANITIZER = re.compile(rb"ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer")
MAX_PACED = 600


def paced_seconds(data):
    """The end time of a system paced to real time, 0 for one that is not; None if unreadable."""
    lines = data.split(b"\r\n")
    try:
        fields = lines[lines.index(b"[Simulation Parameters]") + 1].split()
        end_time, real_time = float(fields[0]), int(fields[2])
    except (ValueError, IndexError):
        return None
    if real_time != 1:
        return 0.0
    return end_time if end_time >= 0 else 0.0


def originals():
    files = sorted(p for folder in ("examples", "tests/data") for p in (SOURCE / folder).rglob("*")
                   if p.is_file() and p.suffix.lower() == ".bsy")
    return [(p, p.read_bytes()) for p in files]


def damage(data, rng):
    """One damage of the data and a short description of it."""
    lines = data.split(b"\r\n")
    kind = rng.randrange(5)
    if kind == 0 and data:
        out = bytearray(data)
        for _ in range(rng.randint(1, 8)):
            out[rng.randrange(len(out))] = rng.randrange(256)
        return bytes(out), "bytes flipped"
    if kind == 1 and data:
        cut = rng.randrange(len(data))
        return data[:cut], "cut at %d" % cut
    if kind == 2 and len(lines) > 1:
        k = rng.randrange(len(lines))
        return b"\r\n".join(lines[:k] + lines[k + 1:]), "line %d dropped" % (k + 1)
    if kind == 3 and lines:
        k = rng.randrange(len(lines))
        return b"\r\n".join(lines[:k + 1] + lines[k:]), "line %d doubled" % (k + 1)
    numbers = [(i, m) for i, line in enumerate(lines) for m in re.finditer(rb"-?\d+(\.\d+)?", line)]
    if not numbers:
        return data + b"\r\n" + rng.choice(HUGE), "number appended"
    i, m = rng.choice(numbers)
    value = rng.choice(HUGE)
    lines[i] = lines[i][:m.start()] + value + lines[i][m.end():]
    return b"\r\n".join(lines), "line %d: %s" % (i + 1, value.decode())


def run_one(program, folder, name, data, timeout, paced):
    folder.mkdir(parents=True)
    config = folder / "config" / "Tessor Engineering"
    config.mkdir(parents=True)
    (folder / "work").mkdir()
    runtime = folder / "run"
    runtime.mkdir(mode=0o700)
    key = "[Software\\Tessor Engineering\\Kontrix 6\\VELIX\\"
    (config / "Registry.ini").write_text("%sStart Directory]\nMode=1\nDefStartDir=%s\n" % (key, folder / "work"))
    system = folder / name
    system.write_bytes(data)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(XDG_CONFIG_HOME=str(folder / "config"), XDG_RUNTIME_DIR=str(runtime),
               VELIX_CONTROL_SOCKET=str(folder / "control.sock"),
               ASAN_OPTIONS="detect_leaks=0:abort_on_error=0", UBSAN_OPTIONS="print_stacktrace=1")
    try:
        done = subprocess.run([str(program), str(system), "/S", "/C"], cwd=folder, env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=timeout)
        status, err = done.returncode, done.stderr
    except subprocess.TimeoutExpired as e:
        status, err = "timeout", e.stderr or b""
        if paced > MAX_PACED and not SANITIZER.search(err):
            return "ran", "stopped after %d s of a %g s real-time run" % (timeout, paced), err
    if status in (1, 2) and not SANITIZER.search(err):
        return "refused", status, err
    if status == 0 and not SANITIZER.search(err):
        return "ran", status, err
    return "crashed", status, err


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build-asan")
    ap.add_argument("--count", type=int, default=200)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--timeout", type=float, default=60)
    args = ap.parse_args()
    build = (SOURCE / args.build).resolve()
    program = build / "RTVelix"
    if not program.exists():
        sys.exit("no program in %s" % build)
    rng = random.Random(args.seed)
    files = originals()
    copies = []
    for n in range(args.count):
        path, data = rng.choice(files)
        damaged, what = damage(data, rng)
        paced = paced_seconds(damaged)
        if paced is None:
            paced = paced_seconds(data) or 0.0
        copies.append(("%04d_%s" % (n, path.name), damaged, "%s (%s)" % (path.relative_to(SOURCE), what), paced))
    work = build / "damaged"
    shutil.rmtree(work, ignore_errors=True)
    counts = {"refused": 0, "ran": 0, "crashed": 0}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = {pool.submit(run_one, program, work / "jobs" / name, name, data,
                               args.timeout + min(paced, MAX_PACED), paced): (name, data, what)
                   for name, data, what, paced in copies}
        for future in concurrent.futures.as_completed(futures):
            name, data, what = futures[future]
            outcome, status, err = future.result()
            counts[outcome] += 1
            if outcome == "crashed":
                keep = work / "crashed"
                keep.mkdir(parents=True, exist_ok=True)
                (keep / name).write_bytes(data)
                (keep / (name + ".err")).write_bytes(err)
                print("crashed: %s, status %s" % (what, status), flush=True)
            shutil.rmtree(work / "jobs" / name, ignore_errors=True)
    shutil.rmtree(work / "jobs", ignore_errors=True)
    print("%d copies (seed %d): refused %d, ran %d, crashed %d" %
          (args.count, args.seed, counts["refused"], counts["ran"], counts["crashed"]))
    return 1 if counts["crashed"] else 0


if __name__ == "__main__":
    sys.exit(main())
