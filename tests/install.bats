#!/usr/bin/env bats
# The manual pages and the installation.

load helpers

# A manual page as man shows it, in one line: where groff breaks a line, or hyphenates a
# word across two, differs between releases (Debian 12's groff 1.22, Debian 13's 1.23).
page_text() {
    MANWIDTH=200 man -l "$1" 2>/dev/null | sed -z 's/\xe2\x80\x90\n//g; s/\n/ /g' | tr -s ' '
}

@test "the manual pages render without a warning" {
    require "groff (groff-base)" command -v groff || return 1
    for page in "$SOURCE_DIR"/man/*.1; do
        warnings=$(groff -man -ww -z "$page" 2>&1)
        [ -z "$warnings" ] || { echo "$page: $warnings"; return 1; }
    done
}

@test "the manual page lists every message cellfit can print" {
    require "man (man-db)" command -v man || return 1
    grep -oh '"[^"]*"' "$SOURCE_DIR/app/messages.cpp" "$SOURCE_DIR/overwrite/question.h" | sed -n 's/^"\([A-Z][a-z][^%\\]*\).*/\1/p' |
        sed 's/[: ]*$//' | sort -u >messages
    rendered=$(page_text "$SOURCE_DIR/man/cellfit.1")
    while read -r message; do
        case $message in Cellfit*|Usage*|Input*|New\ font*|Overwrite*) continue ;; esac
        grep -qF "$message" <<<"$rendered" || { echo "not in cellfit(1): $message"; return 1; }
    done <messages
}

@test "the manual page of cellfit-psf gives every reason it can print" {
    require "man (man-db)" command -v man || return 1
    sed -n 's/.*return "\([^"]*\)";.*/\1/p' "$SOURCE_DIR/psf/psf_font.cpp" "$SOURCE_DIR/companion/font_file.cpp" >reasons
    # each failure's format, its literals joined wherever the call breaks its lines; the
    # bounds it prints from their constants are filled in from the sources, as the page
    # must state them, and any other number it formats is a number or the page's word for it
    cat >formats.py <<'PY'
import re, sys
source_dir, *paths = sys.argv[1:]
def constant(path, pattern):
    return re.search(pattern, open(f"{source_dir}/{path}").read()).group(1)
mib = constant("companion/font_file.h", r"maxFontFileBytes = std::size_t\{(\d+)\} << 20U")
low = constant("font/font_image.h", r"minNewHeight = (\d+);")
high = constant("psf/psf_font.h", r"maxPsfHeight = (\d+);")
for path in paths:
    source = open(path).read()
    for call in re.finditer(r'reportFailure\(\s*[a-zA-Z.>-]+,\s*((?:"(?:[^"\\]|\\.)*"\s*)+)', source):
        text = "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', call.group(1)))
        if text != "%s":
            print(text.replace("%zu MiB", f"{mib} MiB").replace("from %zu to %zu", f"from {low} to {high}"))
PY
    python3 formats.py "$SOURCE_DIR" "$SOURCE_DIR"/cellfit-psf/*.cpp "$SOURCE_DIR/companion/command_line.cpp" "$SOURCE_DIR/companion/output.cpp" "$SOURCE_DIR/companion/height.cpp" "$SOURCE_DIR/companion/scale_font.cpp" "$SOURCE_DIR/companion/load_font.cpp" >>reasons
    # an X font's: what was malformed, each of the details a malformed font's line gives
    grep -oh '\(malformed(font, [a-z]*, *\|malformed(font, \|requireTable([^"]*\|font.detail = \)"[^"]*"' "$SOURCE_DIR"/x11/*.cpp | sed 's/^[^"]*"//; s/"$//' >>reasons
    [ "$(grep -c . reasons)" -ge 50 ]
    [ "$(wc -l <reasons)" -ge 12 ]
    page_text "$SOURCE_DIR/man/cellfit-psf.1" >rendered
    python3 -c '
import re, sys
rendered = open("rendered").read()
missing = 0
for reason in open("reasons").read().splitlines():
    # cellfit-sheet alone reads a headerless font of any size: cellfit-psf takes only the
    # sizes setfont loads, none of them too big
    if reason in ("no problem", "cannot be read", "too big for a font (%zu bytes or more)"):
        continue
    # a number the page gives as a number or a word; text, or values joined as one, as anything
    pattern, at = "", 0
    for value in re.finditer(r"%[.*0-9]*(zu|u|d|s)([^\\s\\w%]%[.*0-9]*(zu|u|d|s))*", reason):
        lone_number = value.group(1) != "s" and value.group(2) is None
        pattern += re.escape(reason[at:value.start()]) + ("\\w+" if lone_number else ".*")
        at = value.end()
    pattern += re.escape(reason[at:])
    if not re.search(pattern, rendered):
        print("not in cellfit-psf(1): " + reason)
        missing += 1
sys.exit(1 if missing else 0)
'
}

# The page's text as man renders it, one line for each paragraph's line as wide as it takes.
rendered_page() {
    MANWIDTH=1000 man -l "$SOURCE_DIR/man/$1.1" 2>/dev/null
}

@test "cellfit-sheet(1)'s size of a headerless font's picture is the size drawn" {
    require "man (man-db)" command -v man || return 1
    sizes=$(rendered_page cellfit-sheet | sed -n 's/.*a picture \([0-9]*\) pixels wide and 16×(3H+1)+\([0-9]*\) pixels high.*/\1 \2/p')
    [ -n "$sizes" ] || { echo "no size in the page"; return 1; }
    read -r wide extra <<<"$sizes"
    for height in 4 8 16 32; do
        head -c $((256 * height)) /dev/zero >font
        "$CELLFIT_SHEET" font sheet.png
        [ "$(python3 "$SOURCE_DIR/tests/png_pixels.py" sheet.png)" = "$wide $((16 * (3 * height + 1) + extra))" ] ||
            { echo "height $height: $(python3 "$SOURCE_DIR/tests/png_pixels.py" sheet.png)"; return 1; }
    done
}

