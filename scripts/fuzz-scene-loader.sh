#!/usr/bin/env bash
# Fuzzes the scene loader with libFuzzer and AddressSanitizer: scripts/fuzz-scene-loader.sh [SECONDS]
# Builds with clang in build/fuzz, seeds the corpus with every shipped and fixture JSON file, runs
# for SECONDS (default 60). Findings are written to build/fuzz/findings/; the script exits non-zero then.
set -euo pipefail

seconds=${1:-60}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/fuzz"
cc=$(command -v clang-14 || command -v clang)
cxx=$(command -v clang++-14 || command -v clang++)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DOUTBREAK_FUZZ=ON -DOUTBREAK_BENCH=OFF >/dev/null
cmake --build "$build" --target scene_loader_fuzz -j "$(nproc)"

corpus="$build/corpus"
findings="$build/findings"
mkdir -p "$corpus" "$findings"
find "$root/assets" "$root/tests/fixtures" -name '*.json' -exec cp -f {} "$corpus/" \; 2>/dev/null || true

cd "$findings"
ASAN_OPTIONS=detect_leaks=1 "$build/tools/fuzz/scene_loader_fuzz" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -dict="$root/tools/fuzz/scene.dict" -print_final_stats=1 "$corpus"
