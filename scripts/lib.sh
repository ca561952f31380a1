# Shared by scripts/run and scripts/test: the Debian packages the build needs, and installing what is missing.

VT_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

VT_BUILD_PACKAGES="g++ cmake ninja-build pkgconf qt6-base-dev qt6-svg-dev libgl-dev libjpeg-dev libgif-dev
  fonts-liberation2 fonts-dejavu-core qt6-translations-l10n shared-mime-info libhunspell-dev"
VT_TEST_PACKAGES="libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev libpng-dev libmuparser-dev xvfb xauth openbox
  poppler-utils xdg-utils libglib2.0-bin file dbus-daemon hunspell-en-us"
# The references the benchmarks (built by scripts/run) compare with.
VT_BENCH_PACKAGES="libbenchmark-dev zlib1g-dev libpng-dev libmuparser-dev libdeflate-dev"

# vt_require_packages PKG...: installs the missing ones with apt-get when running as root,
# otherwise prints the exact command to run and stops.
vt_require_packages() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "These Debian packages are missing. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
}

vt_jobs() {
  nproc 2>/dev/null || echo 2
}
