#!/usr/bin/env python3
"""Start-up and idle cost of Skyhop, printed by `make bench`:
  - process start to the first frame drawn whole of the start scene (the
    logo) and of the play scene, headless and in a window, and of the main
    scene in a window for a returning player (medians of several runs);
  - the boot's loading alone (bench_boot);
  - the peak memory of a headless autoplay of 10 runs;
  - a window without vsync at the game's 60 fps on still and nearly still
    screens (the logo, the main screen with the notice open and a returning
    player's, play before the first tap, the gallery at rest, the story):
    frames presented a second and the cores of the main thread, the software
    rasteriser and the whole process; beside them Godot 3's low-processor
    mode on a still screen;
  - with godot3 installed, Godot 3's empty project to its first frame, and the
    ratio of Skyhop's play scene to it.
Usage: startup.py BUILD_DIR [RUNS]
BENCH_WINDOW_CASES=notice,gallery,story measures only those window screens,
BENCH_WINDOW_RUNS=3 each three times with their median."""
import json
import os
import shutil
import subprocess
import sys
import time

import benchlib as B
import window_memory

MAIN_SCREENS = ("Main", "Lobby", "MainMenu")


def launch_until_frame(cmd, env, scene, seconds, log):
    """Seconds from the process start to the first whole frame of `scene`."""
    env = dict(env, SKYHOP_FRAME_LOG=log)
    start = time.monotonic()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if seconds is None:
        proc.wait()
    else:
        time.sleep(seconds)
        B.stop(proc)
    frames = B.read_frame_log(log)
    t = B.first_whole_frame(frames, scene)
    first_scene = next((f[1] for f in frames if f[1]), None)
    return (None if t is None else t - start), first_scene, frames, start


