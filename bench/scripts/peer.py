#!/usr/bin/env python3
"""The peer benchmark, `make bench-peer`: the same scene (2,000 moving sprites
from one atlas at 1080 x 1920, in a window without vsync, held to 60 frames a
second, then 10,000) in Skyhop ("PeerBench", "PeerBench10k") and, when godot3
is installed, in the small Godot 3 project in bench/peer/godot under its GLES3
and GLES2 renderers, drawing each sprite's trimmed region (as Skyhop does: the
fair peer) and its whole region.
For each: per frame, the main thread's CPU, the software rasteriser's CPU
(Mesa's llvmpipe threads), the frame time and the draw calls; the peak memory;
then the ratios of Skyhop to each. Medians of RUNS runs.
Usage: peer.py BUILD_DIR [RUNS] [SECONDS] [COUNTS, e.g. 2000,10000]"""
import os
import re
import shutil
import subprocess
import sys
import time

import benchlib as B

WARMUP = 3.0


def measure(cmd, env, seconds, frames_between):
    """Starts a window, lets it settle, and measures it for `seconds`."""
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    lines = []
    import threading
    reader = threading.Thread(target=lambda: lines.extend(proc.stdout), daemon=True)
    reader.start()
    time.sleep(WARMUP)
    a, ta = B.threads_cpu(proc.pid), time.monotonic()
    time.sleep(seconds)
    b, tb = B.threads_cpu(proc.pid), time.monotonic()
    peak = B.peak_memory_mb(proc.pid)
    B.stop(proc)
    reader.join(5)
    main, rast, total = B.cpu_split(proc.pid, a, b)
    frames, draw_calls = frames_between(ta, tb, lines)
    if not frames:
        return None
    return {
        "main": main / frames * 1000, "rast": rast / frames * 1000, "total": total / frames * 1000,
        "frame": (tb - ta) / frames * 1000, "calls": draw_calls, "peak": peak,
        "total_core": total / (tb - ta), "fps": frames / (tb - ta),
    }


SCENES = {2000: "PeerBench", 10000: "PeerBench10k"}


def skyhop_run(exe, display, seconds, work, count):
    log = os.path.join(work, "frames.txt")
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)

    def frames_between(ta, tb, _lines):
        frames = [f for f in B.read_frame_log(log) if ta <= f[0] <= tb]
        return len(frames), B.median([f[2] for f in frames])

    return measure([exe, "--scene", SCENES[count], "--size", "1080x1920", "--data-dir", data],
                   display.env({"SKYHOP_FRAME_LOG": log}), seconds, frames_between)


def godot_run(godot, project, driver, display, seconds, count, trimmed):
    start = time.monotonic()

    def frames_between(ta, tb, lines):
        # "tick FRAMES MS CALLS" once a second, MS on the engine's clock since its start.
        ticks = []
        for line in lines:
            m = re.match(r"tick (\d+) (\d+) (\d+)", line)
            if m:
                ticks.append((start + int(m.group(2)) / 1000.0, int(m.group(1)), int(m.group(3))))
        inside = [t for t in ticks if ta <= t[0] <= tb]
        if len(inside) < 2:
            return 0, None
        # Frames per second over the ticks inside, times the window's length.
        rate = (inside[-1][1] - inside[0][1]) / (inside[-1][0] - inside[0][0])
        return rate * (tb - ta), B.median([t[2] for t in inside])

    return measure([godot, "--path", project, "--video-driver", driver, "--resolution", "1080x1920",
                    "--", f"--seconds={WARMUP + seconds + 5}", f"--sprites={count}"] + (["--trimmed"] if trimmed else []),
                   display.env(), seconds, frames_between)


def summarise(name, runs):
    runs = [r for r in runs if r]
    if not runs:
        print(f"  {name:14s} no frames measured")
        return None
    m = {k: B.median([r[k] for r in runs]) for k in runs[0]}
    print(f"  {name:14s} main {m['main']:7.2f} ms  rasteriser {m['rast']:7.2f} ms  process {m['total']:7.2f} ms"
          f"  frame {m['frame']:7.2f} ms ({m['fps']:.1f} fps)  draw calls {B.fmt(m['calls'], '', 0):>5s}"
          f"  peak {m['peak']:5.0f} MB")
    return m


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 8.0
    exe = os.path.abspath(B.skyhop(build))
    work = B.tempdir("skyhop-peer-")
    display = B.Display()
    if not display.name:
        print("bench-peer: no display (Xvfb is needed); nothing measured")
        return
    counts = [int(c) for c in sys.argv[4].split(",")] if len(sys.argv) > 4 else [2000, 10000]
    try:
        godot = shutil.which("godot3")
        project = os.path.join(work, "godot")
        if godot:
            shutil.copytree(os.path.join(B.project_root(), "bench", "peer", "godot"), project)
            atlas = os.path.join(os.path.dirname(exe), "assets", "Atlas", "Effect Atlas")
            shutil.copy(atlas + ".png", os.path.join(project, "atlas.png"))
            shutil.copy(atlas + ".json", os.path.join(project, "atlas.json"))
        for count in counts:
            print(f"peer scene: {count:,} sprites from one atlas, 1080 x 1920 window, {runs} runs of {seconds:.0f} s;"
                  " CPU and time per frame (medians)")
            sky = summarise("Skyhop", [skyhop_run(exe, display, seconds, work, count) for _ in range(runs)])
            if not godot:
                print("  godot3 is not installed (apt-get install godot3): no peer figures")
                continue
            peers = {}
            for trimmed in (True, False):
                for driver in ("GLES3", "GLES2"):
                    name = f"Godot {driver}" + (" trimmed" if trimmed else " whole")
                    peers[name] = summarise(name, [godot_run(godot, project, driver, display, seconds, count, trimmed)
                                                   for _ in range(runs)])
            if sky:
                print("  ratios Skyhop / Godot (below 1: Skyhop costs less; trimmed regions are the fair peer):")
                for name, g in peers.items():
                    if not g:
                        continue
                    print(f"    {name}: main thread {B.fmt(B.ratio(sky['main'], g['main']), '', 2)}, "
                          f"process {B.fmt(B.ratio(sky['total'], g['total']), '', 2)}, "
                          f"rasteriser {B.fmt(B.ratio(sky['rast'], g['rast']), '', 2)}, "
                          f"frame time {B.fmt(B.ratio(sky['frame'], g['frame']), '', 2)}, "
                          f"peak memory {B.fmt(B.ratio(sky['peak'], g['peak']), '', 2)}")
    finally:
        display.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
