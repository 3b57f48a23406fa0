# Sourced by run.sh and test.sh: installs the Debian packages the build needs when any is
# missing (as root, or through sudo).
klonra_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev
  googletest libgtest-dev libgmock-dev
  fonts-dejavu-core
  clang-format
)

klonra_setup() {
  local missing=()
  local p
  for p in "${klonra_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Need root or sudo to install ${missing[*]}" >&2; return 1; }
    sudo="sudo"
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q || return 1
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" || return 1
}

# klonra_build <preset>: configures and builds one configuration of CMakePresets.json (run,
# asan, ci), the same ones an IDE offers.
klonra_build() {
  local preset="$1"
  (cd "$klonra_root" && cmake --preset "$preset" && cmake --build --preset "$preset" -j "$(nproc)") || return 1
}
