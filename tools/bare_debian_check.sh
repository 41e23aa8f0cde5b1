#!/usr/bin/env bash
# Installs the Debian package into a bare Debian 12 and drives Level0 there: a minimal bookworm
# root made by debootstrap, `apt-get install ./velmaro_*.deb` inside a chroot (so apt has to pull
# in every runtime library the package names), then the installed game started from /.
#   tools/bare_debian_check.sh [PACKAGE.deb] [MIRROR]
# Needs root, debootstrap and the mirror (deb.debian.org unless MIRROR is given). The root is
# made afresh in a scratch directory each time and removed afterwards.
set -euo pipefail

deb=${1:-$(ls build/release/velmaro_*_amd64.deb 2>/dev/null | tail -n 1)}
mirror=${2:-http://deb.debian.org/debian}
[ -f "$deb" ] || { echo "bare_debian_check: no package (run ./dev package first)" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "bare_debian_check: needs root (debootstrap, chroot)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "bare_debian_check: needs debootstrap" >&2; exit 2; }

root=$(mktemp -d /var/tmp/velmaro-bookworm.XXXXXX)
mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" || true; done
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

echo "bare_debian_check: debootstrap --variant=minbase bookworm into $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
  { tail -n 20 "$root.log" >&2; rm -f "$root.log"; exit 1; }
rm -f "$root.log"
# mktemp's 0700 would be the chroot's / and keep apt's own _apt user out of its downloads.
chmod 755 "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
for fs in proc sys dev dev/pts; do
  mount --bind "/$fs" "$root/$fs"
  mounted+=("$root/$fs")
done

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin:/usr/games HOME=/root "$@"; }

count_packages() { in_root dpkg-query -W -f='${db:Status-Abbrev}\n' | grep -c '^ii'; }
before=$(count_packages)
echo "bare_debian_check: the root holds $before packages; velmaro's libraries before the install:"
for lib in libSDL2-2.0.so.0 libSDL2_ttf-2.0.so.0; do
  in_root sh -c "ls /usr/lib/x86_64-linux-gnu/$lib 2>/dev/null || echo '  $lib: absent'"
done

cp "$deb" "$root/tmp/"
name=$(basename "$deb")
echo "bare_debian_check: apt-get install ./$name"
in_root apt-get update -qq
apt_log=$(mktemp)
if ! in_root sh -c "cd /tmp && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ./$name" \
  >"$apt_log" 2>&1; then
  tail -n 20 "$apt_log" >&2
  rm -f "$apt_log"
  exit 1
fi
grep -E '^Setting up (velmaro|libsdl2|fonts-dejavu)' "$apt_log" | sed 's/^/  /' || true
rm -f "$apt_log"
in_root dpkg-query -W -f='  installed ${Package} ${Version}\n' velmaro
echo "  apt installed $(($(count_packages) - before)) packages in all"

echo "bare_debian_check: from /, velmaro --headless --scene Level0 --autopilot --frames 600"
set +e
in_root sh -c 'cd / && velmaro --headless --scene Level0 --autopilot --frames 600' 2>&1 |
  tail -n 3
status=${PIPESTATUS[0]}
set -e
echo "bare_debian_check: exit status $status"
[ "$status" -eq 0 ]
