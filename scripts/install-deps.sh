#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/debian-packages.txt that are
# missing. Idempotent, and quick when everything is already there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

mapfile -t wanted < <(grep -v '^#' "$here/debian-packages.txt" | tr ' ' '\n' | sed '/^$/d')
# One query for all of them (one per package took seconds on a busy machine);
# it names only the packages dpkg knows, so the rest count as missing too.
declare -A installed=()
while read -r pkg want flag state; do
  if [[ "$want $flag $state" == "install ok installed" ]]; then installed[$pkg]=1; fi
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null || true)
missing=()
for pkg in "${wanted[@]}"; do
  [[ -n "${installed[$pkg]:-}" ]] || missing+=("$pkg")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 \
    install -y -q --no-install-recommends "${missing[@]}"
fi

# Node.js and npm fetch the pinned npm packages; this machine image may bring
# its own Node.js, so Debian's is installed only when there is none.
if ! command -v npm >/dev/null; then
  DEBIAN_FRONTEND=noninteractive ${sudo:-} apt-get -o DPkg::Lock::Timeout=600 \
    install -y -q --no-install-recommends nodejs npm
fi
