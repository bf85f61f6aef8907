"""What the start-up and peer benchmarks share: a display to open windows on,
processes started and timed from outside, their threads' CPU and peak memory
read from /proc, and Skyhop's frame log (SKYHOP_FRAME_LOG)."""
import os
import shutil
import signal
import statistics
import subprocess
import tempfile
import time

TICKS = os.sysconf("SC_CLK_TCK")
# Mesa's software rasteriser runs on threads of these names.
RASTERISER_THREADS = ("llvmpipe",)


def project_root():
    return os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def skyhop(build_dir):
    return os.path.join(build_dir, "skyhop")


class Display:
    """The display windows open on: $BENCH_DISPLAY, else a private Xvfb on :81
    tall enough for a 1080 x 1920 window, with openbox when it is installed."""

    def __init__(self):
        self.procs = []
        self.name = os.environ.get("BENCH_DISPLAY")
        if self.name:
            return
        if not shutil.which("Xvfb"):
            self.name = None
            return
        self.name = ":81"
        if not os.path.exists("/tmp/.X11-unix/X81"):
            self.procs.append(subprocess.Popen(["Xvfb", self.name, "-screen", "0", "1200x2000x24"],
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            for _ in range(50):
                if os.path.exists("/tmp/.X11-unix/X81"):
                    break
                time.sleep(0.1)
            if shutil.which("openbox"):
                self.procs.append(subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=self.name),
                                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
                time.sleep(0.5)

    def env(self, extra=None):
        e = dict(os.environ)
        if self.name:
            e["DISPLAY"] = self.name
        e.update(extra or {})
        return e

    def close(self):
        for p in reversed(self.procs):
            p.terminate()
            p.wait()


def threads_cpu(pid):
    """{tid: (name, cpu seconds)} for every thread of the process."""
    out = {}
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return out
    for tid in tids:
        try:
            with open(f"/proc/{pid}/task/{tid}/stat") as f:
                stat = f.read()
        except FileNotFoundError:
            continue
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        fields = stat[stat.rindex(")") + 2:].split()
        out[int(tid)] = (name, (int(fields[11]) + int(fields[12])) / TICKS)
    return out


def peak_memory_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024.0
    except FileNotFoundError:
        pass
    return float("nan")


def cpu_split(pid, before, after):
    """CPU seconds between two snapshots: the main thread's, the rasteriser's, all."""
    main = rast = total = 0.0
    for tid, (name, cpu) in after.items():
        delta = cpu - before.get(tid, (name, 0.0))[1]
        total += delta
        if tid == pid:
            main += delta
        elif name.startswith(RASTERISER_THREADS):
            rast += delta
    return main, rast, total


def read_frame_log(path):
    """[(seconds, scene, draw calls, quads, textures not ready, pixels redrawn)]
    of a Skyhop run (the pixels None in a log from before they were noted)."""
    frames = []
    if not os.path.exists(path):
        return frames
    with open(path) as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) in (5, 6):
                frames.append((float(parts[0]), parts[1], int(parts[2]), int(parts[3]), int(parts[4]),
                               int(parts[5]) if len(parts) == 6 else None))
    return frames


def first_whole_frame(frames, scene=None):
    """The time of the first frame drawn whole, of `scene` or of any named scene."""
    for t, name, _, _, not_ready, _ in frames:
        if not_ready == 0 and name and (scene is None or name == scene):
            return t
    return None


def stop(proc, timeout=10):
    if proc.poll() is None:
        proc.send_signal(signal.SIGINT)
        try:
            proc.wait(timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def fmt(value, unit="", digits=1):
    return "n/a" if value is None else f"{value:.{digits}f}{unit}"


def ratio(a, b):
    return None if a is None or b in (None, 0) else a / b


def tempdir(prefix):
    return tempfile.mkdtemp(prefix=prefix)
