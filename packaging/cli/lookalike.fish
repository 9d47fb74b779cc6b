# fish completion for lookalike

set -l commands check fix text to-latin to-cyrillic count

complete -c lookalike -f -n "not __fish_seen_subcommand_from $commands" -a check -d 'report the words that mix alphabets'
complete -c lookalike -f -n "not __fish_seen_subcommand_from $commands" -a fix -d 'write each such word in its own alphabet'
complete -c lookalike -f -n "not __fish_seen_subcommand_from $commands" -a text -d 'write the text of a file or document as UTF-8'
complete -c lookalike -f -n "not __fish_seen_subcommand_from $commands" -a to-latin -d 'exchange look-alike Cyrillic letters for Latin ones'
complete -c lookalike -f -n "not __fish_seen_subcommand_from $commands" -a to-cyrillic -d 'exchange look-alike Latin letters for Cyrillic ones'
complete -c lookalike -f -n "not __fish_seen_subcommand_from $commands" -a count -d 'count the Latin letters'
complete -c lookalike -n "not __fish_seen_subcommand_from $commands" -l version -d 'show the version'

complete -c lookalike -n "__fish_seen_subcommand_from $commands" -l encoding -x -a 'utf-8 utf-16 cp1251 windows-1251 koi8-r cp866 ibm866 auto' -d 'encoding of text files'
complete -c lookalike -n "__fish_seen_subcommand_from $commands" -l format -x -a 'text json sarif github' -d 'output format'
complete -c lookalike -n "__fish_seen_subcommand_from $commands" -l quiet -d 'print the findings only'
complete -c lookalike -n "__fish_seen_subcommand_from $commands" -l allow -x -d 'a word never reported nor changed'
complete -c lookalike -n "__fish_seen_subcommand_from $commands" -l hidden -d 'walk hidden files and folders too'
complete -c lookalike -n "__fish_seen_subcommand_from $commands" -l no-ignore -d 'walk what ignore files and exclude leave out too'
complete -c lookalike -n "__fish_seen_subcommand_from fix to-latin to-cyrillic" -l in-place -d 'write the result back into each file'
complete -c lookalike -l help -d 'show help'
