#!/usr/bin/env python3
"""Power cuts on real file systems, for every command's run and for writers done wrong.

Each file system (ext4 with data=ordered and data=writeback, XFS, btrfs) lives on a loop
device over the one file of blocklog, a FUSE file system that logs every block write and
every flush the loop device passes on, in order. The commands run there, one scenario
after another, each in a directory of its own, once as they are and once with each of
their system calls flushed to the disk in turn (syncstep). Afterwards the log is split at
its flushes into epochs, and for each epoch the disk is rebuilt as a power cut may have
left it: every write of the epochs before, and each prefix of the epoch's own writes, and
a number of seeded random subsets of them. Each such state is mounted, so that its journal
or log replays, and checked:

- the output's name holds what it held before or the whole new output (nothing, or the
  whole new output, where it was new), and, once the command has told success, the whole
  new output in every state from its last flush on;
- every other file of the directory is untouched, and nothing else is there, but beside a
  replaced file at most one whole copy of the new output (a stray file otherwise).

A state that does not mount even after the file system's own repair is reported apart.
The writers done wrong must each be flagged on at least one file system, and the correct
one on none, or the test could not tell.

Runs as root, in a mount namespace of its own; it skips, with the reason, where root, loop
devices, FUSE or the mkfs tools are missing, unless CELLFIT_REQUIRE_ALL=1 asks that it run.
"""

import argparse
import hashlib
import multiprocessing
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field

SKIPPED = 77
WRITE, FLUSH, ZERO = 1, 2, 3
HEADER = struct.Struct("<QQQ")
NOBODY = 65534
MIB = 1024 * 1024


@dataclass
class FileSystem:
    name: str
    kind: str
    size: int
    mkfs: list
    options: str
    repair: list


FILE_SYSTEMS = [
    FileSystem("ext4-ordered", "ext4", 32 * MIB,
               ["mkfs.ext4", "-q", "-F", "-E", "lazy_itable_init=0,lazy_journal_init=0"],
               "data=ordered", ["e2fsck", "-fy"]),
    FileSystem("ext4-writeback", "ext4", 32 * MIB,
               ["mkfs.ext4", "-q", "-F", "-E", "lazy_itable_init=0,lazy_journal_init=0"],
               "data=writeback", ["e2fsck", "-fy"]),
    # 300 MiB is the least that mkfs.xfs makes without its switches for test suites.
    FileSystem("xfs", "xfs", 300 * MIB, ["mkfs.xfs", "-q", "-f"], "nouuid",
               ["xfs_repair", "-L"]),
    FileSystem("btrfs", "btrfs", 128 * MIB, ["mkfs.btrfs", "-q", "-f"], "",
               ["btrfs", "rescue", "zero-log"]),
]
SCHEDULES = ["plain", "each-call"]
WRITERS = ["correct", "truncate", "truncate-fsync", "erase", "rename-unflushed",
           "no-directory-flush", "fixed-temporary"]


@dataclass
class Scenario:
    name: str
    command: list          # run in the scenario's directory
    files: dict            # what the directory holds before the run
    output: str
    answer: bytes = b""
    user: bool = False     # run as the unprivileged user, in a directory it cannot read
    writer: str = ""       # the writer's way, for a writer's scenario
    new: bytes = b""       # the whole new output, from a run on a plain directory
    old: bytes = None      # what the output's name held before, or None

    @property
    def replacing(self):
        return self.old is not None


@dataclass
class Run:
    """One scenario's run on one file system: where its records are in the log."""
    session: int
    scenario: Scenario
    start: int             # records before the command started
    end: int               # records when it had ended
    after: int             # records once the file system was flushed after it


@dataclass
class Session:
    file_system: FileSystem
    schedule: str
    base: str              # the image as mkfs made it, before the log began
    records: list = field(default_factory=list)   # (kind, offset, length, bytes)
    runs: list = field(default_factory=list)


def fail(message):
    print(f"power_cut: {message}", file=sys.stderr)
    sys.exit(1)


