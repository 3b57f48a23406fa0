#!/usr/bin/env bash
# Sets up, builds, and starts one program of the suite: ./run.sh [Klonra|KlonraADJ|KlonraXU48|KlonraXU42]
set -euo pipefail
klonra_root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$klonra_root/scripts/setup.sh"

program="${1:-Klonra}"
shift || true
case "$program" in
  Klonra|KlonraADJ|KlonraXU48|KlonraXU42) ;;
  *) echo "usage: ./run.sh [Klonra|KlonraADJ|KlonraXU48|KlonraXU42] [arguments...]" >&2; exit 2 ;;
esac

klonra_setup
klonra_build run

bin="$klonra_root/build/bin"
if [ ! -x "$bin/$program" ]; then
  built=()
  for p in Klonra KlonraADJ KlonraXU48 KlonraXU42; do
    [ -x "$bin/$p" ] && built+=("$p")
  done
  if [ ${#built[@]} -eq 0 ]; then
    echo "$program is not built yet; no program of the suite is built yet." >&2
  else
    echo "$program is not built yet; built: ${built[*]}" >&2
  fi
  exit 1
fi
# Some programs read files from the current folder (KlonraADJ reads Const.ini there).
cd "$bin"
exec "./$program" "$@"