@test "cellfit-psf(1)'s refused runs print the lines it shows, as many as it says" {
    require "man (man-db)" command -v man || return 1
    require "console fonts (console-setup-linux)" test -f /usr/share/consolefonts/Uni3-TerminusBold32x16.psf.gz
    # the example's lines, each joined to the next that the page broke off it
    rendered_page cellfit-psf | sed -n '/^ *\$ cellfit-psf Uni3-TerminusBold32x16 o 32x16$/,/^ *(/p' |
        sed 's/^ *//' >example
    [ "$(tail -n 1 example)" = "(three lines, each broken here)." ] || { cat example; return 1; }
    sed '1d;$d' example | sed -e :a -e '$!N; s/\n\([^c]\)/ \1/; ta' -e 'P;D' >expected
    [ "$(wc -l <expected)" -eq 3 ] || { cat expected; return 1; }
    status=0
    "$CELLFIT_PSF" Uni3-TerminusBold32x16 o 32x16 </dev/null 2>stderr || status=$?
    [ "$status" -eq 1 ] && diff expected stderr && [ ! -e o ] || return 1
    # refused by its command line: the one line, and nothing read
    rendered_page cellfit-psf | grep -q 'so a run it refuses prints that one line (and the Try line, for a wrong command line) and reads nothing' ||
        return 1
    status=0
    "$CELLFIT_PSF" /nonexistent/font o 33 </dev/null 2>stderr || status=$?
    [ "$status" -eq 1 ] && [ "$(wc -l <stderr)" -eq 1 ] && [ ! -e o ] || { cat stderr; return 1; }
    status=0
    "$CELLFIT_PSF" -x /nonexistent/font o 14 </dev/null 2>stderr || status=$?
    [ "$status" -eq 2 ] && [ "$(wc -l <stderr)" -eq 2 ] && grep -q "^Try 'cellfit-psf --help'.$" stderr
}

@test "the manual pages fit 80 columns, their examples too" {
    require "man (man-db)" command -v man || return 1
    for page in cellfit cellfit-psf cellfit-sheet; do
        MANWIDTH=80 man -l "$SOURCE_DIR/man/$page.1" 2>/dev/null >rendered
        [ -s rendered ] || { echo "$page: nothing rendered"; return 1; }
        python3 -c 'import sys
wide = [l for l in open(sys.argv[1], encoding="utf-8").read().splitlines() if len(l) > 80]
print(*wide, sep="\n")
sys.exit(1 if wide else 0)' rendered || { echo "$page: lines wider than 80"; return 1; }
    done
}

