#!/usr/bin/env bash
# Packaging check: makes the Debian package (scripts/package.sh, which runs lintian), unpacks
# it into a scratch folder and checks what a user gets: the files in their places, the
# installed program converting the bundled example both ways, its window mapped under Xvfb,
# the desktop entry and the AppStream metainfo validating, the man page rendering.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

scripts/package.sh
scripts/install-deps.sh desktop-file-utils appstream man-db xvfb xauth x11-utils
# The installed program is checked as a user without settings of their own gets it.
while IFS= read -r name; do unset "$name"; done < <(compgen -e | grep '^DUVODUVO_' || true)

deb=$(ls build-package/duvoduvo_*.deb)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/duvoduvo
app_id=org.quillmate.duvoduvo
failed=()

# fail WHAT [DETAILS]
fail() {
  echo "FAILED: $*" >&2
  failed+=("$1")
}

echo "== files in the package"
files=(usr/bin/duvoduvo usr/share/doc/duvoduvo/copyright usr/share/doc/duvoduvo/changelog.gz
  usr/share/man/man1/duvoduvo.1.gz)
# The window, and with it the manual and the desktop files, come with a build that has one.
has_window=false
if dpkg-deb -f "$deb" Depends | grep -q libqt6widgets; then
  has_window=true
  files+=(usr/share/doc/duvoduvo/DUVODuvo.pdf "usr/share/applications/$app_id.desktop"
    "usr/share/metainfo/$app_id.metainfo.xml" "usr/share/icons/hicolor/48x48/apps/$app_id.png"
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg")
fi
for file in "${files[@]}"; do
  [[ -f "$root/$file" ]] || fail "missing /$file"
done

echo "== database to text, as the definition says"
work=$scratch/work
cp -r examples "$work"
rm -f "$work/notes.txt"
(cd "$work" && "$program" -i notes.xdf) || fail "import of notes.xdf"
for record in 1 2 3; do
  [[ -s "$work/notes-Pict-0000$record.bmp" ]] || fail "import made no picture $record"
done
[[ $(wc -l <"$work/notes.txt") == 4 ]] || fail "import: notes.txt does not hold 4 records"
head -1 "$work/notes.txt" | grep -qF '"Buy paper, pens \qand\q ink","TRUE","3/14/2024"' ||
  fail "import: the first record is not the example's"

echo "== text to database, as the definition says, and back to the same text"
mv "$work/notes.txt" "$work/imported.txt"
cp examples/notes.txt "$work/notes.txt"
rm -f "$work/notes.pdb"
(cd "$work" && "$program" -e notes.xdf) || fail "export of notes.xdf"
mkdir "$work/again"
cp "$work/notes.pdb" "$work/again/"
(cd "$work/again" && "$program" -i notes.pdb) || fail "import of the exported database"
diff <(sed -E 's/"[^"]*\.bmp"/"picture"/' "$work/again/notes.txt") \
  <(sed -E 's/"[^"]*\.bmp"/"picture"/' "$work/imported.txt") ||
  fail "the exported database does not read back as the example"

if $has_window; then
  echo "== the window opens under Xvfb"
  # A running program proves nothing: its main window must be mapped, with its title.
  status=0
  timeout 60 xvfb-run -a scripts/lib/wait-for-window.sh "Quillmate File Conversion Utility" \
    "$program" >"$scratch/window.log" 2>&1 || status=$?
  if ((status != 0)); then
    cat "$scratch/window.log" >&2
    fail "window: no mapped window with the product's title (status $status)"
  fi
fi

if $has_window; then
  echo "== desktop entry and metainfo"
  # Hints are left out: Office and Utility are both main categories on purpose.
  out=$(desktop-file-validate --no-hints "$root/usr/share/applications/$app_id.desktop" 2>&1) ||
    fail "desktop-file-validate"
  [[ -z "$out" ]] || fail "desktop-file-validate" "$out"
  appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli validate"
fi

echo "== man page"
man -l "$root/usr/share/man/man1/duvoduvo.1.gz" 2>&1 | grep -q "duvoduvo - convert Quillmate" ||
  fail "man -l does not render the page"
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
  "$root/usr/share/man/man1/duvoduvo.1.gz" 2>&1 >/dev/null)
[[ -z "$warnings" ]] || fail "man-page-warnings" "$warnings"

cd "$repo"
if ((${#failed[@]} > 0)); then
  echo "Packaging check failed:" >&2
  printf '  %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "Packaging check passed: $deb"
