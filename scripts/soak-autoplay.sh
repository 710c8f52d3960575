#!/usr/bin/env bash
# Lets the bot play every scene at once for MINUTES (default 30), headless, then stops every run with
# SIGTERM and reports: exit codes, scene loads, the longest time without one, days and campaign levels
# reached, error lines (in every rotated log file), sanitizer reports, memory at start and end.
#   scripts/soak-autoplay.sh [MINUTES] [BUILD_DIR]      (BUILD_DIR default build/asan)
# Pin it to a few cores on a shared machine: taskset -c 10-12 scripts/soak-autoplay.sh 30
# Each run gets its own data folder under $SOAK_DIR (default a fresh temporary folder), kept afterwards.
set -uo pipefail

minutes=${1:-30}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${2:-$root/build/asan}
binary="$build/outbreak"
out=${SOAK_DIR:-$(mktemp -d /tmp/outbreak-soak-XXXXXX)}
[ -x "$binary" ] || { echo "no program at $binary (cmake --build --preset asan)"; exit 2; }

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan-system.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# name: arguments. The campaign's scenes join once their files exist.
runs=("main:--scene main" "rescue:--scene main --autoplay-mode rescue")
for scene in game0 game1 game2 game3 Defence Train; do
    [ -f "$root/assets/Scenes/$scene.json" ] && runs+=("$scene:--scene $scene")
done

declare -A pids
for run in "${runs[@]}"; do
    name=${run%%:*}
    mkdir -p "$out/$name"
    # shellcheck disable=SC2086
    "$binary" --headless --autoplay ${run#*:} --seed 11 --seconds 100000000 --dump-prefs \
        --data-dir "$out/$name/data" --log-file "$out/$name/outbreak.log" \
        >"$out/$name/stdout" 2>"$out/$name/stderr" &
    pids[$name]=$!
done

rss() { awk '/^VmRSS/ {print int($2 / 1024)}' "/proc/$1/status" 2>/dev/null || echo "-"; }
sleep 20
declare -A first
for name in "${!pids[@]}"; do first[$name]=$(rss "${pids[$name]}"); done
end=$((SECONDS + minutes * 60 - 20))
while [ $SECONDS -lt $end ]; do
    for name in "${!pids[@]}"; do echo "$SECONDS $(rss "${pids[$name]}")" >>"$out/$name/rss"; done
    sleep 30
done
declare -A last
for name in "${!pids[@]}"; do
    last[$name]=$(rss "${pids[$name]}")
    kill -TERM "${pids[$name]}" 2>/dev/null
done

# The longest time in seconds a run went without loading a scene (a day the bot could not end),
# up to its stop line.
longest_gap() {
    cat "$1"/outbreak*.log | grep -E 'Loaded scene|stopped by' | awk '
        { d = $1 " " $2; gsub(/[][-]/, " ", d); gsub(/:/, " ", d); split(d, f, " ")
          t = mktime(f[1] " " f[2] " " f[3] " " f[4] " " f[5] " " int(f[6]))
          if (last != "" && t - last > gap) gap = t - last; last = t }
        END { print gap + 0 }'
}

# A value the run's --dump-prefs printed, "-" when absent.
saved() { grep -oE "\"$1\": -?[0-9]+" "$dir/stdout" | grep -oE -- '-?[0-9]+$' || echo "-"; }

status=0
printf '%-8s %5s %7s %6s %5s %5s %7s %7s %9s %9s\n' run exit loads "gap/s" day level errors reports "rss@20s" "rss@end"
for name in "${!pids[@]}"; do
    wait "${pids[$name]}"
    code=$?
    dir="$out/$name"
    loads=$(cat "$dir"/outbreak*.log | grep -c 'Loaded scene')
    errors=$(cat "$dir"/outbreak*.log | grep -c '\[error\]')
    day=$(saved day)
    level=$(saved level)
    reports=$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$dir/stderr")
    gap=$(longest_gap "$dir")
    printf '%-8s %5s %7s %6s %5s %5s %7s %7s %8sM %8sM\n' "$name" "$code" "$loads" "$gap" "$day" "$level" "$errors" "$reports" "${first[$name]}" "${last[$name]}"
    [ "$code" = 0 ] && [ "$reports" = 0 ] || status=1
done
echo "logs, memory samples and saves in $out"
exit $status
