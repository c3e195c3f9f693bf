#!/bin/sh
# Runs two builds' companions over every installed console font and compares what each
# wrote: standard output, standard error, the exit status and every file made.
#   tools/same-outputs.sh OLD_BIN_DIR NEW_BIN_DIR [FONT_DIR...]
# Each directory holds a cellfit-psf and a cellfit-sheet. Prints each font whose results
# differ and ends with status 1 where any did; a refactoring that changes nothing prints
# only the count of fonts it ran.
set -eu

if [ $# -lt 2 ]; then
    echo "usage: $0 OLD_BIN_DIR NEW_BIN_DIR [FONT_DIR...]" >&2
    exit 2
fi
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
shift 2
[ $# -gt 0 ] || set -- /usr/share/consolefonts /usr/share/kbd/consolefonts

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One font's runs with one build's commands, in a directory of their own: each run's status,
# standard output and standard error, then the files they made.
cat >"$work/runs.sh" <<'EOF'
#!/bin/sh
bin=$1 font=$2 out=$3
mkdir -p "$out" && cd "$out" || exit 1
run() {
    name=$1
    shift
    COLUMNS=80 "$@" >"$name.out" 2>"$name.err" </dev/null
    echo $? >"$name.status"
}
run info "$bin/cellfit-psf" -i "$font"
run info-scaled "$bin/cellfit-psf" -i --scale 2 --screen 1920x1080 "$font"
run to8 "$bin/cellfit-psf" "$font" to8.psf 8
run again "$bin/cellfit-psf" "$font" to8.psf 8
run wide "$bin/cellfit-psf" "$font" wide.psf 32x16
run high "$bin/cellfit-psf" "$font" high.psf 129
run to14 "$bin/cellfit-psf" -a least-loss "$font" to14.psf.gz 14
run to18 "$bin/cellfit-psf" "$font" to18.psf 18
run to20 "$bin/cellfit-psf" --no-extend -a center "$font" to20.psf 20
run scaled "$bin/cellfit-psf" -q --scale 2x3 "$font" scaled.psf 40
run stdout "$bin/cellfit-psf" "$font" - 12
run sheet "$bin/cellfit-sheet" "$font" sheet.png
run sheet-scaled "$bin/cellfit-sheet" --scale 2 "$font" scaled.png
run text "$bin/cellfit-sheet" -t "$font"
run sample "$bin/cellfit-sheet" -t --sample 'Hello, world ─┼─' "$font"
if [ -f to8.psf ]; then
    run compare "$bin/cellfit-sheet" --compare "$font" to8.psf compare.png
    run text-compare "$bin/cellfit-sheet" -t --color=always --compare "$font" to8.psf
    run text-compare-aligned "$bin/cellfit-sheet" -t -a bottom --compare "$font" to8.psf
fi
if [ -f to18.psf ]; then
    run compare-grown "$bin/cellfit-sheet" -a center --compare "$font" to18.psf grown.png
fi
EOF
chmod +x "$work/runs.sh"

differing=0
for dir; do
    [ -d "$dir" ] || continue
    for font in "$dir"/*; do
        [ -f "$font" ] || continue

        echo "$font"
    done
done >"$work/fonts"

# Four fonts at a time, each with both builds, the same path for both so that the lines
# that name the font are the same.
tr '\n' '\0' <"$work/fonts" | xargs -0 -P 4 -I FONT sh -c '
    work=$1 old=$2 new=$3 font=$4
    key=$(printf "%s" "$font" | md5sum | cut -c1-16)
    "$work/runs.sh" "$old" "$font" "$work/old/$key/run"
    mv "$work/old/$key/run" "$work/old/$key/done"
    "$work/runs.sh" "$new" "$font" "$work/new/$key/run"
    mv "$work/new/$key/run" "$work/new/$key/done"
    diff -r "$work/old/$key" "$work/new/$key" >/dev/null 2>&1 || echo "$font" >>"$work/differ"
    rm -rf "$work/old/$key" "$work/new/$key"
' sh "$work" "$old" "$new" FONT

count=$(wc -l <"$work/fonts")
if [ -s "$work/differ" ]; then
    differing=$(wc -l <"$work/differ")
    sort "$work/differ"
fi
echo "$count fonts, $differing with different outputs"
[ "$differing" -eq 0 ]
