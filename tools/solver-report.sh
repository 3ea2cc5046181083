#!/usr/bin/env bash
# Writes docs/solver.md: every level of the bundled collections and of the public hexagonal levels beside the
# clone, solved by favagon-solver, with pushes, whether they are proven fewest, positions and time.
#
#   tools/solver-report.sh [--time-limit S] [COLLECTION...]
#
# Needs a build in build/ (favagon-solver and zelvorin-cli) and jq. Without collections it reports
# levels/starter.fvs, levels/workshop.fvs and ../shared/levels/dwshex.txt, leaving out a file that is not
# there. The solver runs one level at a time on one core; run this on a quiet machine, as the limit is wall
# time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
limit=60
collections=()
while [ $# -gt 0 ]; do
    case "$1" in
    --time-limit) limit=$2; shift 2 ;;
    -*) echo "usage: $0 [--time-limit S] [COLLECTION...]" >&2; exit 2 ;;
    *) collections+=("$1"); shift ;;
    esac
done
if [ ${#collections[@]} -eq 0 ]; then
    collections=("$root/levels/starter.fvs" "$root/levels/workshop.fvs")
    [ -f "$root/../shared/levels/dwshex.txt" ] && collections+=("$root/../shared/levels/dwshex.txt")
fi
solver="$root/build/tools/favagon-solver"
cli="$root/build/tools/zelvorin-cli"
for tool in "$solver" "$cli"; do
    [ -x "$tool" ] || { echo "$0: $tool is missing; build it first" >&2; exit 1; }
done
command -v jq >/dev/null || { echo "$0: jq is needed (apt-get install jq)" >&2; exit 1; }

out="$root/docs/solver.md"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpu=$(lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -n 1)
cores=$(nproc)
load=$(cut -d ' ' -f 1-3 /proc/loadavg)

{
    echo "# Solver results"
    echo
    echo "Made by \`tools/solver-report.sh\` from the output of \`favagon-solver solve\` on $(date -u '+%Y-%m-%d %H:%M UTC')."
    echo
    echo "- Machine: ${cpu:-unknown processor}, $cores cores, $(uname -sm); load average ${load} when the run began"
    echo "  (the machine was shared, so wall times are longer than the search's own CPU time)."
    echo "- Limits per level: $limit s of wall time, 1 GiB for the search's tables, one thread."
    echo "- Mode: fewest pushes by A* for half the time; when that does not finish, any solution by the fast"
    echo "  mode for the rest, reported as not proven. Every solution is replayed by the game's step rule."
    echo "- Positions: distinct positions stored. Memory: the most the search's tables took."
} >"$out"

grand_levels=0; grand_solved=0; grand_proven=0; grand_positions=0; grand_cpu=0
for file in "${collections[@]}"; do
    # Paths as written beside the clone, not through symbolic links, so the page reads the same anywhere.
    name=$(realpath -s --relative-to="$root" "$file" 2>/dev/null || echo "$file")
    "$cli" check "$file" --json >"$work/check.json"
    heading=$(jq -r '.displayName + (if .author != "" then " by " + .author else "" end)' "$work/check.json")
    echo "solving $name ..." >&2
    nice "$solver" solve "$file" --time-limit "$limit" >"$work/solutions.txt" 2>"$work/figures.txt" || true
    {
        echo
        echo "## $heading ($name)"
        echo
        echo "| Level | Title | Result | Pushes | Moves | Fewest proven | Positions | CPU s | Wall s | Memory MB |"
        echo "|------:|-------|--------|-------:|------:|:-------------:|----------:|------:|-------:|----------:|"
    } >>"$out"
    # level N: solved|no solution|gave up, pushes P, moves M, proven|not proven, positions K, wall S s,
    # cpu S s, bytes B [(reason)]
    jq -r '.levels[] | "\(.number)\t\(.title)"' "$work/check.json" >"$work/titles.txt"
    awk -F '\t' -v out="$out" -v totals="$work/totals.txt" '
        FNR == NR { title[$1] = $2; next }
        /^level [0-9]+: / {
            n = $0; sub(/^level /, "", n); sub(/:.*/, "", n)
            rest = $0; sub(/^level [0-9]+: /, "", rest)
            reason = ""
            if (match(rest, / \(.*\)$/)) { reason = substr(rest, RSTART + 2, RLENGTH - 3); rest = substr(rest, 1, RSTART - 1) }
            split(rest, f, ", ")
            outcome = f[1]; pushes = f[2]; moves = f[3]; proven = f[4]; positions = f[5]; wall = f[6]; cpu = f[7]; bytes = f[8]
            sub(/^pushes /, "", pushes); sub(/^moves /, "", moves); sub(/^positions /, "", positions)
            sub(/^wall /, "", wall); sub(/ s$/, "", wall); sub(/^cpu /, "", cpu); sub(/ s$/, "", cpu); sub(/^bytes /, "", bytes)
            solved = outcome == "solved"
            result = solved ? "solved" : (outcome == "no solution" ? "no solution (proven)" : "gave up" (reason != "" ? ": " reason : ""))
            printf "| %s | %s | %s | %s | %s | %s | %s | %s | %s | %.1f |\n", n, title[n] != "" ? title[n] : "-", result,
                   solved ? pushes : "", solved ? moves : "", proven == "proven" ? "yes" : "no",
                   positions, cpu, wall, bytes / 1048576 >> out
            levels++; solvedCount += solved; provenCount += (proven == "proven"); allPositions += positions; allCpu += cpu; allWall += wall
            if (solved) { allPushes += pushes; allMoves += moves }
        }
        END {
            printf "\nTotals: %d levels, %d solved, %d proven fewest pushes or proven without solution; %d pushes and %d moves in the solutions; %d positions; %.1f s CPU, %.1f s wall.\n",
                   levels, solvedCount, provenCount, allPushes, allMoves, allPositions, allCpu, allWall >> out
            printf "%d %d %d %d %.2f\n", levels, solvedCount, provenCount, allPositions, allCpu > totals
        }' "$work/titles.txt" "$work/figures.txt"
    read -r l s p pos c <"$work/totals.txt"
    grand_levels=$((grand_levels + l)); grand_solved=$((grand_solved + s)); grand_proven=$((grand_proven + p))
    grand_positions=$((grand_positions + pos)); grand_cpu=$(awk -v a="$grand_cpu" -v b="$c" 'BEGIN { printf "%.2f", a + b }')
done
{
    echo
    echo "## All collections"
    echo
    echo "$grand_levels levels, $grand_solved solved, $grand_proven proven; $grand_positions positions in $grand_cpu s of CPU time."
} >>"$out"
echo "wrote $out" >&2
