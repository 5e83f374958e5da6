#!/usr/bin/env bash
# Installs what is missing (Debian packages), builds, then either starts the
# program or runs every test.
#   ./setup.sh run [program options]   build and start Dorvane
#   ./setup.sh test                    build and run all tests
set -euo pipefail
cd "$(dirname "$0")"

mode="${1:-run}"
[ $# -gt 0 ] && shift

packages=(g++ cmake ninja-build pkg-config libwxgtk3.2-dev libsqlite3-dev uuid-dev
          libgtest-dev libbenchmark-dev xvfb xauth fonts-dejavu-core sqlite3 libx11-dev xdotool
          openbox x11-utils)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_dir="${DORVANE_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir"

case "$mode" in
  run)
    exec "$build_dir/dorvane" "$@"
    ;;
  test)
    export NO_AT_BRIDGE=1
    ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" "$@"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
