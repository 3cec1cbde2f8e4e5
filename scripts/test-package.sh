#!/usr/bin/env bash
# Builds the Debian packages (release preset) and checks them the way a user
# gets them: unpacked into a fresh root, every program started from there,
# every library and QML import resolved, and the desktop entry, AppStream
# metadata and packages passed through their validators. Run by
# scripts/test.sh inside its private network namespace.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "package test: $*" >&2; exit 1; }
step() { echo "== package test: $*"; }

started=$SECONDS
step "building the release preset"
cmake --preset release >/dev/null
cmake --build --preset release
rm -rf build/release/packages
cpack --preset release >/dev/null
echo "release build and packages: $((SECONDS - started)) s"

shopt -s nullglob
launcher_deb=(build/release/packages/corvane-launcher_*.deb)
sim_deb=(build/release/packages/corvane-device-sim_*.deb)
[ ${#launcher_deb[@]} -eq 1 ] && [ ${#sim_deb[@]} -eq 1 ] || fail "expected one package of each in build/release/packages"
ls -l "${launcher_deb[0]}" "${sim_deb[0]}"

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg -x "${launcher_deb[0]}" "$root"
dpkg -x "${sim_deb[0]}" "$root"
launcher="$root/usr/bin/corvane-launcher"
sim="$root/usr/bin/corvane-device-sim"

step "--version and --help"
version="$(dpkg-deb -f "${launcher_deb[0]}" Version)"  # "1.0.0+7"
expected="Corvane Launcher ${version%%+*} (build ${version#*+})"
[ "$("$launcher" --version)" = "$expected" ] || fail "--version printed '$("$launcher" --version)', not '$expected'"
"$launcher" --help | grep -q -- "--version" || fail "--help does not list --version"
if "$launcher" --frobnicate 2>/dev/null; then fail "an unknown option was accepted"; fi
"$sim" --help 2>&1 | grep -q -- "--host" || fail "corvane-device-sim --help does not list --host"

step "a bad configuration stops the start with one line"
home="$(mktemp -d -p "$root")"
mkdir -p "$home/corvane-launcher"
printf 'isLocal: 3\n' > "$home/corvane-launcher/config.yaml"
set +e
XDG_CONFIG_HOME="$home" QT_QPA_PLATFORM=offscreen "$launcher" 2>"$home/err" >/dev/null
code=$?
set -e
[ "$code" -ne 0 ] || fail "a bad configuration exited 0"
grep -v '^QStandardPaths:' "$home/err" > "$home/lines" || true
[ "$(wc -l < "$home/lines")" -eq 1 ] || fail "a bad configuration printed: $(cat "$home/err")"
grep -q "$home/corvane-launcher/config.yaml.*'isLocal'" "$home/lines" || fail "the error does not name the file and key: $(cat "$home/lines")"

step "every shared library resolves"
while IFS= read -r -d '' file; do
  if file -b "$file" | grep -q '^ELF'; then
    ! ldd "$file" | grep -q 'not found' || fail "$(ldd "$file" | grep 'not found') (${file#"$root"})"
  fi
done < <(find "$root" -type f -print0)

step "every QML import resolves to a package the launcher depends on"
qml_dir="$(qtpaths6 --query QT_INSTALL_QML)"
depends="$(dpkg-deb -f "${launcher_deb[0]}" Depends)"
modules="$(/usr/lib/qt6/libexec/qmlimportscanner -rootPath src/screens -importPath "$qml_dir" |
  python3 -c 'import json,sys; print("\n".join(m["path"] for m in json.load(sys.stdin) if m.get("path")))')"
[ -n "$modules" ] || fail "qmlimportscanner found no imports"
for module in $modules; do
  owner="$(dpkg -S "$module/qmldir" | cut -d: -f1)"
  [[ ", $depends," == *", $owner "* || ", $depends," == *", $owner,"* ]] ||
    fail "QML module ${module#"$qml_dir"/} comes from $owner, which corvane-launcher does not depend on"
done
# And the real thing: the installed launcher loads its window offscreen from the
# user's configuration (named on its first line) and, in local mode, quits idle.
printf 'isLocal: true\n' > "$home/corvane-launcher/config.yaml"
set +e
XDG_CONFIG_HOME="$home" QT_QPA_PLATFORM=offscreen timeout 60 "$launcher" 2>"$home/err" >/dev/null
code=$?
set -e
[ "$code" -eq 0 ] || fail "the installed launcher exited $code: $(cat "$home/err")"
grep -q "configuration $home/corvane-launcher/config.yaml" "$home/err" || fail "the start line does not name the user's configuration"
! grep -E 'is not installed|module .* not found|failed to load|qrc:.*(Error|error)' "$home/err" || fail "QML import errors"

step "desktop entry and AppStream metadata"
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
for size in 16 32 48 64 128; do
  [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/corvane-launcher.png" ] || fail "no ${size}x${size} icon"
done

step "lintian"
lintian --fail-on error --tag-display-limit 0 "${launcher_deb[0]}" "${sim_deb[0]}"

echo "package test passed in $((SECONDS - started)) s"
