#!/usr/bin/env bash
# Builds the Debian package from this build tree, unpacks it into a temporary root and runs the programs
# from there against a private server of their own: the installed programs find everything they need
# in the package, nothing in the source or build tree.
set -euo pipefail
build=$1
work=$(mktemp -d)
root=$work/root
server_dir=$work/server
cleanup() {
  [ -n "${tarvo_pid:-}" ] && kill "$tarvo_pid" 2>/dev/null || true
  [ -x "$root/usr/bin/tarvo-admin" ] && "$root/usr/bin/tarvo-admin" server stop --dir "$server_dir" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null)
deb=$(ls "$work"/pkg/tarvo_*.deb)
dpkg-deb -x "$deb" "$root"

depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *mariadb-server-core* ]] || fail "Depends lacks mariadb-server-core: $depends"
[[ $depends != *"mariadb-server,"* && $depends != *"mariadb-server (" ]] || fail "Depends has the full server: $depends"
[[ $(dpkg-deb -f "$deb" Suggests) == *mariadb-server* ]] || fail "mariadb-server is not suggested"
for f in usr/bin/tarvo usr/bin/tarvo-admin usr/share/tarvo/deftabele/konto_PRED.sql \
         usr/share/applications/tarvo.desktop usr/share/icons/hicolor/scalable/apps/tarvo.svg \
         usr/share/man/man1/tarvo-admin.1.gz usr/share/doc/tarvo/copyright; do
  [ -e "$root/$f" ] || fail "missing $f"
done
desktop-file-validate "$root/usr/share/applications/tarvo.desktop"
[[ $("$root/usr/bin/tarvo" --version) == "tarvo "[0-9]* ]] || fail "tarvo --version"
"$root/usr/bin/tarvo" --help | grep -q "port_NNNN" || fail "tarvo --help"
[ -x "$root/usr/share/tarvo/programi/asve.sh" ] || fail "the archive script is not executable"
if command -v lintian >/dev/null; then lintian --fail-on error "$deb"; fi

# Nothing may point the programs at the sources' data.
unset TARVO_DATA_DIR
export KELMA_HOME=$work/kelma XDG_DATA_HOME=$work/xdg QT_QPA_PLATFORM=offscreen
started=$("$root/usr/bin/tarvo-admin" server start --dir "$server_dir" --port 0)
port=$(sed -n 's/^server: 127\.0\.0\.1:\([0-9]*\),.*/\1/p' <<<"$started")
[ -n "$port" ] || fail "no port in: $started"
sql() { mariadb -h127.0.0.1 -P"$port" -uroot -N -e "$1" 2>/dev/null; }

# The program prepares the catalogue from the packaged default rows and waits in its selection window.
"$root/usr/bin/tarvo" "port_$port" &
tarvo_pid=$!
for _ in $(seq 60); do
  [ "$(sql 'select count(*) from ex.vbaze' || true)" = 4 ] && break
  kill -0 "$tarvo_pid" 2>/dev/null || fail "tarvo ended before its selection window"
  sleep 0.5
done
[ "$(sql 'select count(*) from ex.vbaze')" = 4 ] || fail "the catalogue's default rows were not loaded"
kill -0 "$tarvo_pid" 2>/dev/null || fail "tarvo ended"
kill "$tarvo_pid"; wait "$tarvo_pid" 2>/dev/null || true; tarvo_pid=

out=$("$root/usr/bin/tarvo-admin" demo --port "$port")
[[ $out == *"demo firma 1"* ]] || fail "demo: $out"
echo "$out"
echo "installed programs work from $root"
