# bash completion for cellfit, cellfit-psf and cellfit-sheet: their options, the
# alignments and colour choices they take (after a blank or an "="), a height for the
# height operand, and for a font, the files here and the names of the fonts in
# /usr/share/consolefonts, as setfont finds them.

# The endings of the packings the companions read, in their order (a unit test holds them to
# the companions' own table).
_cellfit_packed_endings=".gz .bz2 .xz .zst"

# The names the fonts in the console-font directory are found by: each file's name without
# its endings (.psfu, .psf, .cp, .fnt, and a packing's).
_cellfit_font_names() {
    local dir=/usr/share/consolefonts file name ending
    [ -d "$dir" ] || return 0
    for file in "$dir"/"$1"*; do
        [ -f "$file" ] || continue
        name=${file##*/}
        for ending in $_cellfit_packed_endings; do
            name=${name%"$ending"}
        done
        name=${name%.psfu}
        name=${name%.psf}
        name=${name%.cp}
        name=${name%.fnt}
        printf '%s\n' "$name"
    done
}

# _cellfit_words: the words of the command line, into `words`, and the cursor's, into
# `cword`, with an option and its value one word, --align=center, as the completion library
# (bash-completion) joins them: bash splits the line at each character of COMP_WORDBREAKS,
# "=" among them, so that it gives --align=c as "--align" "=" "c".
_cellfit_words() {
    words=()
    cword=0
    local i word
    for ((i = 0; i < ${#COMP_WORDS[@]}; i++)); do
        word=${COMP_WORDS[i]}
        if [ "$i" -gt 0 ] && { { [ "$word" = = ] && [[ ${words[-1]} == --* ]]; } ||
            { [ "${COMP_WORDS[i - 1]}" = = ] && [[ ${words[-1]} == --*= ]]; }; }; then
            words[-1]+=$word
        else
            words+=("$word")
        fi
        [ "$i" -ne "$COMP_CWORD" ] || cword=$((${#words[@]} - 1))
    done
}

# _cellfit_values OPTION WORD VALUES: COMPREPLY for WORD, OPTION=VALUE typed so far, from
# VALUES; where bash split WORD at its "=", what it replaces is the value alone.
_cellfit_values() {
    local option=$1 current=$2
    mapfile -t COMPREPLY < <(compgen -P "$option=" -W "$3" -- "${current#"$option="}")
    if [[ $COMP_WORDBREAKS == *=* ]]; then
        COMPREPLY=("${COMPREPLY[@]#"$option="}")
    fi
}

# _cellfit_operand: how many operands come before the cursor's word, in `words`: the words
# that are no option and no option's value (after -a, --align, --sample, --scale, --screen,
# --like or --weight), and every word after --.
_cellfit_operand() {
    local i count=0 word options=1
    for ((i = 1; i < cword; i++)); do
        word=${words[i]}
        if [ $options = 1 ] && [ "$word" = -- ]; then
            options=0
        elif [ $options = 1 ] && [[ $word == -a || $word == --align || $word == --sample ||
            $word == --scale || $word == --screen || $word == --like || $word == --weight ]]; then
            ((i++))
        elif [ $options = 0 ] || [[ $word != -?* ]]; then
            ((count++))
        fi
    done
    echo "$count"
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

# _cellfit_heights WORD [MOST]: COMPREPLY for a height, 4 to MOST (32, cellfit's, if not given).
_cellfit_heights() {
    mapfile -t COMPREPLY < <(compgen -W "$(seq 4 "${2:-32}")" -- "$1")
}

_cellfit_alignments="top bottom center least-loss"
_cellfit_weights="drawn thin scaled"
# The cells --redraw is most often asked for: Terminus's own, and twice and three times them.
_cellfit_cells="8x16 10x20 11x22 12x24 14x28 16x32 20x40 24x48 28x56 32x64"

_cellfit() {
    local words cword
    _cellfit_words
    if [ "$(_cellfit_operand)" -eq 2 ]; then
        _cellfit_heights "${words[cword]}"
        return
    fi
    _cellfit_reply "${words[cword]}" "" ""
}

_cellfit_psf() {
    local words cword
    _cellfit_words
    local current=${words[cword]} previous=${words[cword - 1]}
    case $previous in
    -a | --align)
        mapfile -t COMPREPLY < <(compgen -W "$_cellfit_alignments" -- "$current")
        return
        ;;
    --scale)
        mapfile -t COMPREPLY < <(compgen -W "1 2 3 4 5 6 7 8" -- "$current")
        return
        ;;
    --screen)
        mapfile -t COMPREPLY < <(compgen -W "1366x768 1920x1080 2560x1440 2880x1800 3840x2160" -- "$current")
        return
        ;;
    --weight)
        mapfile -t COMPREPLY < <(compgen -W "$_cellfit_weights" -- "$current")
        return
        ;;
    esac
    case $current in
    --align=*)
        _cellfit_values --align "$current" "$_cellfit_alignments"
        return
        ;;
    --weight=*)
        _cellfit_values --weight "$current" "$_cellfit_weights"
        return
        ;;
    -*) ;;
    *)
        if [ "$(_cellfit_operand)" -eq 2 ] && [[ " ${words[*]} " == *" --redraw "* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "$_cellfit_cells $(seq 4 128)" -- "$current")
            return
        fi
        if [ "$(_cellfit_operand)" -eq 2 ]; then
            _cellfit_heights "$current" 128
            return
        fi
        ;;
    esac
    _cellfit_reply "$current" "-a --align -f --force -i --info --like --no-extend -q --quiet
        --redraw --scale --screen --weight -h --help -V --version -8 -14 -16" fonts
}

_cellfit_sheet() {
    local words cword
    _cellfit_words
    local current=${words[cword]} previous=${words[cword - 1]}
    case $previous in
    -a | --align)
        mapfile -t COMPREPLY < <(compgen -W "$_cellfit_alignments" -- "$current")
        return
        ;;
    --sample)
        return
        ;;
    --scale)
        mapfile -t COMPREPLY < <(compgen -W "1 2 3 4 5 6 7 8" -- "$current")
        return
        ;;
    --redraw)
        mapfile -t COMPREPLY < <(compgen -W "$_cellfit_cells" -- "$current")
        return
        ;;
    esac
    case $current in
    --align=*)
        _cellfit_values --align "$current" "$_cellfit_alignments"
        return
        ;;
    --color=*)
        _cellfit_values --color "$current" "always never auto"
        return
        ;;
    esac
    _cellfit_reply "$current" "-a --align -c --compare -t --text --like --sample --scale
        --color --color= -q --quiet -h --help -V --version -8 -14 -16" fonts
}

complete -F _cellfit cellfit
complete -F _cellfit_psf cellfit-psf
complete -F _cellfit_sheet cellfit-sheet
