# Shared by the set-up scripts: Debian packages the build needs, installed when missing.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

build_packages=(cmake g++ make pkg-config zlib1g-dev libncurses-dev)
package_packages=(dpkg-dev file)
unit_packages=(libgtest-dev libvterm-dev libpng-dev)  # the tests' shared helpers link all three
test_packages=("${unit_packages[@]}" libbenchmark-dev tmux locales
  xvfb xterm xfonts-base xdotool imagemagick x11-utils kitty fonts-dejavu-core libgl1-mesa-dri
  alacritty mlterm screen
  clang libclang-rt-14-dev clang-format)
web_packages=(emscripten fonts-dejavu-core python3 python3-fonttools python3-brotli brotli pigz
  python3-qrcode)  # python3-qrcode: the links of scripts/web --lan as QR codes
web_test_packages=(chromium firefox-esr webkit2gtk-driver)  # the page's tests, in three engines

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

# ---- The web page ----

# The packages of web/package.json (the terminal widget, the browser driver), when missing or stale.
need_node_modules() {
  command -v npm >/dev/null || need_packages npm
  local web="$top/web"
  [ "$web/package-lock.json" -ot "$web/node_modules/.package-lock.json" ] && return 0
  (cd "$web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
}

# zlib's sources from Debian's source package, unpacked into build-web/zlib. apt works in a state
# folder of its own there, so the machine's package lists stay as they are.
need_zlib_source() {
  local dir="$top/build-web/zlib" state="$top/build-web/apt"
  [ -f "$dir/deflate.c" ] && return 0
  local suite uri
  suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  uri="$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '/^URIs:/ && !/security/ {print $2; exit}')"
  [ -n "$uri" ] || uri="$(awk '$1 == "deb" && !/security/ {for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/) {print $i; exit}}' /etc/apt/sources.list 2>/dev/null)"
  [ -n "$uri" ] || uri=http://deb.debian.org/debian
  rm -rf "$state" && mkdir -p "$state/parts" "$state/lists/partial" "$state/cache/archives/partial" "$dir"
  echo "deb-src $uri $suite main" >"$state/parts/zlib.list"
  local apt=(apt-get -qq -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$state/parts"
    -o Dir::State::Lists="$state/lists" -o Dir::Cache="$state/cache")
  "${apt[@]}" update
  (cd "$state" && "${apt[@]}" source --download-only zlib 2>/dev/null)
  tar -xf "$state"/zlib_*.orig.tar.* --strip-components=1 -C "$dir"
}

# The page built afresh into build-web/site: the program in WebAssembly, the page around it.
# Arguments go to CMake (the tests add -DMINPATH_WERROR=ON).
build_web_site() {
  need_node_modules
  need_zlib_source
  export NODE_PATH=/usr/share/nodejs  # emscripten's own modules, whichever node is on PATH
  emcmake cmake -S "$top" -B "$top/build-web" -DCMAKE_BUILD_TYPE=Release "$@" \
    -DMINPATH_ZLIB_SOURCE="$top/build-web/zlib" 2>&1 >/dev/null | { grep -v '^configure: ' >&2 || true; }
  cmake --build "$top/build-web" -j"$(nproc)" --target site >/dev/null
}
