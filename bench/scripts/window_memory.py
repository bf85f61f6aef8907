"""The desktop window's memory on each scene: the peak resident size of the
process while it shows the logo, the story, the main screen, play before the
first tap, a run of the automatic player and the gallery, and the main screen
again after a visit to the gallery against before it. Each figure is the
median of RUNS starts (3). The peak is the kernel's (VmHWM), cleared when a
flow reaches the scene it measures, so that each scene's figure is its own
and not the scene before it; the gallery's round trip prints the lifetime
peak of the whole visit.

With --breakdown it also prints, for one start of each scene, where the
resident megabytes lie by mapping (/proc/<pid>/smaps): Mesa's and LLVM's
libraries, the other libraries, the main heap, the threads' heaps, their
stacks, the blocks of 16 MB or more (atlas pages: the rasteriser's copies and
any pixels of ours), the rest of the anonymous memory (the rasteriser's JIT
code and tiles, the window's buffers), and shared memory with the X server.

    python3 bench/scripts/window_memory.py BUILD [RUNS] [--breakdown]
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import benchlib as B  # noqa: E402

GALLERY_BUTTON = (0.381, 0.91)
AUTO_PLAY_BUTTON = (0.5, 0.93)
MB = 1024.0 * 1024.0


def status_kb(pid, key):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return None


def clear_peak(pid):
    """Resets VmHWM to the present resident size (clear_refs 5)."""
    try:
        with open(f"/proc/{pid}/clear_refs", "w") as f:
            f.write("5")
        return True
    except OSError:
        return False


def read_smaps(pid):
    maps = []
    current = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            head = line.split()
            if not head:
                continue
            if "-" in head[0] and not head[0].endswith(":"):
                lo, hi = (int(x, 16) for x in head[0].split("-"))
                current = {"lo": lo, "hi": hi, "perms": head[1], "path": " ".join(head[5:]), "rss": 0}
                maps.append(current)
            elif head[0] == "Rss:" and current is not None:
                current["rss"] = int(head[1]) * 1024
    return maps


def classify(maps):
    """Resident bytes by kind of mapping, and the big blocks' sizes."""
    kinds = {}
    big = []
    for i, m in enumerate(maps):
        path, size, rss = m["path"], m["hi"] - m["lo"], m["rss"]
        if not rss:
            continue
        if "libLLVM" in path:
            kind = "LLVM library (file)"
        elif any(k in path for k in ("gallium", "/dri/", "libGL", "libEGL", "libglapi", "libgbm", "mesa")):
            kind = "Mesa libraries (file)"
        elif "skyhop" in path and path.startswith("/"):
            kind = "the game's program and libraries (file)"
        elif path.startswith("/") and not path.startswith("/dev/") and not path.startswith("/SYSV"):
            kind = "other files (libraries, fonts)"
        elif path == "[heap]":
            kind = "main heap (brk)"
        elif path == "[stack]":
            kind = "main stack"
        elif path.startswith("[v"):
            kind = "vdso/vvar"
        elif path:
            kind = f"shared memory ({path.split()[0][:24]})"
        else:
            guarded = i > 0 and maps[i - 1]["perms"].startswith("---") and maps[i - 1]["hi"] == m["lo"]
            arena = m["lo"] % (64 << 20) == 0 and size <= (64 << 20)
            if "x" in m["perms"]:
                kind = "anonymous code (the rasteriser's JIT)"
            elif arena:
                kind = "threads' heaps (malloc arenas)"
            elif size >= (16 << 20):
                kind = "blocks of 16 MB or more (atlas pages)"
                big.append((size, rss))
            elif guarded and (8 << 20) <= size <= (8 << 20) + 8192:
                kind = "threads' stacks"
            else:
                kind = "other anonymous (tiles, buffers, small maps)"
        kinds[kind] = kinds.get(kind, 0) + rss
    return kinds, big


def wait_for_window(display, pid, seconds=15):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--pid", str(pid)], env=display.env(), capture_output=True,
                               text=True).stdout.split()
        if found:
            return True
        time.sleep(0.1)
    return False


def key(display, pid, name):
    found = subprocess.run(["xdotool", "search", "--sync", "--pid", str(pid)], env=display.env(),
                           capture_output=True, text=True, timeout=10).stdout.split()
    if found:
        subprocess.run(["xdotool", "windowactivate", "--sync", found[-1]], env=display.env(),
                       capture_output=True)
        subprocess.run(["xdotool", "key", "--window", found[-1], name], env=display.env())


def click(display, pid, fx, fy):
    import startup  # its click and returning player; imported here, as startup imports this file
    return startup.click(display, pid, fx, fy)


