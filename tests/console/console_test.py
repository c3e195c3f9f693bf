#!/usr/bin/env python3
"""The Linux console itself as the test of the fonts the commands write.

  console_test.py CACHE WORK CELLFIT CELLFIT_PSF SAMPLE [PICTURES]

Boots Debian's kernel under QEMU from an initramfs made here (busybox, kbd's setfont and
a small helper, kdfont), and for each font: loads it on tty1 with setfont, reads the
kernel's copy back through KDFONTOP and compares its glyph count, width, height and every
glyph's rows with the file; then puts glyphs 0 to 255 on the screen, takes a screenshot
(QMP screendump) and checks every pixel of every one of those cells against the font. A
font the console refuses (RULES, which are cellfit-psf's own) must be refused.

Two kernels are booted: Debian's cloud kernel, whose console is the VGA text mode
(vgacon, 9-pixel cells), and its generic one with vesafb, whose console is a framebuffer
(fbcon), for glyphs of other widths than 8. CACHE keeps what is downloaded (the kernels,
unpacked from their packages with dpkg -x, never installed) between runs, and they are
downloaded only with CELLFIT_CONSOLE_DOWNLOAD=1: without it and without them in the
cache, the test is skipped. WORK is scratch. With PICTURES, the README's screenshots of Terminus on the text console, as
installed and cut to 14 lines, are written there. Exits 77 (skipped)
when QEMU, busybox or the kernel cannot be had, 1 on a failure, 0 when all is well.
"""
import gzip
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import psffont  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

KERNEL_REFUSAL = "ioctl(KDFONTOP): Invalid argument"
# What setfont says when the console or setfont refuses a font, by the warning cellfit-psf
# gave for it (its rules are psf/console_rules.h's).
REFUSALS = [
    # past 32 a side: the text-mode console refuses it, the older kernel's framebuffer
    # console (told so by the newer setfont), and the older setfont, by its size first where
    # the font is large
    ("over 32; the text-mode console will refuse it, as will",
     (KERNEL_REFUSAL, "Unable to load such font with such kernel version",
      "Bad character width", "Bad character height", "Font is too big")),
    ("the text-mode console will refuse it", (KERNEL_REFUSAL,)),
    ("over 512; the console will refuse it", (KERNEL_REFUSAL,)),
    ("over 64; setfont will refuse it", ("Bad character width",)),
    ("over 128; setfont will refuse it", ("Bad character height",)),
    ("PSF1 mode bits above 2", ("Unsupported psf file mode",)),
    ("not valid UTF-8", ("bad utf8",)),
    # after a table, and after the glyphs of a font that has none
    ("after the end of the font", ("trailing garbage", "bad input length")),
]
# A frame of line drawing, from the screen's second line: its sides must join
# from one line of text to the next in a font grown with cellfit-psf, and show gaps where
# the line drawing was padded blank.
FRAME = ["\u250c\u2500\u2500\u2510", "\u2502  \u2502", "\u2514\u2500\u2500\u2518"]
FRAME_FONTS = {"frame-extended.psf": True, "frame-blank.psf": False}
# Fonts whose letters and symbols a growth must leave as they were, grown with their line
# drawing extended and with --no-extend: the letters' cells on the screen must be the same,
# pixel for pixel. Each is (font, new height, alignment, its letters by glyph number, or by
# character through its Unicode table).
LETTER_FONTS = [
    ("lat9-08.psf.gz", 16, "top", {0xB0: "°", 0xB1: "±", 0xB2: "²", 0xC7: "Ç", 0xDF: "ß"}),
    ("lat2-16.psf.gz", 20, "center", {0xC1: "Á", 0xC9: "É", 0xD3: "Ó", 0xDA: "Ú"}),
    ("Lat15-Fixed14.psf.gz", 18, "top", "/\\X"),
    ("Lat15-VGA8.psf.gz", 16, "center", "/\\X"),
]
# A line with descenders, for the README's pictures.
SAMPLE_TEXT = "Quick jumpy gig: g j p q y _ , Ç ç ; ÀÉÎ"
PICTURE_COLUMNS = 46
# The fonts for high-resolution screens, each Terminus 16 scaled and made as high: a 16x64
# (doubled, then grown), a 32x64 and a 64x128; each loaded on every console, or refused as
# cellfit-psf warned.
HIGH_FONTS = [(2, 64), (4, 64), (8, 128)]
# And Terminus 16 redrawn as 12x24, as the README has it for a 2560x1440 screen. (Its 24x48
# for a 4K one loads on Linux 6.12's framebuffer console, but no kernel here hands a font 17
# to 24 pixels wide back to KDFONTOP, which this test reads the font back with: see
# READBACK_WIDTHS.)
REDRAWN_FONTS = [("Lat15-Terminus16.psf.gz", "12x24")]
# Widths at which what a framebuffer console hands back of a font is told, through KDFONTOP
# and setfont -o: Linux 6.1 and 6.12 refuse to hand back a font 17 to 24 wide (EINVAL), and
# 6.12 hands a font over 32 wide back in 4 bytes a line, not as it was written.
READBACK_WIDTHS = (16, 17, 20, 24, 25, 32, 64)
SKIP = 77
COLUMNS = 80
CELL_WIDTH = 9  # VGA text mode: 8 pixels of glyph and one of gap


