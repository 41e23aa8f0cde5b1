#!/usr/bin/env bash
# Builds the velmaro-scores Debian package from a release build directory: the server, its
# systemd unit and /etc/velmaro-scores.conf (a conffile). It depends on the game of the same
# version, which re-simulates the runs, and on the libraries dpkg-shlibdeps names.
# Usage: build_deb.sh BUILD_DIR   (writes BUILD_DIR/velmaro-scores_<version>_<arch>.deb)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
stage="$build/velmaro-scores-deb"
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" --component scores --prefix /usr --strip >/dev/null
install -D -m 644 "$here/velmaro-scores.conf" "$stage/etc/velmaro-scores.conf"
install -D -m 644 "$here/velmaro-scores.service" "$stage/lib/systemd/system/velmaro-scores.service"
install -D -m 644 "$here/../copyright" "$stage/usr/share/doc/velmaro-scores/copyright"

# dpkg-shlibdeps reads a debian/control; one in a scratch folder does.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/debian"
printf 'Source: velmaro\n\nPackage: velmaro-scores\nArchitecture: any\n' > "$work/debian/control"
libs=$(cd "$work" && dpkg-shlibdeps -O "$stage/usr/bin/velmaro-scores" | sed -n 's/^shlibs:Depends=//p')

mkdir -p "$stage/DEBIAN"
echo /etc/velmaro-scores.conf > "$stage/DEBIAN/conffiles"
size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
cat > "$stage/DEBIAN/control" <<CONTROL
Package: velmaro-scores
Version: $version
Architecture: $arch
Maintainer: Velmaro Drift developers <developers@velmaro-drift.org>
Installed-Size: $size
Depends: $libs, velmaro (= $version)
Section: games
Priority: optional
Description: Velmaro Drift's online leaderboard server
 A server the game's runs are sent to. It drives every run again with the
 game before it counts, ranks each player's best run a level, and hands out
 the best runs as ghosts to race. SQLite on one machine, PostgreSQL for more.
CONTROL
dpkg-deb --root-owner-group --build "$stage" "$build/velmaro-scores_${version}_${arch}.deb" >/dev/null
echo "$build/velmaro-scores_${version}_${arch}.deb"