# (what, extra arguments, returning player, steps): each step is (action,
# seconds); "measure" clears the peak at its start and reads it at its end.
CASES = (
    ("logo", [], True, (("measure", 2.4),)),
    ("story (first start)", [], False, (("wait", 3.2), ("measure", 8.0))),
    ("main (returning player)", [], True, (("wait", 3.0), ("measure", 8.0))),
    ("play, before the first tap", ["--scene", "InGame"], False, (("wait", 0.5), ("measure", 5.0))),
    ("play, a run (automatic player)", ["--scene", "InGame"], False,
     (("wait", 3.0), ("auto", 0.0), ("measure", 10.0))),
    ("gallery at rest", [], True, (("wait", 9.0), ("gallery", 0.0), ("measure", 6.0))),
)


def run_case(exe, display, work, template, extra, returning, steps, breakdown):
    data = os.path.join(work, "data-mem")
    if returning:
        shutil.rmtree(data, ignore_errors=True)
        shutil.copytree(template, data)
    else:
        shutil.rmtree(data, ignore_errors=True)
    proc = subprocess.Popen([exe, "--data-dir", data] + extra, env=display.env(), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    peak = None
    kinds = big = None
    try:
        for action, seconds in steps:
            if action == "wait":
                time.sleep(seconds)
            elif action == "auto":
                click(display, proc.pid, *AUTO_PLAY_BUTTON)
            elif action == "gallery":
                click(display, proc.pid, *GALLERY_BUTTON)
            elif action == "measure":
                clear_peak(proc.pid)
                time.sleep(seconds)
                peak = status_kb(proc.pid, "VmHWM")
                if breakdown:
                    kinds, big = classify(read_smaps(proc.pid))
    finally:
        B.stop(proc)
    return (None if peak is None else peak / 1024.0), kinds, big


def gallery_round_trip(exe, display, work, template):
    """The main screen's resident size before the gallery and after it (its
    music faded, the pictures let go), and the gallery's peak between."""
    data = os.path.join(work, "data-mem")
    shutil.rmtree(data, ignore_errors=True)
    shutil.copytree(template, data)
    proc = subprocess.Popen([exe, "--data-dir", data], env=display.env(), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        time.sleep(9.0)
        before = status_kb(proc.pid, "VmRSS")
        click(display, proc.pid, *GALLERY_BUTTON)
        time.sleep(5.0)
        key(display, proc.pid, "Escape")
        time.sleep(5.0)
        after = status_kb(proc.pid, "VmRSS")
        lifetime = status_kb(proc.pid, "VmHWM")
    finally:
        B.stop(proc)
    return before / 1024.0, after / 1024.0, lifetime / 1024.0


def scene_memory(exe, display, work, runs=3, breakdown=False):
    if not display.name:
        print("window memory: no display")
        return
    import startup
    template = startup.returning_player(exe, work)
    print(f"window memory, 1012 x 1800: each scene's peak resident size (MB, median of {runs}; min .. max)")
    for what, extra, returning, steps in CASES:
        peaks, detail = [], None
        for r in range(runs):
            peak, kinds, big = run_case(exe, display, work, template, extra, returning, steps,
                                        breakdown and r == 0)
            peaks.append(peak)
            if kinds:
                detail = (kinds, big)
        found = [p for p in peaks if p is not None]
        med = B.median(found)
        shown = "n/a" if med is None else f"{med:6.1f}"
        print(f"  {what:34s} {shown} MB  ({min(found, default=0):.0f} .. {max(found, default=0):.0f})")
        if detail:
            kinds, big = detail
            for kind, rss in sorted(kinds.items(), key=lambda kv: -kv[1]):
                print(f"      {kind:48s} {rss / MB:6.1f} MB")
            if big:
                print("      the big blocks (size / resident, MB): " +
                      ", ".join(f"{s / MB:.1f}/{r / MB:.1f}" for s, r in sorted(big, reverse=True)))
    trips = [gallery_round_trip(exe, display, work, template) for _ in range(runs)]
    before = B.median([t[0] for t in trips])
    after = B.median([t[1] for t in trips])
    lifetime = B.median([t[2] for t in trips])
    print(f"  main before the gallery {before:.1f} MB, after it {after:.1f} MB ({(after / before - 1) * 100:+.1f} %); "
          f"the visit's lifetime peak {lifetime:.1f} MB")


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    build = args[0] if args else "build"
    runs = int(args[1]) if len(args) > 1 else 3
    exe = os.path.abspath(B.skyhop(build))
    work = B.tempdir("skyhop-mem-")
    display = B.Display()
    try:
        scene_memory(exe, display, work, runs, "--breakdown" in sys.argv)
    finally:
        display.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