def skip(reason):
    print(f"console test skipped: {reason}")
    sys.exit(SKIP)


# Debian 13, whose kernel and setfont are fetched through an apt of its own: its lists and
# downloads in CACHE/apt-trixie, nothing installed on this machine.
TRIXIE = "trixie"


def apt_environment(cache, suite):
    """The environment in which apt-get and apt-cache see `suite` alone (None: this
    machine's own apt), its package lists fetched the first time."""
    if suite is None:
        return None
    root = os.path.join(cache, f"apt-{suite}")
    config = os.path.join(root, "apt.conf")
    environment = dict(os.environ, APT_CONFIG=config)
    if os.path.exists(config):
        return environment
    for directory in ("lists/partial", "cache/archives/partial", "etc/sources.list.d", "etc/preferences.d"):
        os.makedirs(os.path.join(root, directory), exist_ok=True)
    with open(os.path.join(root, "etc", "sources.list"), "w") as f:
        f.write(f"deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] "
                f"http://deb.debian.org/debian {suite} main\n")
    open(os.path.join(root, "status"), "w").close()
    settings = {"Dir::Etc::SourceList": "etc/sources.list", "Dir::Etc::SourceParts": "etc/sources.list.d",
                "Dir::Etc::Preferences": "etc/preferences", "Dir::Etc::PreferencesParts": "etc/preferences.d",
                "Dir::State::Lists": "lists", "Dir::State::status": "status", "Dir::Cache": "cache"}
    with open(config + ".new", "w") as f:
        f.writelines(f'{key} "{os.path.join(root, value)}";\n' for key, value in settings.items())
        f.write('APT::Architecture "amd64";\nAPT::Architectures "amd64";\n')
    os.rename(config + ".new", config)
    updated = subprocess.run(["apt-get", "update", "-q"], env=environment, capture_output=True, text=True)
    if updated.returncode != 0:
        os.remove(config)
        skip(f"cannot fetch the package lists of {suite}: {updated.stderr.strip()}")
    return environment


def download(cache, suite, names, into):
    """The packages `names` of `suite`, downloaded into `into`: their .deb files."""
    if os.environ.get("CELLFIT_CONSOLE_DOWNLOAD") != "1":
        skip(f"no {' '.join(names)} of {suite or 'this system'} in {cache}; CELLFIT_CONSOLE_DOWNLOAD=1 "
             "lets the test download it")
    os.makedirs(into, exist_ok=True)
    environment = apt_environment(cache, suite)
    fetched = subprocess.run(["apt-get", "download", "-q", *names], cwd=into, env=environment,
                             capture_output=True, text=True)
    debs = [os.path.join(into, name) for name in os.listdir(into) if name.endswith(".deb")]
    if fetched.returncode != 0 or len(debs) < len(names):
        skip(f"cannot download {' '.join(names)}: {fetched.stderr.strip()}")
    return debs


def kernel(cache, package, suite=None):
    """Debian's kernel of `package` (of `suite`, or this system's), unpacked from its package
    into CACHE/package or CACHE/SUITE/package."""
    cache_root = cache
    cache = os.path.join(cache, suite, package) if suite else os.path.join(cache, package)
    found = [name for name in os.listdir(cache) if name.startswith("vmlinuz-")] if os.path.isdir(cache) else []
    if not found:
        environment = apt_environment(cache_root, suite) if os.environ.get("CELLFIT_CONSOLE_DOWNLOAD") == "1" else None
        depends = subprocess.run(["apt-cache", "depends", package], capture_output=True, text=True,
                                 env=environment).stdout
        names = [line.split()[-1] for line in depends.splitlines() if "Depends:" in line]
        if not names and os.environ.get("CELLFIT_CONSOLE_DOWNLOAD") == "1":
            skip(f"no {package} in the package lists of {suite or 'this system'}")
        debs = download(cache_root, suite, names[:1] or [package], cache)
        unpacked = os.path.join(cache, "unpacked")
        subprocess.run(["dpkg", "-x", debs[0], unpacked], check=True)
        boot = os.path.join(unpacked, "boot")
        image = next(name for name in os.listdir(boot) if name.startswith("vmlinuz-"))
        shutil.copy(os.path.join(boot, image), os.path.join(cache, image))
        shutil.rmtree(unpacked)
        os.remove(debs[0])
        found = [image]
    return os.path.join(cache, found[0])