def skip_or_fail(reason):
    if os.environ.get("CELLFIT_REQUIRE_ALL") == "1":
        fail(f"cannot run: {reason}")
    print(f"power_cut: skipped: {reason}")
    sys.exit(SKIPPED)


def quiet(command, **options):
    return subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                          stdin=subprocess.DEVNULL, timeout=120, **options).returncode == 0


def check(command, **options):
    result = subprocess.run(command, capture_output=True, stdin=subprocess.DEVNULL,
                            timeout=120, **options)
    if result.returncode != 0:
        fail(f"{' '.join(command)}: {result.stderr.decode(errors='replace').strip()}")
    return result.stdout.decode().strip()


def unmount(command, seconds=60):
    """Runs an unmount (umount, fusermount3 -u) until it is done. A mount a moment ago in
    use stays busy a little longer on a loaded machine: the kernel lets go of a detached
    loop device's file, and of a file system its last process left, when it gets to it.
    So a busy mount is waited for, with growing pauses, and only then is the test failed,
    with the reason; any other failure fails it at once."""
    deadline = time.monotonic() + seconds
    pause = 0.05
    while True:
        result = subprocess.run(command, capture_output=True, stdin=subprocess.DEVNULL,
                                timeout=120)
        if result.returncode == 0:
            return
        reason = result.stderr.decode(errors="replace").strip()
        if "busy" not in reason.lower() or time.monotonic() > deadline:
            fail(f"{' '.join(command)}: {reason}" +
                 (f" (still busy after {seconds} s)" if "busy" in reason.lower() else ""))
        time.sleep(pause)
        pause = min(pause * 2, 1.0)


def wait_for_release(path, seconds=60):
    """Waits until no loop device holds `path`: losetup --detach only asks the kernel to."""
    deadline = time.monotonic() + seconds
    while check(["losetup", "-j", path]):
        if time.monotonic() > deadline:
            fail(f"{path}: still held by a loop device after {seconds} s")
        time.sleep(0.05)


def require_facilities(helpers):
    if os.geteuid() != 0:
        skip_or_fail("needs root, for loop devices, FUSE and mounts")
    for tool in ["losetup", "mount", "umount", "unshare", "setpriv", "fusermount3",
                 "mkfs.ext4", "e2fsck", "mkfs.xfs", "xfs_repair", "mkfs.btrfs", "btrfs"]:
        if shutil.which(tool) is None:
            skip_or_fail(f"{tool} is missing (packages fuse3, xfsprogs, btrfs-progs)")
    for helper in helpers:
        if not os.access(helper, os.X_OK):
            skip_or_fail(f"{helper} is not built (libfuse3-dev is missing)")
    if not os.path.exists("/dev/fuse") or not os.path.exists("/dev/loop-control"):
        skip_or_fail("/dev/fuse or /dev/loop-control is missing")
    with open("/proc/filesystems") as known:
        kinds = known.read().split()
    for kind in ["ext4", "xfs", "btrfs", "fuse"]:
        if kind not in kinds and not quiet(["modprobe", kind]):
            skip_or_fail(f"the kernel has no {kind}")


# --- the log -----------------------------------------------------------------------------

