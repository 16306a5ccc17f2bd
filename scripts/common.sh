# Shared by the set-up scripts: Debian packages the build needs, installed when missing.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

build_packages=(cmake g++ make pkg-config zlib1g-dev)
test_packages=(libgtest-dev libbenchmark-dev libvterm-dev libpng-dev tmux locales
  xvfb xterm xfonts-base xdotool imagemagick x11-utils kitty fonts-dejavu-core libgl1-mesa-dri
  clang libclang-rt-14-dev clang-format)

# Installs what is missing of the given packages (as root), or names the command to run (otherwise).
need_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "minpath needs these Debian packages; install them and run this again:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
}