def userland(cache, suite=None):
    """setfont and the libraries it loads, as {path in the guest: file here}: this machine's
    own, or those of `suite`, unpacked from its kbd and libc6 into CACHE/SUITE/kbd."""
    if suite is None:
        setfont = shutil.which("setfont") or "/usr/bin/setfont"
        files = {"/usr/bin/setfont": setfont}
        # setfont's own libraries, as ldd names them
        for line in subprocess.run(["ldd", setfont], capture_output=True, text=True).stdout.splitlines():
            words = line.split()
            path = words[2] if "=>" in words and len(words) > 2 else words[0]
            if path.startswith("/"):
                files[path] = path
        return files
    kept = os.path.join(cache, suite, "kbd")
    # what the suite's setfont needs: its loader and the C library
    wanted = {"/usr/bin/setfont": "usr/bin/setfont", "/lib64/ld-linux-x86-64.so.2": "usr/lib64/ld-linux-x86-64.so.2",
              "/lib/x86_64-linux-gnu/libc.so.6": "usr/lib/x86_64-linux-gnu/libc.so.6"}
    if not all(os.path.exists(os.path.join(kept, os.path.basename(path))) for path in wanted):
        debs = download(cache, suite, ["kbd", "libc6"], os.path.join(kept, "debs"))
        unpacked = os.path.join(kept, "unpacked")
        for deb in debs:
            subprocess.run(["dpkg", "-x", deb, unpacked], check=True)
        for source in wanted.values():
            shutil.copy(os.path.realpath(os.path.join(unpacked, source)), os.path.join(kept, os.path.basename(source)))
        shutil.rmtree(unpacked)
        shutil.rmtree(os.path.join(kept, "debs"))
    return {path: os.path.join(kept, os.path.basename(path)) for path in wanted}


def newc(entries):
    """A newc cpio archive of (path, mode, data) entries."""
    out = bytearray()
    for inode, (path, mode, data) in enumerate(entries + [("TRAILER!!!", 0, b"")], 1):
        name = path.encode() + b"\0"
        fields = [inode, mode, 0, 0, 1, 0, len(data), 0, 0, 0, 0, len(name), 0]
        out += b"070701" + b"".join(b"%08X" % field for field in fields) + name
        out += bytes(-len(out) % 4)
        out += data
        out += bytes(-len(out) % 4)
    return bytes(out)


def initramfs(work, fonts, programs):
    """The guest's initramfs: its init, busybox, kdfont, `programs` ({path: file}, setfont
    and its libraries) and the fonts."""
    helper = os.path.join(work, "kdfont")
    subprocess.run(["cc", "-static", "-O2", "-o", helper, os.path.join(HERE, "kdfont.c")], check=True)
    busybox = shutil.which("busybox") or "/bin/busybox"
    files = {"/init": os.path.join(HERE, "init"), "/bin/busybox": busybox, "/bin/kdfont": helper, **programs}
    entries, dirs = [], set()
    for target in sorted(files):
        parts = target.strip("/").split("/")[:-1]
        for i in range(1, len(parts) + 1):
            directory = "/".join(parts[:i])
            if directory not in dirs:
                dirs.add(directory)
                entries.append((directory, 0o40755, b""))
        with open(files[target], "rb") as f:
            entries.append((target.strip("/"), 0o100755, f.read()))
    entries.append(("fonts", 0o40755, b""))
    for name, data in fonts.items():
        entries.append((f"fonts/{name}", 0o100644, data))
    path = os.path.join(work, "initramfs.cpio")
    with open(path, "wb") as f:
        f.write(newc(entries))
    return path


def version(text, prefix):
    """The numbers of the version after `prefix` in `text` ("Linux 6.12" gives (6, 12))."""
    found = re.search(re.escape(prefix) + r" (\d+(?:\.\d+)*)", text)
    return tuple(int(n) for n in found.group(1).split(".")) if found else None


def refuses(warning, guest):
    """True when what cellfit-psf warned of holds on this guest: its console (text mode or a
    framebuffer), its kernel and its setfont."""
    if "will refuse it" not in warning:
        return False
    if "(a framebuffer console loads it)" in warning:
        return guest.text_mode
    if " before Linux " in warning:
        return (guest.text_mode or guest.kernel < version(warning, "before Linux")
                or guest.setfont < version(warning, "setfont before kbd"))
    return True


