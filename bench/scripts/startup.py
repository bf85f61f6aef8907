#!/usr/bin/env python3
"""Start-up and idle cost of Skyhop, printed by `make bench`:
  - process start to the first frame drawn whole of the start scene, of the
    main screen (when the game has one) and of the play scene, headless and in
    a window (medians of several runs);
  - the boot's loading alone (bench_boot);
  - the peak memory of a headless autoplay of 10 runs;
  - a window without vsync at the game's 60 fps: cores used by the main
    thread and the process less the software rasteriser, in the start scene
    and in play;
  - with godot3 installed, Godot 3's empty project to its first frame, and the
    ratio of Skyhop's play scene to it.
Usage: startup.py BUILD_DIR [RUNS]"""
import os
import shutil
import subprocess
import sys
import time

import benchlib as B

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
    # The main screen: the first scene after the start scene that is one of MAIN_SCREENS.
    if display.name:
        times = []
        for _ in range(runs):
            # A returning player's start (logo, then the main screen): a first
            # start would show the story in between. One headless start saves
            # the account, so the next one is a second start.
            shutil.rmtree(data, ignore_errors=True)
            launch_until_frame(headless + ["--frames", "3"], os.environ, None, None, log)
            _, _, frames, start = launch_until_frame([exe, "--data-dir", data], display.env(), None, 8.0, log)
            t = next((f[0] for f in frames if f[1] in MAIN_SCREENS and f[4] == 0), None)
            times.append(None if t is None else t - start)
        rows.append(("window", "main screen", B.median(times), None, None))
    print("start-up: process start to the first frame drawn whole (ms; median, min, max)")
    for kind, what, med, lo, hi in rows:
        extra = "" if lo is None else f"  ({lo * 1000:.0f} .. {hi * 1000:.0f})"
        shown = "n/a (no such scene yet)" if med is None else f"{med * 1000:.0f}"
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


def window_cost(exe, display, work):
    if not display.name:
        return
    print("window without vsync at the game's rate (median of 3 runs, 5 s each after 3 s):")
    for what, extra in (("start scene", []), ("play scene", ["--scene", "InGame"])):
        fps, main, rest, peak = [], [], [], []
        for _ in range(3):
            data = os.path.join(work, "data-win")
            shutil.rmtree(data, ignore_errors=True)
            log = os.path.join(work, "frames-win.txt")
            proc = subprocess.Popen([exe, "--data-dir", data] + extra, env=display.env({"SKYHOP_FRAME_LOG": log}),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(3.0)
            a, ta = B.threads_cpu(proc.pid), time.monotonic()
            time.sleep(5.0)
            b, tb = B.threads_cpu(proc.pid), time.monotonic()
            peak.append(B.peak_memory_mb(proc.pid))
            B.stop(proc)
            m, r, total = B.cpu_split(proc.pid, a, b)
            frames = [f for f in B.read_frame_log(log) if ta <= f[0] <= tb]
            fps.append(len(frames) / (tb - ta))
            main.append(m / (tb - ta))
            rest.append((total - r) / (tb - ta))
        print(f"  {what:12s} {B.median(fps):5.1f} fps  main thread {B.median(main):.2f} core, "
              f"process less rasteriser {B.median(rest):.2f} core, peak {B.median(peak):.0f} MB")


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
        results = start_up(exe, display, runs, work)
        boot_loading(build)
        autoplay_memory(exe, work)
        window_cost(exe, display, work)
        yardstick = godot_empty(display, runs, work)
        play = results.get(("window", "play scene"))
        if yardstick and play:
            print(f"  ratio: Skyhop's play scene first frame / Godot's empty project = {play / yardstick:.2f}")
    finally:
        display.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