class LogReader:
    """Reads the records blocklog has appended so far."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.records = []

    def count(self):
        with open(self.path, "rb") as log:
            log.seek(self.offset)
            data = log.read()
        at = 0
        while at + HEADER.size <= len(data):
            kind, offset, length = HEADER.unpack_from(data, at)
            size = HEADER.size + (length if kind == WRITE else 0)
            if at + size > len(data):
                break
            payload = data[at + HEADER.size:at + size] if kind == WRITE else b""
            self.records.append((kind, offset, length, payload))
            at += size
        self.offset += at
        return len(self.records)


def apply_record(image, record):
    kind, offset, length, payload = record
    if kind == WRITE:
        os.pwrite(image, payload, offset)
    elif kind == ZERO:
        os.pwrite(image, bytes(length), offset)


def sparse_copy(source, target):
    """Copies an image, its holes kept as holes."""
    with open(source, "rb") as original, open(target, "wb") as copy:
        size = os.fstat(original.fileno()).st_size
        at = 0
        while at < size:
            try:
                data = os.lseek(original.fileno(), at, os.SEEK_DATA)
            except OSError:
                break
            hole = os.lseek(original.fileno(), data, os.SEEK_HOLE)
            while data < hole:
                data += os.copy_file_range(original.fileno(), copy.fileno(), hole - data, data,
                                           data)
            at = hole
        copy.truncate(size)


def same_images(first, second):
    with open(first, "rb") as one, open(second, "rb") as other:
        while True:
            a = one.read(MIB)
            b = other.read(MIB)
            if a != b:
                return False
            if not a:
                return True


# --- running the scenarios ---------------------------------------------------------------

def wait_for(path, seconds=10):
    deadline = time.monotonic() + seconds
    while not os.path.exists(path):
        if time.monotonic() > deadline:
            fail(f"{path} did not appear")
        time.sleep(0.02)


def set_up(directory, scenario):
    os.mkdir(directory)
    for name, content in scenario.files.items():
        with open(os.path.join(directory, name), "wb") as file:
            file.write(content)
        os.chmod(os.path.join(directory, name), 0o644)
    # the unprivileged user may write and search the directory, but not read it
    os.chmod(directory, 0o733 if scenario.user else 0o755)


def command_line(scenario, helpers, schedule, mountpoint):
    command = list(scenario.command)
    if scenario.user:
        command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"] + command
    if schedule == "each-call":
        command = [helpers["syncstep"], mountpoint] + command
    return command


def run_command(scenario, command, directory):
    # A sanitized command cannot look for leaks while syncstep traces it.
    environment = dict(os.environ)
    leaks = "detect_leaks=0"
    environment["ASAN_OPTIONS"] = f"{environment['ASAN_OPTIONS']}:{leaks}" \
        if environment.get("ASAN_OPTIONS") else leaks
    result = subprocess.run(command, cwd=directory, input=scenario.answer, env=environment,
                            capture_output=True, timeout=120)
    return result.returncode, result.stderr


def flush_file_system(mountpoint, log, dirty):
    """Syncs the file system; one that holds new files must log a flush for it."""
    before = log.count()
    check(["sync", "-f", mountpoint])
    flushed = log.count()
    if dirty and not any(kind == FLUSH for kind, _, _, _ in log.records[before:flushed]):
        fail(f"a sync of {mountpoint} logged no flush: the log misses barriers")
    return flushed


def run_session(index, file_system, schedule, scenarios, helpers, work):
    tag = f"{file_system.name}-{schedule}"
    image = os.path.join(work, f"{tag}.img")
    base = image + ".base"
    fuse = os.path.join(work, f"{tag}.fuse")
    mountpoint = os.path.join(work, f"{tag}.mnt")
    log_path = image + ".log"
    os.mkdir(fuse)
    os.mkdir(mountpoint)
    with open(image, "wb") as disk:
        disk.truncate(file_system.size)
    check(file_system.mkfs + [image])
    sparse_copy(image, base)
    session = Session(file_system, schedule, base)
    daemon = subprocess.Popen([helpers["blocklog"], image, log_path, fuse],
                              stdin=subprocess.DEVNULL)
    device = None
    try:
        wait_for(os.path.join(fuse, "disk"))
        log = LogReader(log_path)
        device = check(["losetup", "--find", "--show", os.path.join(fuse, "disk")])
        options = ["-o", file_system.options] if file_system.options else []
        check(["mount", "-t", file_system.kind] + options + [device, mountpoint])
        for scenario in scenarios:
            directory = os.path.join(mountpoint, scenario.name)
            set_up(directory, scenario)
            flush_file_system(mountpoint, log, dirty=True)
            start = log.count()
            status, stderr = run_command(
                scenario, command_line(scenario, helpers, schedule, mountpoint), directory)
            end = log.count()
            if status != 0:
                fail(f"{tag} {scenario.name}: exit status {status}: {stderr.decode()}")
            after = flush_file_system(mountpoint, log, dirty=False)
            session.runs.append(Run(index, scenario, start, end, after))
        unmount(["umount", mountpoint])
        check(["losetup", "--detach", device])
        device = None
        wait_for_release(os.path.join(fuse, "disk"))
        unmount(["fusermount3", "-u", fuse])
        if daemon.wait(timeout=30) != 0:
            fail(f"blocklog ended with {daemon.returncode}")
    finally:
        if device is not None:
            quiet(["umount", "-l", mountpoint])
            quiet(["losetup", "--detach", device])
        if daemon.poll() is None:
            quiet(["fusermount3", "-u", "-z", fuse])
            daemon.kill()
            daemon.wait()
    log.count()
    session.records = log.records
    # The log is whole: the image as mkfs left it, with every record replayed, is the disk.
    replayed = image + ".replayed"
    sparse_copy(base, replayed)
    with open(replayed, "r+b") as copy:
        for record in session.records:
            apply_record(copy.fileno(), record)
    if not same_images(replayed, image):
        fail(f"{tag}: the log does not replay to the disk's image")
    os.unlink(replayed)
    os.unlink(image)
    os.unlink(log_path)
    return session


# --- crash states ------------------------------------------------------------------------

@dataclass
class State:
    session: int
    run: int
    applied: int           # every record before this one is on the disk
    chosen: tuple          # and these records of the epoch that starts there
    must_be_new: bool


def first_epoch(session, run):
    """Where the epoch begins that the run starts in."""
    return max([i + 1 for i in range(run.start) if session.records[i][0] == FLUSH], default=0)


def states_of(session, run_index, run, subsets, seed):
    """The crash states of one run, each told apart by the bytes it puts on the disk."""
    records = session.records
    flushes = [i for i in range(run.after) if records[i][0] == FLUSH]
    first = first_epoch(session, run)
    told = [i for i in flushes if run.start <= i < run.end]
    success_from = told[-1] + 1 if told else None
    epochs = []
    at = first
    for flush in [i for i in flushes if i >= first] + [run.after]:
        epochs.append((at, [i for i in range(at, flush) if records[i][0] != FLUSH]))
        at = flush + 1
    states = {}
    for begin, writes in epochs:
        choices = [tuple(writes[:n]) for n in range(len(writes) + 1)]
        chance = random.Random(f"{seed}/{session.file_system.name}/{session.schedule}/"
                               f"{run.scenario.name}/{begin}")
        for _ in range(subsets if len(writes) > 1 else 0):
            choices.append(tuple(w for w in writes if chance.random() < 0.5))
        must = success_from is not None and begin >= success_from
        for chosen in choices:
            key = state_key(records, first, begin, chosen)
            if key not in states or must:
                states[key] = State(run.session, run_index, begin, chosen, must)
    return list(states.values())


def state_key(records, first, begin, chosen):
    """What the state holds beyond the run's first epoch, as a digest."""
    overlay = {}
    for i in list(range(first, begin)) + list(chosen):
        kind, offset, length, payload = records[i]
        overlay[(offset, length)] = payload if kind == WRITE else b"zero"
    digest = hashlib.sha256()
    for (offset, length), payload in sorted(overlay.items()):
        digest.update(struct.pack("<QQ", offset, length))
        digest.update(hashlib.sha256(payload).digest())
    return digest.hexdigest()


