# Shared set-up of scripts/run and scripts/test: installs the Debian packages
# that are missing, then configures and builds in build/. Sourced, not run.

packages=(
  build-essential cmake pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libcairo2-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core
  libdxflib-dev
  tmux xvfb xauth xdotool x11-utils x11-apps imagemagick poppler-utils python3-ezdxf time strace
)

ensure_packages() {
  local missing=()
  local p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}" >&2
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
}

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

build_in() {  # build_in DIR [cmake options...]
  local dir=$1; shift
  cmake -S "$top" -B "$top/$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$top/$dir" -j "$jobs"
}
