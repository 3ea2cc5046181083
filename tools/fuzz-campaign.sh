#!/usr/bin/env bash
# Long fuzzing of the game libraries, one target after another or all at once, at low priority.
#   tools/fuzz-campaign.sh SECONDS [WORKDIR] [TARGET...]
# With RUNS=N in the environment, a target also stops after N executions.
# The corpora grow in WORKDIR/corpus/TARGET (seeded from fuzz/corpus), so runs add up; findings land in
# WORKDIR/findings/TARGET. Each target's executions, rate and coverage are printed at the end and appended
# to WORKDIR/totals.txt. Exit status 1 when a target found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: tools/fuzz-campaign.sh SECONDS [WORKDIR] [TARGET...]}
work=${2:-build-fuzz/campaign}
shift $(($# >= 2 ? 2 : 1))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(loader searches movetext recordfile movesbook snapshots keptdrawing termsettings recent)

command -v clang++ >/dev/null || { echo "clang++ is needed (tools/install-deps.sh installs it)"; exit 2; }
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVORIN_FUZZ=ON \
      -DBUILD_TESTING=OFF -DZELVORIN_SHELL=OFF -DZELVORIN_TOOLS=OFF -DZELVORIN_TERM=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null

status=0
for target in "${targets[@]}"; do
  inputs=$(tools/fuzz-inputs.sh "$target")
  mkdir -p "$work/corpus/$target" "$work/findings/$target"
  cp -n fuzz/corpus/"$inputs"/* "$work/corpus/$target"/
  log="$work/$target.log"
  regressions=(); [ -d fuzz/regressions/"$inputs" ] && regressions=(fuzz/regressions/"$inputs")
  # Timeouts are generous: the sanitizers make the largest levels' push plans some thirty times slower.
  if nice -n 19 build-fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=120 -rss_limit_mb=2048 \
       -max_len=4096 ${RUNS:+-runs="$RUNS"} -print_final_stats=1 -artifact_prefix="$work/findings/$target/" \
       "$work/corpus/$target" "${regressions[@]}" >"$log" 2>&1; then
    outcome=clean
  else
    outcome="FOUND A FAULT (see $work/findings/$target)"
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  line="$(date -u +%FT%TZ) $target: ${runs:-?} executions, ${rate:-?}/s, coverage ${cov:-?}: $outcome"
  echo "$line" | tee -a "$work/totals.txt"
done
exit $status