# The sessions are read by the workers, which the pool forks once they are all run.
SESSIONS = []
WORK = ""
CHECKPOINTS = {}


def checkpoint(session_index, first):
    """The image with every record before `first`, made once per run's first epoch."""
    path = os.path.join(WORK, f"checkpoint-{session_index}-{first}.img")
    if (session_index, first) not in CHECKPOINTS:
        session = SESSIONS[session_index]
        sparse_copy(session.base, path + ".part")
        with open(path + ".part", "r+b") as image:
            for record in session.records[:first]:
                apply_record(image.fileno(), record)
        os.rename(path + ".part", path)
        CHECKPOINTS[(session_index, first)] = path
    return path


def check_state(task):
    """Builds one crash state, mounts it and judges it: (verdict, reason)."""
    state, first = task
    session = SESSIONS[state.session]
    run = session.runs[state.run]
    worker = os.getpid()
    image = os.path.join(WORK, f"state-{worker}.img")
    mountpoint = os.path.join(WORK, f"state-{worker}.mnt")
    os.makedirs(mountpoint, exist_ok=True)
    sparse_copy(CHECKPOINTS[(state.session, first)], image)
    with open(image, "r+b") as disk:
        for i in list(range(first, state.applied)) + list(state.chosen):
            apply_record(disk.fileno(), session.records[i])
    file_system = session.file_system
    options = "loop" + (f",{file_system.options}" if file_system.options else "")
    mount = ["mount", "-t", file_system.kind, "-o", options, image, mountpoint]
    repaired = False
    if not quiet(mount):
        quiet(file_system.repair + [image])
        repaired = True
        if not quiet(mount):
            os.unlink(image)
            return "unmountable", "does not mount, even after repair"
    try:
        verdict = judge(os.path.join(mountpoint, run.scenario.name), run.scenario,
                        state.must_be_new)
    finally:
        unmount(["umount", mountpoint])
        os.unlink(image)
    if repaired and verdict[0] == "ok":
        return "repaired", "mounted after repair"
    return verdict


