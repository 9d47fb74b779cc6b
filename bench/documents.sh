#!/bin/bash
# check on a .docx that holds about 10 MB of Russian prose (Debian's fortunes-ru, repeated, with
# a Latin letter slipped into a word every fourth line; each paragraph in two runs, as a word
# processor leaves them), against what reading it takes without the document: `unzip -p` of its
# parts plus check of the same text as a .txt, in one run; the best of three for each. check of
# the .docx inflates its main part, reads all of it with expat and then checks the text.
# Prints the seconds and the ratio (the goal is at most 3).
# Usage: documents.sh PROGRAM [MEGABYTES]
set -eu

program=$(realpath "$1")
megabytes=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
text=$work/text.txt

# shellcheck source=bench/prose.sh
. "$(dirname "$0")/prose.sh"
russian_prose "$text" "$megabytes"

# The package: content types, its relationships, and the main part, one paragraph a line.
package=$work/package
mkdir -p "$package/_rels" "$package/word"
cat >"$package/[Content_Types].xml" <<'XML'
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>
XML
cat >"$package/_rels/.rels" <<'XML'
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>
XML
{
  printf '%s' '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
  printf '%s' '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>'
  sed -e 's/&/\&amp;/g; s/</\&lt;/g; s/>/\&gt;/g' \
    -e 's|^\([^ ]* \)\(.*\)$|<w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space="preserve">\1</w:t></w:r><w:r><w:t xml:space="preserve">\2</w:t></w:r></w:p>|' \
    -e '/^<w:p>/! s|^\(.*\)$|<w:p><w:r><w:t xml:space="preserve">\1</w:t></w:r></w:p>|' "$text"
  printf '%s' '</w:body></w:document>'
} >"$package/word/document.xml"
docx=$work/prose.docx
(cd "$package" && zip -q -X -r "$docx" '[Content_Types].xml' _rels word)

export LC_ALL=C.UTF-8
check_docx=$(seconds "$program" check "$docx")
unzip_parts=$(seconds unzip -p "$docx")
check_txt=$(seconds "$program" check "$text")
baseline=$(echo "$unzip_parts + $check_txt" | bc -l)

echo "docx_text_mb ${megabytes}"
echo "docx_mb $(stat -c %s "$docx" | awk '{ printf "%.1f", $1 / 1048576 }')"
echo "docx_mixed_words_found $("$program" check "$docx" | wc -l)"
echo "txt_mixed_words_found $("$program" check "$text" | wc -l)"
echo "s_check_docx_${megabytes}mb $check_docx"
echo "s_unzip_p_docx_${megabytes}mb $unzip_parts"
echo "s_check_txt_${megabytes}mb $check_txt"
ratio=$(echo "$check_docx / $baseline" | bc -l | awk '{ printf "%.3f", $1 }')
echo "check_docx_vs_unzip_and_check_txt_${megabytes}mb $ratio (goal: at most 3)"
