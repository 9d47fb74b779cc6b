# bash completion for lookalike

_lookalike() {
  local cur prev words cword
  _init_completion -s || return

  local commands="check fix text to-latin to-cyrillic count"
  local encodings="utf-8 utf-16 cp1251 windows-1251 koi8-r cp866 ibm866 auto"
  local formats="text json sarif github"

  case "$prev" in
    --encoding) mapfile -t COMPREPLY < <(compgen -W "$encodings" -- "$cur"); return ;;
    --format) mapfile -t COMPREPLY < <(compgen -W "$formats" -- "$cur"); return ;;
    --allow) return ;;
  esac
  case "$cur" in
    --encoding=*)
      mapfile -t COMPREPLY < <(compgen -W "$encodings" -- "${cur#*=}")
      return ;;
    --format=*)
      mapfile -t COMPREPLY < <(compgen -W "$formats" -- "${cur#*=}")
      return ;;
  esac

  local command="" word
  for word in "${words[@]:1:cword-1}"; do
    case "$word" in
      check | fix | text | to-latin | to-cyrillic | count) command=$word; break ;;
    esac
  done

  if [[ $cur == -* ]]; then
    local options="--help"
    if [[ -z $command ]]; then
      options="--help --version"
    else
      options="--encoding= --format= --quiet --allow= --hidden --no-ignore --help"
      case "$command" in
        fix | to-latin | to-cyrillic) options="$options --in-place" ;;
      esac
    fi
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    [[ ${COMPREPLY[0]-} == *= ]] && compopt -o nospace
  elif [[ -z $command ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
  else
    _filedir
  fi
}
complete -F _lookalike lookalike
