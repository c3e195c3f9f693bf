# bash completion for cellfit, cellfit-psf and cellfit-sheet: their options, the
# alignments and colour choices they take, and for a font, the files here and the names of
# the fonts in /usr/share/consolefonts, as setfont finds them.

# The names the fonts in the console-font directory are found by: each file's name without
# its endings (.psfu, .psf, .cp, .fnt, and .gz, .bz2, .xz, .zst).
_cellfit_font_names() {
    local dir=/usr/share/consolefonts file name
    [ -d "$dir" ] || return 0
    for file in "$dir"/"$1"*; do
        [ -f "$file" ] || continue
        name=${file##*/}
        name=${name%.gz}
        name=${name%.bz2}
        name=${name%.xz}
        name=${name%.zst}
        name=${name%.psfu}
        name=${name%.psf}
        name=${name%.cp}
        name=${name%.fnt}
        printf '%s\n' "$name"
    done
}

# _cellfit_reply WORD OPTIONS [fonts]: COMPREPLY for WORD, the word at the cursor: from
# OPTIONS when it begins with "-", else the files it begins, and with "fonts" the names of
# console fonts too.
_cellfit_reply() {
    local current=$1 options=$2 fonts=$3
    if [[ $current == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$current")
        return
    fi
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$current")
    if [ -n "$fonts" ] && [[ $current != */* ]]; then
        mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(_cellfit_font_names "$current" | sort -u)
    fi
}

_cellfit() {
    local current=${COMP_WORDS[COMP_CWORD]}
    if [ "$COMP_CWORD" -eq 3 ]; then
        mapfile -t COMPREPLY < <(compgen -W "$(seq 4 32)" -- "$current")
        return
    fi
    _cellfit_reply "$current" "" ""
}

_cellfit_psf() {
    local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD - 1]}
    case $previous in
    -a | --align)
        mapfile -t COMPREPLY < <(compgen -W "top bottom center least-loss" -- "$current")
        return
        ;;
    esac
    _cellfit_reply "$current" "-a --align -f --force -i --info --no-extend -q --quiet -h --help
        -V --version -8 -14 -16" fonts
}

_cellfit_sheet() {
    local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD - 1]}
    case $previous in
    -a | --align)
        mapfile -t COMPREPLY < <(compgen -W "top bottom center least-loss" -- "$current")
        return
        ;;
    --sample)
        return
        ;;
    esac
    if [[ $current == --color=* ]]; then
        mapfile -t COMPREPLY < <(compgen -P --color= -W "always never auto" -- "${current#--color=}")
        return
    fi
    _cellfit_reply "$current" "-a --align -c --compare -t --text --sample --color --color=
        -q --quiet -h --help -V --version -8 -14 -16" fonts
}

complete -F _cellfit cellfit
complete -F _cellfit_psf cellfit-psf
complete -F _cellfit_sheet cellfit-sheet