class Guest:
    """The booted kernel: commands in and answers out on its first serial port."""

    def __init__(self, work, vmlinuz, initrd, text_mode):
        self.work, self.text_mode = work, text_mode
        video = [] if text_mode else ["vga=0x317", "logo.nologo"]
        commands, self.qmp_path = os.path.join(work, "serial"), os.path.join(work, "qmp")
        # This machine's /dev/kvm may be a paravirtual one that cannot boot a kernel.
        kvm = os.access("/dev/kvm", os.R_OK | os.W_OK) and not os.path.exists("/sys/module/kvm_pvm")
        os.makedirs(work, exist_ok=True)
        self.qemu = subprocess.Popen(
            ["qemu-system-x86_64", "-machine", "pc", "-accel", "kvm" if kvm else "tcg", "-m", "256",
             "-nodefaults", "-vga", "std", "-display", "none", "-no-reboot",
             "-kernel", vmlinuz, "-initrd", initrd,
             "-append", " ".join(["console=ttyS1", "quiet", "panic=-1", "rdinit=/init", *video]),
             "-chardev", f"socket,id=commands,path={commands},server=on,wait=on",
             "-serial", "chardev:commands", "-serial", f"file:{os.path.join(work, 'guest.log')}",
             "-qmp", f"unix:{self.qmp_path},server=on,wait=off"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "qemu.log"), "wb"))
        self.serial = self.connect(commands)
        self.buffer = b""
        self.until("guest: ready", 120)
        self.qmp = self.connect(self.qmp_path)
        self.qmp_file = self.qmp.makefile("rwb")
        self.qmp_file.readline()
        self.qmp_call("qmp_capabilities")
        # what it runs, as it says itself
        self.send("versions")
        self.versions = self.until("guest: Linux")[-1][len("guest: "):]
        self.kernel = version(self.versions, "Linux")
        self.setfont = version(self.versions, "from kbd")

    def connect(self, path):
        for _ in range(200):
            try:
                connection = socket.socket(socket.AF_UNIX)
                connection.connect(path)
                return connection
            except OSError:
                time.sleep(0.05)
        raise AssertionError(f"QEMU made no {path}")

    def send(self, line):
        self.serial.sendall(line.encode() + b"\n")

    def until(self, last, timeout=30):
        """The lines the guest sends up to the one that starts with `last`."""
        self.serial.settimeout(timeout)
        lines = []
        while True:
            while b"\n" not in self.buffer:
                chunk = self.serial.recv(65536)
                if not chunk:
                    raise AssertionError(f"the guest stopped before {last!r}")
                self.buffer += chunk
            line, self.buffer = self.buffer.split(b"\n", 1)
            line = line.rstrip(b"\r").decode(errors="replace")
            lines.append(line)
            if line.startswith(last):
                return lines

    def qmp_call(self, command, **arguments):
        self.qmp_file.write(json.dumps({"execute": command, "arguments": arguments}).encode() + b"\n")
        self.qmp_file.flush()
        while True:
            reply = json.loads(self.qmp_file.readline())
            if "return" in reply or "error" in reply:
                return reply

    def screenshot(self, path):
        reply = self.qmp_call("screendump", filename=path)
        if "error" in reply:
            raise AssertionError(f"screendump: {reply['error']}")
        return read_ppm(path)

    def close(self):
        try:
            self.send("quit")
            self.qemu.wait(timeout=20)
        except (OSError, subprocess.TimeoutExpired):
            self.qemu.kill()


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:]


def check_font(guest, work, name, data, warnings, refusals):
    """Loads the font, compares the kernel's copy and the screen with it; returns a line.
    `refusals` are the warnings that hold on this console: then it must be refused, for the
    reason of one of them (setfont tells the first it meets)."""
    guest.send(f"load {name}")
    lines = guest.until("guest: end")
    verdict = next(line for line in lines if line.startswith("setfont: "))
    status = verdict.split(": ")[1]
    if refusals:
        said = verdict.split(": ", 2)[2].strip()
        reasons = [reason for refusal in refusals
                   for reasons in [next(reasons for warning, reasons in REFUSALS if warning in refusal)]
                   for reason in reasons]
        reason = next((reason for reason in reasons if reason in said), None)
        warned = "; ".join(refusals)
        if status == "0" or reason is None:
            raise AssertionError(f"{name}: not refused with {' or '.join(reasons)} ({warned}): {verdict}")
        return f"{name}: refused, as warned ({warned}): {reason}"
    if status != "0":
        raise AssertionError(f"{name}: setfont failed: {verdict}")
    header_size, glyphs, width, height, line_bytes = psffont.read_psf(data)
    count, kernel_width, kernel_height, columns, screen_rows = map(int, lines[lines.index(verdict) + 1].split())
    rows = lines[lines.index(verdict) + 2:-1]
    if (kernel_width, kernel_height) != (width, height):
        raise AssertionError(f"{name}: the kernel holds {kernel_width}x{kernel_height}, not {width}x{height}")
    padded = [warning for warning in warnings if "will pad them to " in warning]
    expected_count = int(padded[0].rsplit(" ", 1)[1]) if padded else glyphs
    if count != expected_count:
        raise AssertionError(f"{name}: the kernel holds {count} glyphs, not {expected_count}")
    cells = psffont.cells(data)
    # Linux 6.12 hands glyphs wider than 32 back in 4 bytes a line, as it did when none was
    # wider: their rows are checked on the screen alone.
    held = "held"
    if width <= 32:
        for glyph in range(glyphs):
            if bytes.fromhex(rows[glyph]) != cells[glyph]:
                raise AssertionError(f"{name}: glyph {glyph} differs in the kernel")
    else:
        held = "held (their rows not handed back whole by the kernel)"
    # glyphs 0 to 255, a screen of them at a time
    shown = min(256, len(cells))
    for first in range(0, shown, columns * screen_rows):
        guest.send(f"show {first}")
        guest.until("guest: shown")
        screen = guest.screenshot(os.path.join(work, f"{name}-{first}.ppm"))
        check_screen(name, cells[first:min(shown, first + columns * screen_rows)], first, width, height,
                     columns, guest.text_mode, screen)
    return f"{name}: {count} glyphs of {width}x{height} {held} and drawn as written"


