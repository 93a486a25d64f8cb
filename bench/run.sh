#!/usr/bin/env bash
# Runs the benchmarks of a build and prints what docs/performance.md keeps:
# time medians (Google Benchmark), instruction counts under callgrind with
# their ratios to the floors, whole-process instruction ratios, and heap use.
#
#   bench/run.sh BUILD_DIR          (what `make bench` runs)
#   DD_BENCH_REPETITIONS=N          repetitions of the timed runs (default 5)
#   DD_BENCH_CALLGRIND=OFF          timed runs only
#   DD_BENCH_PROCESSES_ONLY=ON      the whole processes only (ddhost, the
#                                   module and dd_floor_process built)
set -euo pipefail
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
results=$build/bench-results
mkdir -p "$results"
module=$build/TSRHVPB152b0102M.so
repetitions=${DD_BENCH_REPETITIONS:-5}

# verdict VALUE LIMIT: whether a ratio or figure is within its limit.
verdict() {
  [ "$2" = "-" ] && { echo ""; return; }
  awk -v v="$1" -v l="$2" 'BEGIN { print (v <= l ? "met" : "MISSED") }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# Instructions of a whole run under callgrind; a run that ends with 1
# (compare finding a difference) counts as well.
instructions() {
  { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null || true; } |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

whole_processes() {
  echo
  echo "== whole processes (callgrind, instructions of the whole run)"
  # Two floors: the like-for-like one leaves its memory to the process's end as
  # ddhost does (the ratios and targets); the old one frees everything first.
  floor=$(instructions "$build/dd_floor_process" --leave "$module")
  freeing=$(instructions "$build/dd_floor_process" "$module")
  printf '%-36s %14s %7s %7s %6s\n' process instructions ratio "(old)" limit
  printf '%-36s %14d %7s %7s\n' "floor process (leaves its memory)" "$floor" 1.00 \
    "$(ratio "$floor" "$freeing")"
  printf '%-36s %14d %7s %7s\n' "floor process (frees everything)" "$freeing" \
    "$(ratio "$freeing" "$floor")" 1.00
  process_row() {  # label limit ddhost-arguments...
    local label=$1 limit=$2 n r
    shift 2
    n=$(instructions "$build/ddhost" "$@") r=$(ratio "$n" "$floor")
    printf '%-36s %14d %7s %7s %6s %s\n' "$label" "$n" "$r" "$(ratio "$n" "$freeing")" "$limit" \
      "$(verdict "$r" "$limit")"
  }
  process_row "ddhost info" 1.3 info
  process_row "ddhost catalogue" 1.3 catalogue
  process_row "ddhost menu DTM_Offline_menu" - menu DTM_Offline_menu
  process_row "ddhost dump" - dump
  process_row "ddhost --json dump" 3 --json dump
  dump_json=$(instructions "$build/ddhost" --json dump)
  params_json=$(instructions "$build/ddhost" --json params)
  printf '%-36s %14d %7s %7s %6s %s\n' "ddhost --json params" "$params_json" \
    "$(ratio "$params_json" "$floor")" "$(ratio "$params_json" "$freeing")" "dump" \
    "$(verdict "$params_json" "$dump_json")"

  # The commissioning commands on a project and a device file that exist, as
  # in a session of commissioning: each file made by an upload first, the edit
  # changing a value its previous run set otherwise.
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  files=(--project "$work/p.json" --device-file "$work/d.json")
  "$build/ddhost" "${files[@]}" upload >/dev/null
  "$build/ddhost" "${files[@]}" edit phys_tag_desc=BENCH-A >/dev/null
  process_row "ddhost upload" 2 "${files[@]}" upload
  process_row "ddhost download" 2 "${files[@]}" download
  process_row "ddhost compare" 2 "${files[@]}" compare
  process_row "ddhost edit (to the device)" 2 "${files[@]}" edit phys_tag_desc=BENCH-B
  process_row "ddhost read (one command)" - "${files[@]}" read phys_tag_desc
}

if [ "${DD_BENCH_PROCESSES_ONLY:-OFF}" = ON ]; then
  whole_processes
  exit 0
fi

echo "== timed runs: medians of $repetitions repetitions (noisy on a shared machine)"
for exe in "$build"/*_bench; do
  case "$(basename "$exe")" in web_capacity_bench | fleet_upload_bench) continue ;; esac  # once, below
  "$exe" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/$(basename "$exe").json" --benchmark_out_format=json
done

# The fleet on a timed PA bus: one run (it sleeps the bus's time).
if [ -x "$build/fleet_upload_bench" ]; then
  echo
  echo "== plant upload --all, --bus-timing pa, 8 segments (target: wall within 1.1x of the busiest segment)"
  "$build/fleet_upload_bench" --benchmark_out="$results/fleet_upload_bench.json" \
    --benchmark_out_format=json >/dev/null
  printf '%-24s %10s %12s %8s\n' benchmark wall "busiest bus" ratio
  jq -r '.benchmarks[] | [.run_name, .wall_s, .busiest_segment_bus_s, .ratio] | @tsv' \
    "$results/fleet_upload_bench.json" |
    while IFS=$'\t' read -r name wall bus ratio; do
      printf '%-24s %9.2fs %11.2fs %8.3f\n' "$name" "$wall" "$bus" "$ratio"
    done
fi

# Open pages: one run of about a minute, each load held for a fixed time.
if [ -x "$build/web_capacity_bench" ]; then
  echo
  echo "== ddhost serve with open online pages (target at 200: probe p99 < 50 ms, no request 1 s)"
  "$build/web_capacity_bench" --benchmark_out="$results/web_capacity_bench.json" \
    --benchmark_out_format=json >/dev/null
  printf '%-24s %6s %10s %10s %10s %10s %8s\n' benchmark pages "p50" "p99" \
    "longest" "requests" failed
  jq -r '.benchmarks[] | [.run_name, (.open_pages // "-"), (.probe_p50_ms // .p50_ms // 0),
      (.probe_p99_ms // .p99_ms // 0), ([.probe_max_ms // 0, .pages_max_ms // 0, .max_ms // 0] | max),
      ((.probe_requests // 0) + (.pages_requests // 0) + (.requests // 0)),
      ((.probe_failed // 0) + (.pages_failed // 0) + (.failed // 0))] | @tsv' \
    "$results/web_capacity_bench.json" |
    while IFS=$'\t' read -r name pages p50 p99 longest requests failed; do
      printf '%-24s %6s %8.1fms %8.1fms %8.1fms %10d %8d\n' "${name%%/iterations*}" "$pages" \
        "$p50" "$p99" "$longest" "$requests" "$failed"
    done
fi

# The median CPU time of one benchmark, from its JSON results.
median() {
  jq -r --arg name "$2" '.benchmarks[] | select(.run_name == $name and .aggregate_name == "median")
    | .cpu_time' "$results/$1.json"
}
counter() {
  jq -r --arg name "$2" --arg key "$3" '.benchmarks[]
    | select(.run_name == $name and .aggregate_name == "median") | .[$key]' "$results/$1.json"
}


echo
echo "== time ratios (CPU time medians)"
printf '%-28s %12s %12s %7s\n' comparison "measured us" "floor us" ratio
time_row() {  # label bench numerator denominator
  local a b
  a=$(median "$2" "$3") b=$(median "$2" "$4")
  printf '%-28s %12.1f %12.1f %7s\n' "$1" "$a" "$b" "$(ratio "$a" "$b")"
}
time_row "load+Init+catalogue" catalogue_bench sessionOpen floorOpen
time_row "full pass with validity" module_pass_bench modulePass/all_validity handBuilt/all
time_row "full pass" module_pass_bench modulePass/all handBuilt/all
for kind in variables commands menus methods collections; do
  time_row "  $kind" module_pass_bench "modulePass/$kind" "handBuilt/$kind"
done
printf '%-28s %12.1f\n' "dump --json in-process" "$(median dump_bench dumpJson)"

echo
echo "== heap"
for pass in pass_validity pass; do
  printf '%-28s %8.1f allocations, %8.0f bytes per item (limit 25.8 allocations: %s)\n' \
    "allocations/$pass" "$(counter allocations_bench "allocationsPerItem/$pass" allocs_per_item)" \
    "$(counter allocations_bench "allocationsPerItem/$pass" bytes_per_item)" \
    "$(verdict "$(counter allocations_bench "allocationsPerItem/$pass" allocs_per_item)" 25.8)"
done
growth=$(jq -r '[.benchmarks[] | select((.run_name | startswith("growthOver100Passes"))
  and .aggregate_name == "median") | .growth_bytes][0] // empty' "$results/allocations_bench.json")
echo "growth over 100 passes: ${growth:-error} bytes (limit 0: $(verdict "${growth:-1}" 0))"

[ "${DD_BENCH_CALLGRIND:-ON}" = OFF ] && exit 0
command -v valgrind >/dev/null || { echo "bench: no valgrind, no instruction counts"; exit 0; }

# Instructions of one iteration of a benchmark: two runs with 1 and 6
# iterations, so that loading and set-up drop out of the difference.
per_iteration() {
  local one six
  one=$(DD_BENCH_ITERATIONS=1 instructions "$build/$1" --benchmark_filter="^$2(/iterations:[0-9]+)?\$")
  six=$(DD_BENCH_ITERATIONS=6 instructions "$build/$1" --benchmark_filter="^$2(/iterations:[0-9]+)?\$")
  echo $(((six - one) / 5))
}

echo
echo "== instruction ratios in one process (callgrind, per iteration)"
printf '%-28s %14s %14s %7s %6s\n' comparison measured floor ratio limit
instruction_row() {  # label bench numerator denominator limit
  local a b r
  a=$(per_iteration "$2" "$3") b=$(per_iteration "$2" "$4") r=$(ratio "$a" "$b")
  printf '%-28s %14d %14d %7s %6s %s\n' "$1" "$a" "$b" "$r" "$5" "$(verdict "$r" "$5")"
}
instruction_row "load+Init+catalogue" catalogue_bench sessionOpen floorOpen -
instruction_row "full pass with validity" module_pass_bench modulePass/all_validity handBuilt/all 1.3
instruction_row "full pass" module_pass_bench modulePass/all handBuilt/all -
for kind in variables commands methods collections; do
  instruction_row "  $kind" module_pass_bench "modulePass/$kind" "handBuilt/$kind" 1.2
done
instruction_row "  menus" module_pass_bench modulePass/menus handBuilt/menus -
printf '%-28s %14d\n' "dump --json in-process" "$(per_iteration dump_bench dumpJson)"

whole_processes
