#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) from the core sources it needs, then runs each
# for the given number of seconds (default 60). Not part of the CMake build
# or the tests.
#   fuzz/run.sh [seconds] [target...]
# Corpora and crash inputs go to fuzz-build/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

# One line per target: the target's name (fuzz/<name>.cpp), the core
# sources it needs (globs allowed) and any library it links besides the
# toolkit's base library.
targets=(
  "fuzz_textconv    exchange/CodePage.cpp exchange/TextConv.cpp"
  "fuzz_textstream  exchange/CodePage.cpp exchange/TextConv.cpp exchange/TextStream.cpp"
  "fuzz_dvx_reader  exchange/CodePage.cpp exchange/TextConv.cpp exchange/TextStream.cpp exchange/DvxFormat.cpp store/TextHelpers.cpp store/NumberText.cpp"
  "fuzz_delimited_reader  exchange/CodePage.cpp exchange/TextConv.cpp exchange/TextStream.cpp exchange/DelimitedFormat.cpp store/TextHelpers.cpp store/NumberText.cpp"
  "fuzz_attribute_values  exchange/CardAttributes.cpp store/FlashCard.cpp store/Random.cpp store/Clock.cpp store/TextHelpers.cpp store/NumberText.cpp -luuid"
  "fuzz_import_roundtrip  exchange/*.cpp store/*.cpp -lsqlite3 -luuid"
)

seconds="${1:-60}"
[ $# -gt 0 ] && shift
only=("$@")

# clang with its sanitizer and libFuzzer runtimes, from Debian's packages.
missing=()
for p in clang libclang-rt-14-dev libwxgtk3.2-dev libsqlite3-dev uuid-dev; do
  [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" = "install ok installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_dir="${FUZZ_BUILD_DIR:-fuzz-build}"
mkdir -p "$build_dir/bin"
cxx="${FUZZ_CXX:-clang++-14}"
command -v "$cxx" >/dev/null || cxx=clang++
flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I.)
read -r -a wx_cflags <<<"$(wx-config --cxxflags base)"
read -r -a wx_libs <<<"$(wx-config --libs base)"

# A smaller quarantine than AddressSanitizer's 256 MB: with the default, the
# resident size of a target that allocates buffers growing with the input
# (fuzz_textconv) climbs past 1 GB within minutes though nothing leaks, and a
# long run would end at the RSS limit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:quarantine_size_mb=64}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

status=0
for entry in "${targets[@]}"; do
  read -r -a parts <<<"$entry"
  name="${parts[0]}"
  sources=()
  for part in "${parts[@]:1}"; do
    # A glob stands for its files (a library flag for itself).
    for file in $part; do sources+=("$file"); done
  done
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " =~ " ${name} " ]]; then continue; fi
  echo "== building $name"
  "$cxx" "${flags[@]}" "${wx_cflags[@]}" "fuzz/$name.cpp" "${sources[@]}" "${wx_libs[@]}" -o "$build_dir/bin/$name"
  mkdir -p "$build_dir/$name/corpus" "$build_dir/$name/crashes"
  # Seed files in the repository start a slow target from real card files.
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  echo "== running $name for $seconds s"
  if ! "$build_dir/bin/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
        -artifact_prefix="$build_dir/$name/crashes/" -print_final_stats=1 \
        "$build_dir/$name/corpus" "${seeds[@]}" >"$build_dir/$name.log" 2>&1; then
    echo "!! $name failed; see $build_dir/$name.log and $build_dir/$name/crashes/"
    status=1
  else
    grep -E "^(stat::number_of_executed_units|Done)" "$build_dir/$name.log" || tail -n 2 "$build_dir/$name.log"
  fi
done
exit $status