def readback_font(width, height=16):
    """A PSF2 font of 256 glyphs `width` wide, every glyph different, no bit lit past its
    width."""
    data = psffont.psf2(width=width, height=height)
    line_bytes = (width + 7) // 8
    mask = (0xFF << (line_bytes * 8 - width)) & 0xFF
    body = bytearray(data[32:])
    for at in range(line_bytes - 1, len(body), line_bytes):
        body[at] &= mask
    return data[:32] + bytes(body)


def check_readback(guest, name, data):
    """Loads the font and tells what the kernel hands back of it, through KDFONTOP and
    setfont -o, which must be as READBACK_WIDTHS says: kbd 2.7.1's setfont -o exits 71 where
    the kernel refuses, kbd 2.5.1's 0."""
    _, glyphs, width, height, _ = psffont.read_psf(data)
    guest.send(f"readback {name}")
    lines = guest.until("guest: end")
    verdict = next(line for line in lines if line.startswith("setfont: "))
    if verdict.split(": ")[1] != "0":
        return f"{name}: not loaded: {verdict.split(': ', 2)[2].strip()}"
    at = next(i for i, line in enumerate(lines) if line.startswith("kdfont: "))
    status = lines[at].split(": ")[1]
    setfont_o = next(line for line in lines if line.startswith("setfont -o: ")).split(": ")[1]
    if status != "0":
        kdfontop = f"refused ({lines[at + 1].strip()})"
    else:
        count, kernel_width, kernel_height = map(int, lines[at + 1].split()[:3])
        rows = lines[at + 2:at + 2 + count]
        differ = sum(bytes.fromhex(row) != cell for row, cell in zip(rows, psffont.cells(data)))
        kdfontop = (f"{count} glyphs of {kernel_width}x{kernel_height}, "
                    + ("as written" if differ == 0 and count == glyphs else f"{differ} of them not as written"))
    said = f"{name}: handed back through KDFONTOP: {kdfontop}; setfont -o exits {setfont_o}"
    if 17 <= width <= 24:
        wanted = kdfontop.startswith("refused") and setfont_o == ("71" if guest.setfont >= (2, 7, 1) else "0")
    elif width > 32:
        wanted = kdfontop.startswith(f"{glyphs} glyphs") and "not as written" in kdfontop
    else:
        wanted = kdfontop.endswith(", as written") and setfont_o == "0"
    if not wanted:
        raise AssertionError(f"{said}, not as the framebuffer consoles were seen to at width {width}")
    return said