def read(path):
    with open(path, "rb") as file:
        return file.read()


def judge(directory, scenario, must_be_new):
    try:
        names = set(os.listdir(directory))
    except OSError as error:
        return "broken", f"the directory is gone: {error}"
    for name, content in scenario.files.items():
        if name == scenario.output:
            continue
        if name not in names:
            return "broken", f"{name} is gone"
        if read(os.path.join(directory, name)) != content:
            return "broken", f"{name} was changed"
    if scenario.output in names:
        held = read(os.path.join(directory, scenario.output))
        if held != scenario.new and (held != scenario.old or must_be_new):
            what = "the old bytes" if held == scenario.old else \
                f"{len(held)} other bytes ({len(held) - held.count(0)} not zero)"
            return "broken", f"{scenario.output} holds {what}" + \
                (" after the command told success" if must_be_new else "")
    elif scenario.replacing or must_be_new:
        return "broken", f"{scenario.output} is gone" + \
            (" after the command told success" if must_be_new else "")
    extra = sorted(names - set(scenario.files) - {scenario.output})
    copies = [name for name in extra if read(os.path.join(directory, name)) == scenario.new]
    if extra and not (scenario.replacing and extra == copies and len(copies) == 1):
        return "stray", "left " + ", ".join(extra)
    return "ok", ""


# --- the scenarios -----------------------------------------------------------------------

def pattern(size, salt):
    return bytes((i * 7 + salt) % 251 for i in range(size))


def scenarios_for(arguments, helpers):
    font = read(arguments.sample)
    psf = read(arguments.psf_font)
    # The name a writer with a fixed temporary name takes, as another file of the directory.
    other = {"out.tmp": b"another file\n"}
    yes = b"y\n"
    cases = [
        Scenario("cellfit-new", [arguments.cellfit, "in.font", "out", "14"],
                 {"in.font": font, **other}, "out"),
        Scenario("cellfit-replace", [arguments.cellfit, "in.font", "out", "14"],
                 {"in.font": font, "out": pattern(2048, 1), **other}, "out", yes),
        Scenario("cellfit-same", [arguments.cellfit, "out", "out", "14"],
                 {"out": font, **other}, "out", yes),
        Scenario("cellfit-unreadable-directory", [arguments.cellfit, "in.font", "out", "14"],
                 {"in.font": font, **other}, "out", user=True),
        Scenario("psf-new", [arguments.psf, "in.psf", "out", "14"],
                 {"in.psf": psf, **other}, "out"),
        Scenario("psf-replace", [arguments.psf, "in.psf", "out", "14"],
                 {"in.psf": psf, "out": pattern(3000, 2), **other}, "out", yes),
        Scenario("psf-gzip-new", [arguments.psf, "in.psf", "out.gz", "14"],
                 {"in.psf": psf, "out.gz.tmp": b"another file\n"}, "out.gz"),
        Scenario("sheet-new", [arguments.sheet, "in.font", "out"],
                 {"in.font": font, **other}, "out"),
        Scenario("sheet-replace", [arguments.sheet, "in.font", "out"],
                 {"in.font": font, "out": pattern(5000, 3), **other}, "out", yes),
    ]
    source = pattern(6000, 4)
    for way in WRITERS:
        for replacing in (False, True):
            files = {"source": source, **other}
            if replacing:
                files["out"] = pattern(4000, 5)
            cases.append(Scenario(f"writer-{way}-{'replace' if replacing else 'new'}",
                                  [helpers["writer"], way, "source", "out"], files, "out",
                                  writer=way))
    for case in cases:
        case.old = case.files.get(case.output)
        case.new = source if case.writer else reference_output(case, arguments.work)
    return cases


