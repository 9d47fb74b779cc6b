#!/bin/sh
# Makes the test documents from source.fodt (by LibreOffice) and source.md (by pandoc), as users
# have them: run it again after changing a source, and commit what it makes. Each source plants
# words with a Latin letter among Cyrillic ones in every kind of place a document has text.
set -eu
cd "$(dirname "$0")"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT

# LibreOffice, headless, in a profile of its own.
for format in docx odt epub rtf html pdf; do
  soffice -env:UserInstallation=file://"$profile" --headless --convert-to "$format" \
    --outdir "$profile/out" source.fodt >/dev/null 2>&1
  cp "$profile/out/source.$format" "libreoffice.$format"
done
soffice -env:UserInstallation=file://"$profile" --headless --convert-to fodt \
  --outdir "$profile/out" libreoffice.odt >/dev/null 2>&1
cp "$profile/out/libreoffice.fodt" libreoffice.fodt

# pandoc, with a one-pixel picture for the alt text.
printf '%s' iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC |
  base64 -d >"$profile/pixel.png"
for format in docx odt epub fb2 html rtf; do
  (cd "$profile" && pandoc --standalone "$OLDPWD/source.md" -o "pandoc.$format")
  cp "$profile/pandoc.$format" "pandoc.$format"
done

# The same book in Windows-1251, as old e-book libraries keep it.
sed 's/encoding="UTF-8"/encoding="windows-1251"/' pandoc.fb2 | iconv -f UTF-8 -t WINDOWS-1251 \
  >pandoc-cp1251.fb2

# LibreOffice's page as a Russian site of the 2000s serves it: in Windows-1251, or in KOI8-R
# (which has no dash: a hyphen stands for it), said so in its <meta>.
for target in windows-1251 koi8-r//TRANSLIT; do
  charset=${target%//*}
  sed "s/charset=utf-8/charset=$charset/" libreoffice.html >"$profile/page.html"
  iconv -f UTF-8 -t "$target" "$profile/page.html" >"libreoffice-$charset.html"
done

# A run boundary inside a word, as Word leaves them: «кoмпания» split after its first letter.
python3 - <<'PY'
import zipfile
source = zipfile.ZipFile("libreoffice.docx")
with zipfile.ZipFile("split-run.docx", "w", zipfile.ZIP_DEFLATED) as target:
    for entry in source.infolist():
        data = source.read(entry)
        if entry.filename == "word/document.xml":
            text = data.decode()
            assert "кoмпания" in text
            text = text.replace("кoмпания", "к</w:t></w:r><w:r><w:t>oмпания", 1)
            data = text.encode()
        target.writestr(entry, data)
PY
