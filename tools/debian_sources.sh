#!/usr/bin/env bash
# Unpacks Debian's source packages into a folder of their own, once: the libraries a build
# compiles from source rather than linking Debian's binaries.
#   tools/debian_sources.sh DIR PACKAGE...
# Each package lands in DIR/PACKAGE (the unpacked tree) beside DIR/PACKAGE.dsc (its Debian
# description, naming the version and the tarballs' checksums). Needs dpkg-dev; as root it adds
# a deb-src entry matching the system's deb entries when there is none.
set -euo pipefail
dir=${1:?usage: tools/debian_sources.sh DIR PACKAGE...}
shift
[ $# -gt 0 ] || { echo "usage: tools/debian_sources.sh DIR PACKAGE..." >&2; exit 2; }

missing=()
for p in "$@"; do
  [ -f "$dir/$p.dsc" ] && [ -d "$dir/$p" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

have_sources() { apt-cache showsrc "$1" 2>/dev/null | grep -q '^Package:'; }
if ! have_sources "${missing[0]}"; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "debian_sources: Debian's source packages are not reachable; add a deb-src entry matching your deb entries, run apt-get update, then try again" >&2
    exit 1
  fi
  list=/etc/apt/sources.list.d/velmaro-deb-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$list"
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"${list%.sources}.list"
  fi
  apt-get update -qq
fi

mkdir -p "$dir"
for p in "${missing[@]}"; do
  # Unpacked beside the cache and moved in whole, so a cut-short fetch leaves nothing behind.
  work=$(mktemp -d "$dir/.fetch-$p.XXXXXX")
  if ! (cd "$work" && apt-get source -qq "$p" >fetch.log 2>&1); then
    tail -20 "$work/fetch.log" >&2
    rm -rf "$work"
    echo "debian_sources: apt-get source $p failed" >&2
    exit 1
  fi
  tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)
  dsc=$(ls "$work"/*.dsc | head -1)
  rm -rf "${dir:?}/$p"
  mv "$tree" "$dir/$p"
  mv "$dsc" "$dir/$p.dsc"
  rm -rf "$work"
  echo "debian_sources: unpacked $(basename "$dsc" .dsc) into $dir/$p"
done
