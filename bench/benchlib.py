"""What the figure groups share: the run context, child processes, an X
server of our own, and a figure row with its statistics."""
import os, random, re, shutil, statistics, subprocess, tempfile


class Context:
    """One table's runs: the build folder, the number of interleaved runs, the
    command prefix that pins children to some cores, a scratch folder."""

    def __init__(self, build, runs, cores, work):
        self.build = os.path.abspath(build)
        self.runs = runs
        self.pin = ["taskset", "-c", f"0-{cores - 1}"] if cores else []
        self.work = work
        runtime = os.path.join(work, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        self.env = dict(os.environ, LC_ALL="C.UTF-8", XDG_RUNTIME_DIR=runtime,
                        QT_QPA_PLATFORM="offscreen")
        self.env.pop("DISPLAY", None)

    def exe(self, *parts):
        return os.path.join(self.build, *parts)

    def run(self, args, env=None, timeout=600):
        """Runs a probe to its end; its standard output, split into lines."""
        p = subprocess.run(self.pin + list(args), capture_output=True, text=True,
                           env=env or self.env, timeout=timeout)
        if p.returncode != 0:
            raise RuntimeError(f"{' '.join(args)} failed ({p.returncode}):\n{p.stderr[-2000:]}")
        return p.stdout.splitlines()


def display_range():
    """The displays an X server of ours may take: KOROPOTTO_TEST_DISPLAYS,
    "FIRST-LAST" (100-30099 unless set), as for the tests
    (tests/support/xvfb.sh), so that runs given ranges apart never meet."""
    text = os.environ.get("KOROPOTTO_TEST_DISPLAYS", "100-30099")
    m = re.fullmatch(r"(\d+)-(\d+)", text)
    if not m or int(m.group(1)) > int(m.group(2)):
        raise RuntimeError(f"KOROPOTTO_TEST_DISPLAYS is {text!r}, not FIRST-LAST")
    return int(m.group(1)), int(m.group(2))


class Xvfb:
    """An X server on a display drawn at random from display_range(), pinned
    as the context says; five tries, as a drawn display may be taken. It
    never resets when its last client leaves: a program started just then
    could be dropped, or its start-up timed with the reset."""

    def __init__(self, ctx):
        first, last = display_range()
        for _ in range(5):
            wanted = str(random.randint(first, last))
            read, write = os.pipe()
            self.proc = subprocess.Popen(
                ctx.pin + ["Xvfb", ":" + wanted, "-displayfd", str(write), "-screen", "0",
                           "1280x1024x24", "-noreset", "-nolisten", "tcp"],
                pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write)
            with os.fdopen(read) as f:
                number = f.readline().strip()  # nothing when the display is taken
            if number == wanted:
                self.display = ":" + number
                return
            self.proc.kill()
            self.proc.wait()
        raise RuntimeError("Xvfb did not start")

    def close(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


def interleaved(runs, *calls):
    """Calls each of calls runs times, turn by turn, the order of a turn
    rotating (forwards, then backwards), after one turn that is not counted.
    Returns one list of results per call."""
    for call in calls:
        call()
    results = [[] for _ in calls]
    order = list(range(len(calls)))
    for i in range(runs):
        for k in (order if i % 2 == 0 else order[::-1]):
            results[k].append(calls[k]())
    return results


def link_or_copy(source, target):
    try:
        os.link(source, target)
    except OSError:
        shutil.copy2(source, target)


class Row:
    """One figure: per-run values (ratios, MiB over a budget, or milliseconds
    against a time limit), the target and what the medians were in plain
    units; second: (floor, ratios) against a second floor, shown beside the
    first without a target."""

    def __init__(self, figure, floor, values, limit, kind="ratio", detail="", second=None):
        self.figure, self.floor, self.values = figure, floor, values
        self.limit, self.kind, self.detail = limit, kind, detail
        self.second = second

    def met(self):
        return bool(self.values) and None not in self.values and \
            statistics.median(self.values) <= self.limit

    def target(self):
        if self.kind == "ms":
            return f"≤ {self.limit:g} ms"
        return f"≤ {self.limit:g}×" if self.kind == "ratio" else f"≤ {self.limit:g} MiB over"

    def spread(self):
        if not self.values or None in self.values:
            return "refused" if self.floor != "-" else "failed"
        lo, mid, hi = min(self.values), statistics.median(self.values), max(self.values)
        if self.kind == "ratio":
            return f"{lo:.2f} / {mid:.2f} / {hi:.2f}"
        if self.kind == "ms":
            return f"{lo:.1f} / {mid:.1f} / {hi:.1f} ms"
        return f"{lo:+.2f} / {mid:+.2f} / {hi:+.2f} MiB"

    def second_spread(self):
        if not self.second:
            return "-"
        floor, values = self.second
        lo, mid, hi = min(values), statistics.median(values), max(values)
        return f"{lo:.2f} / {mid:.2f} / {hi:.2f} ({floor})"


def ratios(ops, floors):
    return [o / f for o, f in zip(ops, floors)]


def med(values):
    return statistics.median(values)


def scratch(parent):
    return tempfile.mkdtemp(prefix="figures-", dir=parent)