@test "the source tree's pages read with man -l, the version in place, no placeholder left" {
    require "man (man-db)" command -v man || return 1
    for page in cellfit cellfit-psf cellfit-sheet; do
        header=$(rendered_page $page | head -n 1)
        footer=$(rendered_page $page | tail -n 1)
        if grep -q '@' <<<"$header$footer"; then echo "$page: $footer"; return 1; fi
        if rendered_page $page | grep '@[A-Z_]*@'; then return 1; fi
        grep -q "Cellfit $(project_version)" <<<"$footer" || { echo "$page: $footer"; return 1; }
    done
}

@test "the install puts the commands and their pages in place" {
    cmake --install "$BUILD_DIR" --prefix "$WORK/prefix" >/dev/null
    (cd prefix && find . -type f | sort) >installed
    printf '%s\n' ./bin/cellfit ./bin/cellfit-psf ./bin/cellfit-sheet \
        ./share/bash-completion/completions/cellfit \
        ./share/bash-completion/completions/cellfit-psf \
        ./share/bash-completion/completions/cellfit-sheet \
        ./share/doc/cellfit/changelog.gz ./share/doc/cellfit/copyright \
        ./share/man/man1/cellfit-psf.1.gz ./share/man/man1/cellfit-sheet.1.gz \
        ./share/man/man1/cellfit.1.gz >expected
    diff expected installed
    [ -x prefix/bin/cellfit ]
    [ -x prefix/bin/cellfit-sheet ]
    [ -x prefix/bin/cellfit-psf ]
    for page in cellfit cellfit-psf cellfit-sheet; do
        zcat "prefix/share/man/man1/$page.1.gz" | cmp - "$SOURCE_DIR/man/$page.1" || return 1
        grep -q "^\.TH .* \"Cellfit $(project_version)\" " "$SOURCE_DIR/man/$page.1" || return 1
    done
    run_cellfit_installed() { "$WORK/prefix/bin/cellfit" "$@"; }
    run_cellfit_installed "$SAMPLE" out.font 14 2>/dev/null
    [ "$(stat -c %s out.font)" = $((256 * 14)) ]
}