def reference_output(scenario, work):
    """The whole new output, from a run in a plain directory."""
    directory = tempfile.mkdtemp(dir=work)
    for name, content in scenario.files.items():
        with open(os.path.join(directory, name), "wb") as file:
            file.write(content)
    status, stderr = run_command(scenario, scenario.command, directory)
    if status != 0:
        fail(f"{scenario.name}: exit status {status}: {stderr.decode()}")
    output = read(os.path.join(directory, scenario.output))
    shutil.rmtree(directory)
    return output


# --- the whole test ----------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--cellfit", required=True)
    parser.add_argument("--psf", required=True)
    parser.add_argument("--sheet", required=True)
    parser.add_argument("--helpers", required=True,
                        help="the directory of blocklog, syncstep and writer")
    parser.add_argument("--sample", required=True, help="a headerless 8x16 font")
    parser.add_argument("--psf-font", required=True)
    parser.add_argument("--subsets", type=int, default=8,
                        help="random subsets of each epoch's writes (default 8)")
    parser.add_argument("--seed", default="cellfit")
    parser.add_argument("--jobs", type=int, default=max(2, os.cpu_count() or 2))
    parser.add_argument("--file-systems", default=",".join(f.name for f in FILE_SYSTEMS))
    parser.add_argument("--schedules", default=",".join(SCHEDULES))
    parser.add_argument("--work", help=argparse.SUPPRESS)
    arguments = parser.parse_args()
    helpers = {name: os.path.join(os.path.abspath(arguments.helpers), name)
               for name in ["blocklog", "syncstep", "writer"]}
    for name in ["cellfit", "psf", "sheet", "sample", "psf_font"]:
        setattr(arguments, name, os.path.abspath(getattr(arguments, name)))
    require_facilities(list(helpers.values()) + [arguments.cellfit, arguments.psf,
                                                 arguments.sheet])
    if os.environ.get("CELLFIT_POWER_CUT_INSIDE") != "1":
        # Everything is mounted in a mount namespace of the test's own, on a tmpfs there.
        os.environ["CELLFIT_POWER_CUT_INSIDE"] = "1"
        os.execvp("unshare", ["unshare", "--mount", "--propagation", "private",
                              sys.executable] + sys.argv)
    global WORK
    WORK = tempfile.mkdtemp(prefix="cellfit-power-cut.")
    check(["mount", "-t", "tmpfs", "-o", "size=8g,mode=0755", "cellfit-power-cut", WORK])
    arguments.work = WORK
    os.chmod(WORK, 0o755)
    # copies of the commands, which the unprivileged user can reach from any checkout
    for name in ["cellfit", "psf", "sheet"]:
        copy = os.path.join(WORK, os.path.basename(getattr(arguments, name)))
        shutil.copy(getattr(arguments, name), copy)
        os.chmod(copy, 0o755)
        setattr(arguments, name, copy)
    try:
        return test(arguments, helpers)
    finally:
        quiet(["umount", "-l", WORK])
        os.rmdir(WORK)


