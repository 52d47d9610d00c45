# Sourced by ./test and ./play: installs the Debian packages the build needs, once.
# As root it runs one apt-get update and install of what is missing; otherwise it prints the line to run.

korvaxa_packages=(
  cmake ninja-build g++ clang clang-format libclang-rt-14-dev pkg-config git
  libsdl2-dev libsdl2-image-dev libpng-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libzip-dev nlohmann-json3-dev libpugixml-dev libcurl4-openssl-dev libboost-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-croscore fonts-tlwg-garuda-ttf fonts-ukij-uyghur fonts-noto-core fonts-droid-fallback
  fonts-roboto-unhinted fonts-dejavu-core
  xvfb xauth xfonts-base
)

korvaxa_setup() {
  local missing=()
  local p
  for p in "${korvaxa_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local line="apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run as root:"
    echo "  apt-get update && $line"
    return 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q && $line
}