def check_screen(name, cells, first, width, height, columns, text_mode, screen):
    """Glyphs `first` on from the top left, `columns` to a row. In VGA text mode a cell is 9
    pixels wide, the glyph's 8 and a gap; on a framebuffer it is the glyph's width."""
    screen_width, screen_height, pixels = screen
    cell_width = CELL_WIDTH if text_mode else width
    line_bytes = (width + 7) // 8
    if screen_width < columns * cell_width:
        raise AssertionError(f"{name}: a screen {screen_width} pixels wide for {columns} columns")

    def lit(x, y):
        at = (y * screen_width + x) * 3
        return pixels[at:at + 3] != b"\0\0\0"

    for place, cell in enumerate(cells):
        glyph = first + place
        left, top = place % columns * cell_width, place // columns * height
        if top + height > screen_height:
            raise AssertionError(f"{name}: glyph {glyph} falls off a screen {screen_height} high")
        for line in range(height):
            row = cell[line * line_bytes:(line + 1) * line_bytes]
            for bit in range(width):
                if lit(left + bit, top + line) != bool(row[bit // 8] & (0x80 >> (bit % 8))):
                    raise AssertionError(f"{name}: glyph {glyph}, line {line}, bit {bit} drawn wrong")
            if text_mode:
                # the ninth column: blank, or the eighth repeated for the line-drawing glyphs
                # (0xB0 to 0xDF as QEMU's VGA draws them; a real card starts at 0xC0)
                ninth = bool(row[0] & 1) if 0xB0 <= glyph <= 0xDF else False
                if lit(left + 8, top + line) != ninth:
                    raise AssertionError(f"{name}: glyph {glyph}, line {line}: the gap column drawn wrong")


def main(cache, work, cellfit, cellfit_psf, sample, pictures=None):
    if not shutil.which("qemu-system-x86_64"):
        skip("no qemu-system-x86_64 (qemu-system-x86)")
    if not (shutil.which("busybox") or os.path.exists("/bin/busybox")):
        skip("no busybox (busybox-static)")
    if not shutil.which("setfont"):
        skip("no setfont (kbd)")
    text_kernel = kernel(cache, "linux-image-cloud-amd64")
    framebuffer_kernel = kernel(cache, "linux-image-amd64")
    # Debian 13's, with its own setfont
    trixie_text_kernel = kernel(cache, "linux-image-cloud-amd64", TRIXIE)
    trixie_framebuffer_kernel = kernel(cache, "linux-image-amd64", TRIXIE)
    own_programs, trixie_programs = userland(cache), userland(cache, TRIXIE)
    os.makedirs(work, exist_ok=True)
    fonts = {}  # name -> (bytes, cellfit-psf's warnings)

    def convert(command, source, height, out, *options):
        """The font written, and what cellfit-psf warned of."""
        path = os.path.join(work, out)
        run = subprocess.run([command, *options, source, path, str(height)], stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
        with open(path, "rb") as f:
            return f.read(), [line.split(": warning: ", 1)[1] for line in run.stderr.splitlines()
                              if ": warning: " in line]

    # cellfit's sample at 8, 14 and 32, given a PSF1 header so that setfont takes it
    for height in (8, 14, 32):
        raw, _ = convert(cellfit, sample, height, f"sample-{height}.font")
        fonts[f"sample-{height}.psf"] = (bytes([0x36, 0x04, 0, height]) + raw, [])
    # real console fonts: a PSF1 of 256 glyphs, one of 512, a PSF2, plain and gzipped (setfont
    # picks its unpacker by the name)
    consolefonts = "/usr/share/consolefonts"
    for source in ("Lat15-Terminus16.psf.gz", "Uni2-VGA16.psf.gz", "lat1-12.psf.gz"):
        path = os.path.join(consolefonts, source)
        if not os.path.exists(path):
            skip(f"no {path} (console-setup-linux, console-data)")
        stem = source.replace(".psf.gz", "")
        for height in (4, 14, 32):
            for out in (f"{stem}-{height}.psf", f"{stem}-{height}.psf.gz"):
                fonts[out] = convert(cellfit_psf, path, height, out)
    # the original height, for the pictures
    fonts["Lat15-Terminus16-16.psf"] = convert(cellfit_psf, os.path.join(consolefonts, "Lat15-Terminus16.psf.gz"),
                                               16, "Lat15-Terminus16-16.psf")
    # what cellfit-psf warns the console will refuse or pad, to see that it does
    fixtures = os.path.join(work, "fixtures")
    psffont.make(fixtures)
    # and the forms of UTF-8 that setfont takes or refuses, each as cellfit-psf warns or not
    for fixture in ("psf2-1024-glyphs", "psf2-w33", "psf1-mode-bits", "psf2-bad-utf8", "psf2-trailing",
                    "psf1-trailing", "psf2-few-glyphs", "psf2-w9", "psf2-w32", "psf2-utf8-lone-continuation",
                    "psf2-utf8-overlong", "psf2-utf8-surrogate", "psf2-utf8-past-max"):
        fonts[f"{fixture}-14.psf"] = convert(cellfit_psf, os.path.join(fixtures, f"{fixture}.psf"), 14,
                                             f"{fixture}-14.psf")
    # between 256 and 512 glyphs: padded to 512
    with open(os.path.join(fixtures, "psf2-300-glyphs.psf"), "wb") as f:
        f.write(psffont.psf2(glyphs=300, width=8, height=16))
    fonts["psf2-300-glyphs-14.psf"] = convert(cellfit_psf, os.path.join(fixtures, "psf2-300-glyphs.psf"), 14,
                                              "psf2-300-glyphs-14.psf")
    fonts["Uni3-TerminusBold32x16-14.psf"] = convert(
        cellfit_psf, os.path.join(consolefonts, "Uni3-TerminusBold32x16.psf.gz"), 14,
        "Uni3-TerminusBold32x16-14.psf")
    # default8x9 grown to 14 lines, its line drawing extended and padded blank, for the frame
    for name, extend in FRAME_FONTS.items():
        fonts[name] = convert(cellfit_psf, os.path.join(consolefonts, "default8x9.psf.gz"), 14, name,
                              *([] if extend else ["--no-extend"]))
    # fonts whose letters were damaged by a too broad rule of line drawing, each grown both ways
    letters = []
    for source, height, align, chosen in LETTER_FONTS:
        stem = source.split(".")[0]
        pair = (f"{stem}-{height}-{align}.psf", f"{stem}-{height}-{align}-blank.psf")
        for out, options in zip(pair, (["-a", align], ["-a", align, "--no-extend"])):
            fonts[out] = convert(cellfit_psf, os.path.join(consolefonts, source), height, out, *options)
        letters.append((pair, height, letter_glyphs(fonts[pair[0]][0], chosen)))
    # under fbcon (vesafb), glyphs of other widths than 8
    framebuffer_fonts = {}
    for source in ("Uni3-TerminusBold32x16.psf.gz", "CyrAsia-Terminus12x6.psf.gz"):
        stem = source.replace(".psf.gz", "")
        framebuffer_fonts[f"{stem}-14.psf"] = convert(cellfit_psf, os.path.join(consolefonts, source), 14,
                                                      f"fb-{stem}-14.psf")
    # the widest that setfont takes, which only a framebuffer loads
    framebuffer_fonts["psf2-w32-14.psf"] = convert(cellfit_psf, os.path.join(fixtures, "psf2-w32.psf"), 14,
                                                   "fb-psf2-w32-14.psf")
    # the fonts for high-resolution screens, on every console
    high_fonts = {}
    for scale, height in HIGH_FONTS:
        name = f"Lat15-Terminus16-{8 * scale}x{height}.psf"
        high_fonts[name] = convert(cellfit_psf, os.path.join(consolefonts, "Lat15-Terminus16.psf.gz"), height,
                                   f"high-{name}", "--scale", str(scale))
    # Terminus redrawn, not scaled
    for source, cell in REDRAWN_FONTS:
        name = f"{source.replace('.psf.gz', '')}-redrawn-{cell}.psf"
        high_fonts[name] = convert(cellfit_psf, os.path.join(consolefonts, source), cell, f"high-{name}",
                                   "--redraw")
    # what the newer kernel and setfont take that the older refuse, and what all refuse
    framebuffer_fonts["psf2-w33-14.psf"] = fonts["psf2-w33-14.psf"]
    with open(os.path.join(fixtures, "psf2-w65.psf"), "wb") as f:
        f.write(psffont.psf2(width=65, height=16))
    high_fonts["psf2-w33-14.psf"] = fonts["psf2-w33-14.psf"]
    high_fonts["psf2-w65-16.psf"] = convert(cellfit_psf, os.path.join(fixtures, "psf2-w65.psf"), 16,
                                            "psf2-w65-16.psf")
    # Debian 13's text console: what it was given on Debian 12 that tells its rules
    trixie_text_fonts = {name: fonts[name] for name in (
        "Lat15-Terminus16-14.psf", "Lat15-Terminus16-32.psf.gz", "psf2-w9-14.psf", "psf2-w33-14.psf",
        "psf2-1024-glyphs-14.psf", "psf2-300-glyphs-14.psf")}
    guests = [("vgacon", text_kernel, own_programs, {**fonts, **high_fonts}, True, pictures, letters, True),
              ("fbcon", framebuffer_kernel, own_programs, {**framebuffer_fonts, **high_fonts}, False, None, [], False),
              ("vgacon-13", trixie_text_kernel, trixie_programs, {**trixie_text_fonts, **high_fonts}, True, None,
               [], False),
              ("fbcon-13", trixie_framebuffer_kernel, trixie_programs, {**framebuffer_fonts, **high_fonts}, False,
               None, [], False),
              # each limit apart: the older kernel with the newer setfont, the newer kernel
              # with the older setfont
              ("fbcon-12-kbd-13", framebuffer_kernel, trixie_programs, high_fonts, False, None, [], False),
              ("fbcon-13-kbd-12", trixie_framebuffer_kernel, own_programs, high_fonts, False, None, [], False)]
    failures = checked = 0
    for directory, vmlinuz, programs, guest_fonts, text_mode, guest_pictures, guest_letters, frames in guests:
        failures += run_guest(os.path.join(work, directory), vmlinuz, programs, guest_fonts, text_mode,
                              guest_pictures, guest_letters, frames)
        checked += len(guest_fonts)
    print(f"console test: {checked} fonts on {len(guests)} consoles, {failures} failed")
    return 1 if failures else 0


def letter_glyphs(data, chosen):
    """{glyph: character} for the letters chosen by glyph number, or by character (a string)
    through the font's Unicode table."""
    if isinstance(chosen, dict):
        return chosen
    entries = psffont.table_entries(data)
    return {next(g for g, codes in enumerate(entries) if ord(c) in codes): c for c in chosen}


def run_guest(work, vmlinuz, programs, fonts, text_mode, pictures, letters, frames):
    """Boots one guest with setfont and its libraries from `programs` and `fonts`, and checks
    each, then on the text console the frame (where `frames`) and the letters, and on a
    framebuffer what it hands back of a font at each of READBACK_WIDTHS; gives the number that
    failed."""
    os.makedirs(work, exist_ok=True)
    readbacks = {} if text_mode else {f"readback-{width}x16.psf": readback_font(width) for width in READBACK_WIDTHS}
    initrd = initramfs(work, {**{name: data for name, (data, _) in fonts.items()}, **readbacks}, programs)
    guest = Guest(work, vmlinuz, initrd, text_mode)
    label = (f"{'vgacon' if text_mode else 'fbcon'} (Linux {'.'.join(map(str, guest.kernel[:2]))}, "
             f"kbd {'.'.join(map(str, guest.setfont))}): ")
    print(label + guest.versions)
    failures = 0
    try:
        for name, (data, warnings) in fonts.items():
            plain = gzip.decompress(data) if data[:2] == b"\x1f\x8b" else data
            refusals = [warning for warning in warnings if refuses(warning, guest)]
            try:
                print(label + check_font(guest, work, name, plain, warnings, refusals))
            except AssertionError as error:
                print(f"console test: {error}")
                failures += 1
        if frames:
            for name, extend in FRAME_FONTS.items():
                try:
                    print(label + check_frame(guest, work, name, extend, pictures))
                except AssertionError as error:
                    print(f"console test: {error}")
                    failures += 1
        for pair, height, glyphs in letters:
            try:
                print(label + check_letters(guest, work, pair, height, glyphs))
            except AssertionError as error:
                print(f"console test: {error}")
                failures += 1
        for name, data in readbacks.items():
            try:
                print(label + check_readback(guest, name, data))
            except AssertionError as error:
                print(f"console test: {error}")
                failures += 1
        if pictures:
            take_pictures(guest, work, pictures)
    finally:
        guest.close()
    return failures


def check_frame(guest, work, name, extend, pictures):
    """Draws FRAME in the font (14 lines, VGA text mode) and checks, at each line of text the
    frame's sides cross, that the pixel rows on both sides of the boundary are lit in the
    stroke's columns: joined where the line drawing was extended, a gap where it was not."""
    height = 14
    guest.send(f"load {name}")
    guest.until("guest: end")
    guest.send("lines " + "\\n".join(FRAME))
    guest.until("guest: shown")
    width, _, pixels = guest.screenshot(os.path.join(work, f"{name}-frame.ppm"))

    def lit(x, y):
        return pixels[(y * width + x) * 3:(y * width + x) * 3 + 3] != b"\0\0\0"

    # the left side: text column 0; its stroke, the columns lit in the middle of the
    # vertical line's own cell (text line 2)
    middle = 2 * height + 4
    stroke = [x for x in range(CELL_WIDTH) if lit(x, middle)]
    if not stroke:
        raise AssertionError(f"{name}: no vertical line drawn in the frame")
    joins = []
    for boundary in (2 * height, 3 * height):  # corner to side, side to corner
        joins.append(all(lit(x, boundary - 1) and lit(x, boundary) for x in stroke))
    if extend and not all(joins):
        raise AssertionError(f"{name}: the frame's side has a gap between lines of text")
    if not extend and any(joins):
        raise AssertionError(f"{name}: the frame's side joins though its line drawing was padded blank")
    if pictures:
        rows = [pixels[y * width * 3:y * width * 3 + 5 * CELL_WIDTH * 3] for y in range(5 * height)]
        doubled = [b"".join(row[x:x + 3] * 2 for x in range(0, len(row), 3)) for row in rows]
        picture = f"console-frame-{'extended' if extend else 'blank'}.png"
        write_png(os.path.join(pictures, picture), 2 * 5 * CELL_WIDTH, 2 * len(rows),
                  b"".join(row for row in doubled for _ in range(2)))
    return f"{name}: the frame's sides {'join' if extend else 'show gaps'} from line to line, as the font was made"


def check_letters(guest, work, pair, height, glyphs):
    """Puts glyphs 0 to 255 of each font of `pair` (extended, padded blank) on the screen and
    compares the letters' cells between the two, pixel for pixel: a growth left them alone."""
    cells = []
    for name in pair:
        guest.send(f"load {name}")
        lines = guest.until("guest: end")
        verdict = next(line for line in lines if line.startswith("setfont: "))
        if not verdict.startswith("setfont: 0:"):
            raise AssertionError(f"{name}: setfont failed: {verdict}")
        columns = int(lines[lines.index(verdict) + 1].split()[3])
        guest.send("show")
        guest.until("guest: shown")
        width, _, pixels = guest.screenshot(os.path.join(work, f"{name}-letters.ppm"))
        cells.append({glyph: [pixels[((glyph // columns * height + y) * width + glyph % columns * CELL_WIDTH) * 3:
                                     ((glyph // columns * height + y) * width + (glyph % columns + 1) * CELL_WIDTH) * 3]
                              for y in range(height)]
                      for glyph in glyphs})
    extended, blank = cells
    changed = [char for glyph, char in glyphs.items() if extended[glyph] != blank[glyph]]
    if changed:
        raise AssertionError(f"{pair[0]}: {' '.join(changed)} drawn otherwise than padded blank")
    if not any(any(row.strip(b"\0") for row in extended[glyph]) for glyph in glyphs):
        raise AssertionError(f"{pair[0]}: the letters drawn blank")
    return f"{pair[0]}: {' '.join(glyphs.values())} drawn cell for cell as padded blank"


def take_pictures(guest, work, pictures):
    """Terminus as installed and cut to 14 lines, showing SAMPLE_TEXT on the real console."""
    for name, picture in (("Lat15-Terminus16-16.psf", "console-terminus-8x16.png"),
                          ("Lat15-Terminus16-14.psf", "console-terminus-8x14.png")):
        guest.send(f"load {name}")
        guest.until("guest: end")
        guest.send(f"text {SAMPLE_TEXT}")
        guest.until("guest: shown")
        width, _, pixels = guest.screenshot(os.path.join(work, picture + ".ppm"))
        height = int(name.split("-")[-1].split(".")[0])
        # the blank line above, the text and a blank line below, every pixel doubled
        rows = [pixels[y * width * 3:y * width * 3 + PICTURE_COLUMNS * CELL_WIDTH * 3] for y in range(3 * height)]
        doubled = [b"".join(row[x:x + 3] * 2 for x in range(0, len(row), 3)) for row in rows]
        write_png(os.path.join(pictures, picture), 2 * PICTURE_COLUMNS * CELL_WIDTH, 2 * len(rows),
                  b"".join(row for row in doubled for _ in range(2)))


def write_png(path, width, height, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