def returning_player(exe, work):
    """A data folder of a player who has been here before: a first start goes
    to the story, so the main screen is reached only by a start after one that
    made the account. The main scene started on its own makes it."""
    folder = os.path.join(work, "returning")
    if not os.path.isdir(folder):
        subprocess.run([exe, "--headless", "--data-dir", folder, "--scene", "Main", "--frames", "400"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        # One who ticked the notice off, so that the main screen is not under it.
        prefs = os.path.join(folder, "prefs.json")
        with open(prefs) as f:
            values = json.load(f)
        values["Reg_TutorialDisable"] = 0
        with open(prefs, "w") as f:
            json.dump(values, f, indent="\t")
    return folder


def fresh_copy(template, data):
    shutil.rmtree(data, ignore_errors=True)
    shutil.copytree(template, data)


def start_up(exe, display, runs, work):
    rows = []
    data = os.path.join(work, "data")
    shot = os.path.join(work, "shot.png")
    log = os.path.join(work, "frames.txt")
    headless = [exe, "--headless", "--data-dir", data, "--screenshot", shot]
    # The start scene is whatever the game opens on (its boot when there is one).
    _, start_scene, _, _ = launch_until_frame(headless + ["--frames", "3"], os.environ, None, None, log)
    cases = [
        ("headless", f"start scene ({start_scene})", headless + ["--frames", "3"], start_scene, None),
        ("headless", "play scene", headless + ["--frames", "3", "--scene", "InGame"], "InGame", None),
    ]
    if display.name:
        window = [exe, "--data-dir", data]
        cases += [
            ("window", f"start scene ({start_scene})", window, start_scene, 4.0),
            ("window", "play scene", window + ["--scene", "InGame"], "InGame", 4.0),
        ]
    results = {}
    for kind, what, cmd, scene, seconds in cases:
        env = display.env() if kind == "window" else os.environ
        times = []
        for _ in range(runs):
            shutil.rmtree(data, ignore_errors=True)
            t, _, _, _ = launch_until_frame(cmd, env, scene, seconds, log)
            times.append(t)
        results[(kind, what)] = B.median(times)
        rows.append((kind, what, B.median(times), min([x for x in times if x is not None], default=None),
                     max([x for x in times if x is not None], default=None)))
    # The main screen: the first scene after the start scene that is one of
    # MAIN_SCREENS, for a returning player (a first start goes to the story).
    # The logo's own 2.5 s are in it.
    if display.name:
        returning = returning_player(exe, work)
        times = []
        for _ in range(runs):
            fresh_copy(returning, data)
            _, _, frames, start = launch_until_frame([exe, "--data-dir", data], display.env(), None, 8.0, log)
            t = next((f[0] for f in frames if f[1] in MAIN_SCREENS and f[4] == 0), None)
            times.append(None if t is None else t - start)
        found = [x for x in times if x is not None]
        rows.append(("window", "main screen (returning player)", B.median(times), min(found, default=None),
                     max(found, default=None)))
    print("start-up: process start to the first frame drawn whole (ms; median, min, max)")
    for kind, what, med, lo, hi in rows:
        extra = "" if lo is None else f"  ({lo * 1000:.0f} .. {hi * 1000:.0f})"
        shown = "n/a (never reached)" if med is None else f"{med * 1000:.0f}"
        print(f"  {kind:9s} {what:32s} {shown}{extra}")
    return results


def autoplay_memory(exe, work):
    data = os.path.join(work, "data-auto")
    shutil.rmtree(data, ignore_errors=True)
    peaks = []
    for _ in range(3):
        proc = subprocess.Popen([exe, "--headless", "--autoplay", "--runs", "10", "--seed", "11", "--data-dir", data],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, _, usage = os.wait4(proc.pid, 0)
        peaks.append(usage.ru_maxrss / 1024.0)
    print(f"memory: headless autoplay of 10 runs, peak {B.median(peaks):.1f} MB (median of 3)")


def click(display, pid, fx, fy):
    """A click at a fraction of the window of process `pid` (xdotool)."""
    env = display.env()
    found = subprocess.run(["xdotool", "search", "--sync", "--pid", str(pid)], env=env, capture_output=True,
                           text=True, timeout=10).stdout.split()
    if not found:
        return False
    window = found[-1]
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env, capture_output=True,
                              text=True).stdout
    size = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
    # On the screen, not sent to the window: SDL takes no events sent by another client.
    x = int(size["X"]) + int(int(size["WIDTH"]) * fx)
    y = int(size["Y"]) + int(int(size["HEIGHT"]) * fy)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=env)
    return True


# The gallery's button on the main screen and the play screen's automatic
# player, as fractions of the window.
GALLERY_BUTTON = (0.381, 0.91)
AUTO_PLAY_BUTTON = (0.5, 0.93)
WINDOW_SECONDS = 10.0


def window_cost(exe, display, work):
    if not display.name:
        return
    print(f"window without vsync at the game's rate, {WINDOW_SECONDS:.0f} s each (the logo: the second it "
          "stays still); frames presented a second, then cores: the main thread, the software rasteriser "
          "and the whole process:")
    # A returning player's main screen: after the logo and the character's
    # entrance, the screen as it stays between runs. A first start's main
    # screen has the notice open over it; a first start from the logo tells the story.
    returning = returning_player(exe, work)
    have_xdotool = shutil.which("xdotool") is not None
    cases = (("start (logo)", [], None, 1.2, 1.2, None),
             ("a still screen (the toolkit demo)", ["--scene", "ToolkitDemo"], None, 3.0, WINDOW_SECONDS, None),
             ("main, first start (notice open)", ["--scene", "Main"], None, 9.0, WINDOW_SECONDS, None),
             ("main, returning player", [], returning, 9.0, WINDOW_SECONDS, None),
             ("play, before the first tap", ["--scene", "InGame"], None, 3.0, WINDOW_SECONDS, None),
             ("play, a run (the automatic player)", ["--scene", "InGame"], None, 3.0, WINDOW_SECONDS,
              AUTO_PLAY_BUTTON),
             ("gallery at rest", [], returning, 9.0, WINDOW_SECONDS, GALLERY_BUTTON),
             ("story", [], None, 4.0, WINDOW_SECONDS, None))
    picked = [c.strip() for c in os.environ.get("BENCH_WINDOW_CASES", "").split(",") if c.strip()]
    runs = max(1, int(os.environ.get("BENCH_WINDOW_RUNS", "1")))
    for what, extra, template, settle, seconds, press in cases:
        if picked and not any(p in what for p in picked):
            continue
        if press and not have_xdotool:
            print(f"  {what:36s} n/a (xdotool is not installed)")
            continue
        figures = [window_case(exe, display, work, what, extra, template, settle, seconds, press)
                   for _ in range(runs)]
        if runs > 1:
            print(f"  {what:36s} median of {runs}: process {B.median([f[0] for f in figures]):.3f} core "
                  f"(runs {', '.join(f'{f[0]:.3f}' for f in figures)}), rasteriser "
                  f"{B.median([f[1] for f in figures]):.3f}, {B.median([f[2] for f in figures]) / 1e6:.1f} Mpixel "
                  f"redrawn a second; load average {os.getloadavg()[0]:.1f}")


def window_case(exe, display, work, what, extra, template, settle, seconds, press):
    """One 10-second look at a screen: prints its line and returns (process
    cores, rasteriser cores, pixels redrawn a second)."""
    data = os.path.join(work, "data-win")
    if template:
        fresh_copy(template, data)
    else:
        shutil.rmtree(data, ignore_errors=True)
    log = os.path.join(work, "frames-win.txt")
    proc = subprocess.Popen([exe, "--data-dir", data] + extra, env=display.env({"SKYHOP_FRAME_LOG": log}),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(settle)
    if press:
        click(display, proc.pid, *press)
        time.sleep(4.0 if press == GALLERY_BUTTON else 1.0)
    a, ta = B.threads_cpu(proc.pid), time.monotonic()
    time.sleep(seconds)
    b, tb = B.threads_cpu(proc.pid), time.monotonic()
    peak = B.peak_memory_mb(proc.pid)
    B.stop(proc)
    main, rast, total = B.cpu_split(proc.pid, a, b)
    span = tb - ta
    # The log holds every frame drawn whole or not; a window presents only the whole ones.
    frames = [f for f in B.read_frame_log(log) if ta <= f[0] <= tb and f[4] == 0]
    scenes = sorted({f[1] for f in frames})
    # A frame shown later than two periods after the one before is one dropped (or more).
    gaps = [later[0] - earlier[0] for earlier, later in zip(frames, frames[1:])]
    if press == AUTO_PLAY_BUTTON:
        dropped = sum(1 for g in gaps if g > 2.5 / 60)
        scenes.append(f"{dropped} gaps over two frames")
    redrawn = sum(f[5] or 0 for f in frames) / span
    print(f"  {what:36s} {len(frames) / span:5.1f} presented/s  main thread {main / span:.3f}  "
          f"rasteriser {rast / span:.3f}  process {total / span:.3f} core  peak {peak:.0f} MB  "
          f"{redrawn / 1e6:.1f} Mpixel/s{'  (' + ', '.join(scenes) + ')' if scenes else ''}")
    return total / span, rast / span, redrawn


def godot_still(display, work):
    """Godot 3's low-processor mode, which redraws only what asks for it, on a
    still screen of the same size: the whole process's cores over the same time."""
    godot = shutil.which("godot3")
    if not godot or not display.name:
        return
    project = os.path.join(work, "still")
    shutil.copytree(os.path.join(B.project_root(), "bench", "peer", "still"), project, dirs_exist_ok=True)
    proc = subprocess.Popen([godot, "--path", project], env=display.env(), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    time.sleep(3.0)
    a, ta = B.threads_cpu(proc.pid), time.monotonic()
    time.sleep(WINDOW_SECONDS)
    b, tb = B.threads_cpu(proc.pid), time.monotonic()
    B.stop(proc)
    main, rast, total = B.cpu_split(proc.pid, a, b)
    span = tb - ta
    print(f"  {'godot3 low-processor mode, still':36s}        main thread {main / span:.3f}  "
          f"rasteriser {rast / span:.3f}  process {total / span:.3f} core")


def godot_empty(display, runs, work):
    godot = shutil.which("godot3")
    if not godot or not display.name:
        print("godot3: not installed (apt-get install godot3) or no display; no yardstick")
        return None
    project = os.path.join(work, "empty")
    shutil.copytree(os.path.join(B.project_root(), "bench", "peer", "empty"), project, dirs_exist_ok=True)
    times = []
    for _ in range(runs):
        start = time.monotonic()
        proc = subprocess.Popen([godot, "--path", project], env=display.env(), stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True)
        t = None
        for line in proc.stdout:
            if line.startswith("first frame"):
                t = time.monotonic() - start
                break
        B.stop(proc)
        times.append(t)
    med = B.median(times)
    print(f"godot3 empty project, window: process start to its first frame {B.fmt(med and med * 1000, ' ms', 0)}")
    return med


def boot_loading(build):
    exe = os.path.join(build, "bench", "bench_boot")
    if os.path.exists(exe):
        subprocess.run([exe], stderr=subprocess.DEVNULL)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    exe = os.path.abspath(B.skyhop(build))
    work = B.tempdir("skyhop-bench-")
    display = B.Display()
    try:
        # BENCH_WINDOW_CASES picks the window's screens by part of their
        # names, and then only they are measured.
        if os.environ.get("BENCH_WINDOW_CASES"):
            window_cost(exe, display, work)
            return
        results = start_up(exe, display, runs, work)
        boot_loading(build)
        autoplay_memory(exe, work)
        window_cost(exe, display, work)
        window_memory.scene_memory(exe, display, work)
        godot_still(display, work)
        yardstick = godot_empty(display, runs, work)
        play = results.get(("window", "play scene"))
        if yardstick and play:
            print(f"  ratio: Skyhop's play scene first frame / Godot's empty project = {play / yardstick:.2f}")
    finally:
        display.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
