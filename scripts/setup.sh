# Shared set-up of scripts/run and scripts/test: installs the Debian packages
# that are missing, then configures and builds in build/. Sourced, not run.

# What building and running the program need (scripts/run), and what the
# tests need besides (scripts/test): the test frameworks, the sanitizers'
# runtimes, the private X server and terminal, the tools that read the
# files back, and OpenCascade for the optional 3D model module (without it
# the program builds and runs, and says that it writes no models).
run_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libcairo2-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core
  libdxflib-dev nlohmann-json3-dev openems libtinyxml2-dev libhdf5-dev
)
test_packages=(
  clang libclang-rt-14-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  python3-numpy python3-scipy python3-ezdxf python3-jsonschema python3-h5py
  tmux xvfb xauth xdotool x11-utils x11-apps imagemagick poppler-utils time strace
  dpkg-dev file
  libocct-modeling-algorithms-dev libocct-data-exchange-dev libocct-modeling-data-dev libocct-foundation-dev
  libtbb-dev admesh slic3r freecad
)

ensure_packages() {  # ensure_packages [test]: the run's packages, and with "test" the tests' too
  local packages=("${run_packages[@]}")
  [ "${1:-}" = test ] && packages+=("${test_packages[@]}")
  local missing=()
  local p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing ${#missing[@]} Debian packages: ${missing[*]}" >&2
  echo "Updating the package lists (apt-get update)..." >&2
  "${sudo[@]}" apt-get update -qq
  # One line per package as it is unpacked and set up, so that a first run
  # shows what it is doing instead of a blank terminal.
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q -o Dpkg::Use-Pty=0 "${missing[@]}" | grep --line-buffered -E '^(Unpacking|Setting up) ' >&2 || true
  local still=()
  for p in "${missing[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || still+=("$p")
  done
  if [ ${#still[@]} -ne 0 ]; then
    echo "Could not install: ${still[*]}" >&2
    return 1
  fi
}

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The build's jobs: JOBS=N to use fewer cores, else every core.
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "JOBS='$jobs': needs a whole number of jobs, 1 or more" >&2
  exit 2
fi

build_in() {  # build_in DIR [cmake options...]: the program and its tests
  local dir=$1; shift
  cmake -S "$top" -B "$top/$dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON "$@" >/dev/null
  cmake --build "$top/$dir" -j "$jobs"
}

# The program alone, showing only what is being built ("[ 42%] Building CXX
# object ..."): nothing at all when it is up to date.
build_program_in() {  # build_program_in DIR [cmake options...]
  local dir=$1; shift
  [ -f "$top/$dir/CMakeCache.txt" ] || echo "Configuring the build in $dir/..." >&2
  # The tests' configuration only where GoogleTest is there (scripts/test
  # installs it); a tree already configured keeps its choice.
  local testing=()
  if [ ! -f "$top/$dir/CMakeCache.txt" ] && ! dpkg-query -W -f='${Status}' libgtest-dev 2>/dev/null | grep -q "install ok installed"; then
    testing=(-DBUILD_TESTING=OFF)
  fi
  cmake -S "$top" -B "$top/$dir" -DCMAKE_BUILD_TYPE=Release "${testing[@]}" "$@" >/dev/null
  local built=0
  cmake --build "$top/$dir" -j "$jobs" --target vantorix |
    { grep --line-buffered -E '^\[ *[0-9]+%\] (Building|Linking)' || true; } >&2 || built=$?
  [ "$built" -eq 0 ] || return "$built"
  echo "Built $dir/app/vantorix; starting it." >&2
}