def test(arguments, helpers):
    started = time.monotonic()
    scenarios = scenarios_for(arguments, helpers)
    chosen = arguments.file_systems.split(",")
    for file_system in [f for f in FILE_SYSTEMS if f.name in chosen]:
        for schedule in arguments.schedules.split(","):
            SESSIONS.append(run_session(len(SESSIONS), file_system, schedule, scenarios,
                                        helpers, WORK))
    tasks = []
    for session in SESSIONS:
        for index, run in enumerate(session.runs):
            first = first_epoch(session, run)
            checkpoint(SESSIONS.index(session), first)
            for state in states_of(session, index, run, arguments.subsets, arguments.seed):
                tasks.append((state, first))
    print(f"power_cut: {len(SESSIONS)} runs of {len(scenarios)} scenarios logged; "
          f"checking {len(tasks)} crash states on {arguments.jobs} workers", flush=True)
    with multiprocessing.get_context("fork").Pool(arguments.jobs) as pool:
        verdicts = pool.map(check_state, tasks, chunksize=8)
    return report(tasks, verdicts, time.monotonic() - started)


def report(tasks, verdicts, seconds):
    counts = {}       # (file system, cellfit or writer) -> verdict -> count
    failures = []
    flagged = {}      # writer -> the file systems that flag it
    for (state, _), (verdict, reason) in zip(tasks, verdicts):
        session = SESSIONS[state.session]
        run = session.runs[state.run]
        scenario = run.scenario
        fs = session.file_system.name
        group = scenario.writer or "commands"
        tally = counts.setdefault((fs, group), {})
        tally[verdict] = tally.get(verdict, 0) + 1
        if verdict in ("broken", "stray"):
            if scenario.writer:
                kind = scenario.name.rsplit("-", 1)[1]
                flagged.setdefault(scenario.writer, {}).setdefault(fs, {}).setdefault(
                    (kind, session.schedule), f"{verdict}: {reason}")
            if not scenario.writer or scenario.writer == "correct":
                failures.append(f"{fs} {session.schedule} {scenario.name} "
                                f"(records to {state.applied}, +{len(state.chosen)}): "
                                f"{verdict}: {reason}")
    for line in failures[:40]:
        print(f"power_cut: FAILED {line}")
    file_systems = [f.name for f in FILE_SYSTEMS if any(fs == f.name for fs, _ in counts)]
    # Which scenarios each file system flags a writer in: "new" or "replace" for the plain
    # schedule, with a * where only flushing after each call shows it.
    print("power_cut: writer flagged in " + "".join(f"{fs:<16}" for fs in file_systems))
    for way in WRITERS:
        cells = []
        for fs in file_systems:
            cases = flagged.get(way, {}).get(fs, {})
            plain = {kind for kind, schedule in cases if schedule == "plain"}
            later = {kind for kind, _ in cases} - plain
            tokens = [k for k in ("new", "replace") if k in plain] + \
                [f"{k}*" for k in ("new", "replace") if k in later]
            cells.append(" ".join(tokens) or "-")
        print(f"power_cut: {way:<18} " + "".join(f"{cell:<16}" for cell in cells))
        if os.environ.get("CELLFIT_POWER_CUT_VERBOSE"):
            for fs, cases in sorted(flagged.get(way, {}).items()):
                for (kind, schedule), reason in sorted(cases.items()):
                    print(f"    {fs} {kind} {schedule}: {reason}")
        if way != "correct" and not flagged.get(way):
            failures.append(f"the writer {way} is flagged on no file system")
            print(f"power_cut: FAILED the writer {way} is flagged on no file system")
    summary = []
    for fs in file_systems:
        tally = counts.get((fs, "commands"), {})
        states = sum(tally.values())
        apart = tally.get("unmountable", 0)
        repaired = tally.get("repaired", 0)
        note = f" ({apart} not mountable, the file system's own)" if apart else ""
        note += f" ({repaired} mounted after repair)" if repaired else ""
        summary.append(f"{fs} {states} states{note}")
    broken = sum(1 for f in failures if ": broken:" in f)
    stray = sum(1 for f in failures if ": stray:" in f)
    print(f"power_cut: {'; '.join(summary)}: {broken} broken, {stray} stray "
          f"({seconds:.0f} s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
