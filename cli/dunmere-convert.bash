# bash completion for dunmere-convert: options, the two modes, and the
# decimal separators that the option takes.
_dunmere_convert() {
  local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD - 1]} word
  if [[ $previous == --decimal-separator ]]; then
    COMPREPLY=($(compgen -W ". , ' :" -- "$current"))
    return
  fi
  # The mode once, before any text; options until "--".
  local mode_given=false options_ended=false
  for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
    case $word in
      --) options_ended=true ;;
      mm2mil | mil2mm) mode_given=true ;;
    esac
  done
  local candidates=""
  $options_ended || candidates="--decimal-separator --help --version --"
  $mode_given || candidates="$candidates mm2mil mil2mm"
  COMPREPLY=($(compgen -W "$candidates" -- "$current"))
}
complete -F _dunmere_convert dunmere-convert