# recipe_in_scratch SECTION FONT: recipe.sh, the setupcon recipe of the README's SECTION
# that installs FONT (for a FONT that is a path, the one of setupcon's settings alone), and
# scratch.sh, which runs it in a scratch root as a new Debian 12 or 13 has it: whatever
# follows in scratch.sh runs there too, after it.
recipe_in_scratch() {
    local section=$1 name=$2
    need_tmpfs
    require "setupcon (console-setup)" command -v setupcon
    require "console-setup's boot scripts" test -x /lib/console-setup/console-setup.sh
    require "console fonts (console-setup-linux)" test -f /usr/share/consolefonts/Lat15-Terminus16.psf.gz
    # The recipe, its lines joined, as the README gives it: sudo left out, as the test is
    # root.
    # each of the section's blocks of commands a file of its own, block1, block2...; of the
    # recipes among them, the one that installs a font, or the one of the settings alone
    sed -n "/^## $section/,/^## /p" "$SOURCE_DIR/README.md" |
        awk '/^```sh$/ { n++; on = 1; next } /^```$/ { on = 0 } on { print >("block" n) }'
    local lines=4 block own=
    [[ $name != /* ]] || { own=1 lines=2; }
    for block in block*; do
        # a block of other commands, no recipe, is no candidate
        grep -q 'setupcon --save' "$block" || continue
        if grep -q '^sudo install -D' "$block"; then [ -z "$own" ]; else [ -n "$own" ]; fi &&
            sed -e :a -e '/\\$/N; s/\\\n//; ta' "$block" >recipe
    done
    [ "$(wc -l <recipe)" -eq "$lines" ] || { cat recipe; return 1; }
    grep -qx 'sudo setupcon --save .*' recipe || { cat recipe; return 1; }
    sed -e 's/^sudo //' recipe >recipe.sh
    mkdir build
    ln -s "$BUILD_DIR" build/default
    # What loads a font or a keymap only says what it was asked to load, into loads: no
    # console is touched. The console nodes are /dev/null besides, and standard input is no
    # console, so that setupcon saves and leaves the console as it is.
    mkdir stubs
    for command in setfont loadkeys kbd_mode; do
        printf '#!/bin/sh\necho "%s $*" >>"%s/loads"\n' $command "$WORK" >stubs/$command
        chmod +x stubs/$command
    done
    # A scratch /usr/local, /etc/default, /etc/console-setup and /run, as a new Debian 12
    # or 13 has them: no consolefonts directory, console-setup's own settings, the keyboard's
    # settings and the cache as they are here; then the recipe.
    cat >scratch.sh <<'SH'
set -e
for node in /dev/console /dev/tty /dev/tty[0-9]* /dev/vcs*; do
    [ -e "$node" ] && mount --bind /dev/null "$node"
done
cp -a /etc/console-setup cache
[ ! -f /etc/default/keyboard ] || cp /etc/default/keyboard keyboard
mount -t tmpfs scratch /usr/local
mount -t tmpfs scratch /etc/default
mount -t tmpfs scratch /etc/console-setup
mount -t tmpfs scratch /run
cp -a cache/. /etc/console-setup/
[ ! -f keyboard ] || cp keyboard /etc/default/keyboard
cat >/etc/default/console-setup <<'CFG'
# CONFIGURATION FILE FOR SETUPCON

# Consult the console-setup(5) manual page.

ACTIVE_CONSOLES="/dev/tty[1-6]"

CHARMAP="UTF-8"

CODESET="guess"
FONTFACE="Fixed"
FONTSIZE="8x16"

VIDEOMODE=

# The following is an example how to use a braille font
# FONT='lat9w-08.psf.gz brl-8x8.psf'
CFG
system_path=$PATH
PATH=$PWD/stubs:$PATH
# a second apart, so that the cache is newer than the settings, as on a real system
touch -d '-1 min' /etc/default/console-setup /etc/default/keyboard 2>/dev/null || true
sh -e recipe.sh 2>setupcon-said
SH
}

# boot_recipe SECTION FONT HEIGHT ARGUMENTS...: the setupcon recipe of the README's
# SECTION, run as written in a scratch root, and the boot after it: every load is of the
# FONT it installs, which must be what cellfit-psf ARGUMENTS (options and the font) write at
# HEIGHT. A FONT that is a path, of a font Debian installs, is one the section's recipe of
# setupcon's settings alone loads (no HEIGHT, no ARGUMENTS).
boot_recipe() {
    local section=$1 name=$2 height=${3:-} own=
    shift $(($# < 3 ? $# : 3))
    [[ $name != /* ]] || own=1
    recipe_in_scratch "$section" "$name" || return 1
    # The boot after it: udev's rule for a console, then console-setup.service's command,
    # each as the system has it.
    cat >>scratch.sh <<'SH'
touch -d '-1 min' /etc/default/console-setup
setupcon -f --print-commands-only >now
[ -n "$OWN" ] || cp /usr/local/share/consolefonts/FONT installed.psf.gz
cp /etc/console-setup/cached_setup_font.sh cached.sh
: >loads
rule=$(grep -h 'RUN+="/etc/console-setup/cached_setup_font.sh"' /lib/udev/rules.d/90-console-setup.rules /usr/lib/udev/rules.d/90-console-setup.rules 2>/dev/null | head -n 1)
[ -n "$rule" ] || { echo "no udev rule"; exit 1; }
sh /etc/console-setup/cached_setup_font.sh >/dev/null 2>&1
mv loads udev.loads
: >loads
service=$(sed -n 's/^ExecStart=//p' /lib/systemd/system/console-setup.service)
$service >/dev/null 2>&1
mv loads service.loads
[ -z "$OWN" ] || exit 0
# /usr/local not mounted: the script still asks for the font at its path there, and for no
# other, so that the boot keeps the kernel's font
umount /usr/local
: >loads
sh /etc/console-setup/cached_setup_font.sh >/dev/null 2>&1
mv loads unmounted.loads
[ ! -e /usr/local/share/consolefonts/FONT ]
mount -t tmpfs scratch /usr/local
mkdir -p /usr/local/share/consolefonts
# With the same name in both directories, setupcon takes /usr/share's.
cp installed.psf.gz /usr/local/share/consolefonts/Lat15-Terminus16.psf.gz
sed -i -e 's/^FONTFACE=.*/FONTFACE="Terminus"/' -e 's/^FONTSIZE=.*/FONTSIZE="8x16"/' /etc/default/console-setup
setupcon -f --print-commands-only >same-name
SH
    sed -i -e "s#consolefonts/FONT installed#consolefonts/$name installed#" \
        -e "s#consolefonts/FONT \]#consolefonts/$name ]#" scratch.sh
    status=0
    OWN=$own unshare -m sh scratch.sh </dev/null >output 2>&1 || status=$?
    [ "$status" -eq 0 ] || { cat output; return 1; }
    font=/usr/local/share/consolefonts/$name
    [ -z "$own" ] || font=$name
    # now, on this console
    grep -q "^setfont .*'$font'" now || { cat now; return 1; }
    # at boot: every font the cached script loads is ours, and it loads it
    grep setfont cached.sh >cached-loads
    [ -s cached-loads ] && ! grep -v "setfont '$font' *$" cached-loads || { cat cached.sh; return 1; }
    grep -q "^setfont $font$" udev.loads && ! grep '^setfont' udev.loads | grep -v "^setfont $font$" ||
        { cat udev.loads; return 1; }
    # the service loads nothing else, here nothing at all, as the cache is newer
    ! grep '^setfont' service.loads | grep -v "^setfont $font$" || { cat service.loads; return 1; }
    [ -z "$own" ] || return 0
    grep -q "^setfont $font$" unmounted.loads && ! grep '^setfont' unmounted.loads | grep -v "^setfont $font$" ||
        { cat unmounted.loads; return 1; }
    grep -q "^setfont .*'/usr/share/consolefonts/Lat15-Terminus16.psf.gz'" same-name || { cat same-name; return 1; }
    "$CELLFIT_PSF" -q "$@" expected.psf.gz "$height" </dev/null
    cmp expected.psf.gz installed.psf.gz
}

@test "the README's boot recipe works as written on a stock Debian 12 or 13, and every load at boot is of the font" {
    boot_recipe "Using a new font at boot" Lat15-Cut14.psf.gz 14 Lat15-Terminus16
}

@test "the README's recipe for a doubled font at boot works as written, and every load at boot is of it" {
    boot_recipe "On high-resolution screens" Lat15-Double64x32.psf.gz 64 --scale 2 Lat15-Terminus32x16
}

@test "the README's recipe for Debian's own 16x32 font works as written, and every load at boot is of it" {
    boot_recipe "On high-resolution screens" /usr/share/consolefonts/Lat15-Terminus32x16.psf.gz
}

@test "early boot: after the README's boot recipe, KEYMAP=y puts the keyboard's map into the initramfs, and no font" {
    require "update-initramfs (initramfs-tools)" command -v update-initramfs
    require "unmkinitramfs (initramfs-tools)" command -v unmkinitramfs
    require "an overlay file system" grep -qw overlay /proc/filesystems
    recipe_in_scratch "Using a new font at boot" Lat15-Cut14.psf.gz || return 1
    # Then an initramfs made as update-initramfs makes it at an upgrade, with initramfs.conf as
    # installed (KEYMAP=n), and again after KEYMAP=y and update-initramfs -u: a scratch /boot
    # with a kernel of no modules, its modules' directory in an overlay of the system's
    # libraries, and a scratch /etc/initramfs-tools, /var/tmp and /etc/initramfs (its
    # post-update hooks, a boot loader's, are not run).
    cat >>scratch.sh <<'SH'
setupcon -f --print-commands-only >now
PATH=$system_path
cp /usr/local/share/consolefonts/Lat15-Cut14.psf.gz installed.psf.gz
version=6.1.0-0-scratch
lib=$(readlink -f /lib)
mkdir overlay
mount -t tmpfs scratch overlay
mkdir overlay/upper overlay/work
mount -t overlay scratch -o "lowerdir=$lib,upperdir=$PWD/overlay/upper,workdir=$PWD/overlay/work" "$lib"
mkdir -p "/lib/modules/$version"
cp -a /etc/initramfs-tools initramfs-tools
mount -t tmpfs scratch /etc/initramfs-tools
cp -a initramfs-tools/. /etc/initramfs-tools/
sed -i 's/^KEYMAP=.*/KEYMAP=n/' /etc/initramfs-tools/initramfs.conf
mount -t tmpfs scratch /boot
mount -t tmpfs scratch /var/tmp
[ ! -d /etc/initramfs ] || mount -t tmpfs scratch /etc/initramfs
: >"/boot/vmlinuz-$version"
printf 'CONFIG_RD_GZIP=y\nCONFIG_RD_ZSTD=y\n' >"/boot/config-$version"
update-initramfs -c -k "$version"
unmkinitramfs "/boot/initrd.img-$version" without
sed -i 's/^KEYMAP=.*/KEYMAP=y/' /etc/initramfs-tools/initramfs.conf
update-initramfs -u
unmkinitramfs "/boot/initrd.img-$version" with
SH
    status=0
    unshare -m sh scratch.sh </dev/null >output 2>&1 || status=$?
    [ "$status" -eq 0 ] || { cat output; return 1; }
    # the recipe's font is the one setupcon's settings load
    grep -q "^setfont .*'/usr/local/share/consolefonts/Lat15-Cut14.psf.gz'" now || { cat now; return 1; }
    zcat installed.psf.gz >installed.psf
    local made root
    for made in without with; do
        root=$made
        [ ! -d "$made/main" ] || root=$made/main
        # the early scripts run setupcon where the initramfs has it
        grep -qx '/scripts/init-top/keymap "$@"' "$root/scripts/init-top/ORDER" || return 1
        grep -q '^[[:space:]]*/bin/setupcon$' "$root/scripts/init-top/keymap" || return 1
        # no font: neither the font the recipe installed, packed or not, nor a load of one
        find "$made" -type f -size "$(stat -c %s installed.psf)c" -exec cmp -s installed.psf {} \; -print -o \
            -type f -size "$(stat -c %s installed.psf.gz)c" -exec cmp -s installed.psf.gz {} \; -print >held
        [ ! -s held ] || { cat held; return 1; }
        [ -z "$(find "$made" -name '*.psf*')" ] || return 1
        ! grep -rs setfont "$root/bin/setupcon" "$root/scripts" || return 1
    done
    # KEYMAP=n: no setupcon at all; KEYMAP=y: one that loads the keyboard's map it holds
    [ ! -e without/bin/setupcon ] && [ ! -e without/main/bin/setupcon ] || return 1
    root=with
    [ ! -d with/main ] || root=with/main
    grep "^loadkeys '/etc/console-setup/[^']*'" "$root/bin/setupcon" >keymap || { cat "$root/bin/setupcon"; return 1; }
    map=$(sed "s/^loadkeys '\([^']*\)'.*/\1/" keymap)
    [ -s "$root$map" ]
}

@test "the README's recipe for an X font at boot works as written, and every load at boot is of it" {
    require "misc-fixed for X (xfonts-base)" test -f /usr/share/fonts/X11/misc/10x20.pcf.gz
    boot_recipe "X11's bitmap fonts on the console" Lat15-Fixed20x10.psf.gz 20 --like Lat15-Fixed16 \
        /usr/share/fonts/X11/misc/10x20.pcf.gz
}

# complete WORD...: what bash completes the last WORD to, one a line, sorted, with the
# installed completion of the command the first WORD names.
complete_words() {
    bash --norc --noprofile -c '
        [ -z "${WORDBREAKS:-}" ] || COMP_WORDBREAKS=$WORDBREAKS
        source "$1"; shift
        COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        function=$(complete -p "$1" | sed "s/.*-F \([^ ]*\) .*/\1/")
        "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"' bash "$WORK/prefix/share/bash-completion/completions/$1" "$@" |
        sort
}

# complete_line LINE: what the installed completion offers, one a line, with the cursor at
# the end of LINE (the command's name first), and the words split as bash splits them: at
# blanks, and around each run of the other characters of COMP_WORDBREAKS, which is a word of
# its own ("--align=c" is "--align" "=" "c"; "--color=" ends with the word "=").
complete_line() {
    bash --norc --noprofile -c '
        command=${2%% *}
        source "$1/$command"
        COMP_LINE=$2
        COMP_POINT=${#2}
        breaks=${COMP_WORDBREAKS//[$'"' \t\n'"']/}
        split=
        line=$2
        while [ -n "$line" ]; do
            character=${line:0:1}
            line=${line:1}
            if [[ $breaks == *"$character"* ]]; then
                [[ $split == *[!$breaks]* && ${split: -1} != " " && $breaks != *"${split: -1}"* ]] && split+=" "
                split+=$character
                [[ -n $line && $breaks != *"${line:0:1}"* ]] && split+=" "
            else
                split+=$character
            fi
        done
        read -r -a COMP_WORDS <<<"$split"
        [[ $2 == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        function=$(complete -p "$command" | sed "s/.*-F \([^ ]*\) .*/\1/")
        "$function" "$command" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"' bash "$WORK/prefix/share/bash-completion/completions" "$1" |
        sort
}

@test "completion where bash splits at =: the option's values, and the companion's heights" {
    cmake --install "$BUILD_DIR" --prefix "$WORK/prefix" >/dev/null
    # line|what bash is offered to put in place of the text after the last blank or "="
    while IFS='|' read -r line offered; do
        [ "$(complete_line "$line" | tr '\n' ' ')" = "$offered" ] ||
            { echo "$line: $(complete_line "$line" | tr '\n' ' ')"; return 1; }
    done <<'CASES'
cellfit-psf --align=c|center 
cellfit-psf --align=|bottom center least-loss top 
cellfit-sheet --align=l|least-loss 
cellfit-sheet --color=|always auto never 
cellfit-sheet --color=n|never 
cellfit-sheet -t --color=a|always auto 
cellfit-psf in out 1|10 100 101 102 103 104 105 106 107 108 109 11 110 111 112 113 114 115 116 117 118 119 12 120 121 122 123 124 125 126 127 128 13 14 15 16 17 18 19 
cellfit-psf -a center in out 3|30 31 32 33 34 35 36 37 38 39 
cellfit-psf --align=top -f in out 2|20 21 22 23 24 25 26 27 28 29 
cellfit-psf -- -in out 3|30 31 32 33 34 35 36 37 38 39 
cellfit-psf - - 9|9 90 91 92 93 94 95 96 97 98 99 
cellfit in out 3|30 31 32 
CASES
    # the words as bash gives them to a completion function: at the "=" and after it
    [ "$(bash --norc --noprofile -c 'printf %s "$COMP_WORDBREAKS"' | tr -d ' \t\n')" = "\"'@><=;|&(:" ]
    # an operand that is no height is still a file or a font
    : >Lat15-here.psf
    [ "$(complete_line "cellfit-psf Lat15-he")" = Lat15-here.psf ] || return 1
    [ "$(complete_line "cellfit-psf --align=top Lat15-he")" = Lat15-here.psf ] || return 1
    [ "$(complete_line "cellfit-psf -a top in Lat15-he")" = Lat15-here.psf ]
}

@test "bash completes the options, the alignments and the installed fonts' names" {
    cmake --install "$BUILD_DIR" --prefix "$WORK/prefix" >/dev/null
    [ "$(complete_words cellfit-psf -a '' | tr '\n' ' ')" = "bottom center least-loss top " ]
    [ "$(complete_words cellfit-sheet --al | tr '\n' ' ')" = "--align " ]
    # one word where "=" is no word break
    [ "$(WORDBREAKS=$' \t\n' complete_words cellfit-sheet --color=n | tr '\n' ' ')" = "--color=never " ]
    [ "$(complete_words cellfit-psf --no | tr '\n' ' ')" = "--no-extend " ]
    [ "$(complete_words cellfit-psf --sc | tr '\n' ' ')" = "--scale --screen " ]
    [ "$(complete_words cellfit-psf --scale '' | wc -l)" -eq 8 ]
    # --redraw's weights, past =, and its cells, past --weight and its value
    [ "$(complete_words cellfit-psf --weight '' | tr '\n' ' ')" = "drawn scaled thin " ] || return 1
    [ "$(WORDBREAKS=$' \t\n' complete_words cellfit-psf --weight=t | tr '\n' ' ')" = "--weight=thin " ] || return 1
    [ "$(complete_words cellfit-psf --redraw --weight thin in out 24 | tr '\n' ' ')" = "24 24x48 " ] || return 1
    [ "$(complete_words cellfit-psf --re | tr '\n' ' ')" = "--redraw " ] || return 1
    complete_words cellfit-sheet --redraw 24 | grep -qx 24x48 || return 1
    # --like, and the heights past it and its font
    [ "$(complete_words cellfit-psf --li | tr '\n' ' ')" = "--like " ] || return 1
    [ "$(complete_words cellfit-sheet --li | tr '\n' ' ')" = "--like " ] || return 1
    [ "$(complete_words cellfit-psf --like Lat15-Fixed16 in out 12 | wc -l)" -eq 10 ] || return 1
    complete_words cellfit-psf -i --screen 38 | grep -qx 3840x2160 || return 1
    [ "$(complete_words cellfit-sheet --scale 2 | tr '\n' ' ')" = "2 " ]
    # cellfit-psf's heights go to 128, past a --scale and its value
    [ "$(complete_words cellfit-psf --scale 2 in out 12 | wc -l)" -eq 10 ] || return 1 # 12, 120 to 128
    complete_words cellfit-psf -1 | grep -qx -- -14 || return 1
    [ "$(complete_words cellfit in out 1 | wc -l)" -eq 10 ] # 10 to 19
    # files here, then the fonts setfont would find by name
    : >Lat15-here.psf
    complete_words cellfit-psf Lat15-he | grep -qx Lat15-here.psf || return 1
    require "console fonts (console-setup-linux)" test -f /usr/share/consolefonts/Lat15-Terminus16.psf.gz
    complete_words cellfit-psf -q Lat15-Terminus1 >names
    grep -qx Lat15-Terminus16 names && grep -qx Lat15-Terminus14 names || { cat names; return 1; }
    "$CELLFIT_PSF" -i "$(complete_words cellfit-psf Lat15-TerminusBold2 | head -n 1)" 2>/dev/null
    require "codepage fonts (console-data)" test -f /usr/share/consolefonts/161.cp
    complete_words cellfit-sheet -t 16 | grep -qx 161
}

@test "each command's .note.dlopen names the libraries it opens, in JSON packagers can read" {
    require "objcopy (binutils)" command -v objcopy || return 1
    for command in "$CELLFIT" "$CELLFIT_PSF" "$CELLFIT_SHEET"; do
        objcopy -O binary --only-section=.note.dlopen "$command" note || return 1
        # the header in the binary's byte order, "FDO", the type, the JSON and its NULs
        python3 - note "$(basename "$command")" <<'PYTHON' || return 1
import json, struct, sys
note = open(sys.argv[1], "rb").read()
for order in "<>":
    name_size, size, kind = struct.unpack(order + "III", note[:12])
    if name_size == 4:
        break
assert (name_size, kind, note[12:16]) == (4, 0x407C0C0A, b"FDO\0"), note[:16]
assert len(note) == 16 + size and size % 4 == 0, (len(note), size)
text, _, padding = note[16:].partition(b"\0")
assert padding.strip(b"\0") == b"" and len(text) + 1 + len(padding) == size
sonames = [soname for entry in json.loads(text) for soname in entry["soname"]]
for entry in json.loads(text):
    assert set(entry) == {"feature", "description", "priority", "soname"}, entry
    assert entry["priority"] == "recommended", entry
expected = {"cellfit": ["libz.so.1"]}.get(sys.argv[2], ["libbz2.so.1.0", "liblzma.so.5", "libzstd.so.1"])
assert sonames == expected, (sys.argv[2], sonames)
PYTHON
    done
}
