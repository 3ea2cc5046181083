#!/usr/bin/env bash
# Runs two builds of zelvorin-cli over the same levels and commands and shows where their outputs differ.
# Used to show that a refactoring changed no outcome: levels, keys, plans, reach maps, box choices,
# replays, record files and play sessions.
#
#   tools/compare-outputs.sh OLD-CLI NEW-CLI [COLLECTION...]
#
# Without collections it uses levels/starter.fvs and every file of ../shared/levels next to the clone.
# Exit status 0 when both binaries print the same, 1 when they differ, 2 on a usage error.
set -u
if [ $# -lt 2 ]; then
    echo "usage: $0 OLD-CLI NEW-CLI [COLLECTION...]" >&2
    exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -gt 0 ]; then
    collections=("$@")
else
    collections=("$root/levels/starter.fvs")
    for f in "$root"/../shared/levels/* /work/shared/levels/*; do
        case "$f" in *.md | *"*") continue ;; esac
        [ -f "$f" ] && collections+=("$(realpath "$f")")
    done
    mapfile -t collections < <(printf '%s\n' "${collections[@]}" | awk '!seen[$0]++')
fi
solutions="$root/tests/data/starter-solutions.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One command a line: ARGS<TAB>STDIN. Made from the old binary's view of each level.
python3 - "$old" "$solutions" "${collections[@]}" > "$work/commands" <<'PY'
import json, subprocess, sys
cli, solutions_path, files = sys.argv[1], sys.argv[2], sys.argv[3:]
solutions = {}
for line in open(solutions_path):
    if line.strip() and not line.startswith('#'):
        n, moves = line.split()
        solutions[int(n)] = moves
def out(args, stdin=''):
    print('\t'.join([' '.join(args), stdin.replace('\n', '\\n')]))
for f in files:
    out(['check', f]); out(['check', f, '--json'])
    info = json.loads(subprocess.run([cli, 'check', f, '--json'], capture_output=True, text=True).stdout)
    starter = f.endswith('starter.fvs')
    for level in info['levels']:
        n = str(level['number'])
        shown = subprocess.run([cli, 'show', f, n, '--json'], capture_output=True, text=True).stdout
        if not shown.strip():
            continue
        b = json.loads(shown)
        w, cells = b['width'], bytes.fromhex(b['cells'])
        boxes = [i for i, c in enumerate(cells) if c != 0xFF and c & 0x20 and not c & 0x1F]
        targets = [i for i, c in enumerate(cells) if c != 0xFF and c & 0x40]
        floors = [i for i, c in enumerate(cells) if c != 0xFF and not c & 0x3F]
        for j in ['', '--json']:
            for cmd in (['show', f, n], ['key', f, n]):
                out(cmd + ([j] if j else []))
        moves = solutions.get(int(n), '') if starter else ''
        # A solution, a prefix of it, and a walk that soon runs into something.
        for m in filter(None, [moves, moves[:len(moves) // 2], 'lrusndLRUSNDjkimop' * 3]):
            out(['verify', f, n, m]); out(['verify', f, n, m, '--json'])
        # Text output for the first box and cell only; the rest in JSON, which holds all of it.
        for k, box in enumerate(boxes[:6]):
            out(['reach', f, n, str(box), '--json'])
            for m, t in enumerate((targets[:4] + floors[::max(1, len(floors) // 4)])[:8]):
                out(['plan', f, n, str(box), str(t), '--json'])
                if k == 0 and m == 0:
                    out(['plan', f, n, str(box), str(t)]); out(['reach', f, n, str(box)])
        for m, t in enumerate((targets[:6] + floors[::max(1, len(floors) // 4)] + [0, len(cells) - 1])[:12]):
            out(['boxes', f, n, str(t), '--json'])
            if m == 0:
                out(['boxes', f, n, str(t)])
        # A play session: keys, a paste of the solution, undo and redo, copy, clicks on boxes and targets.
        session = ['key 0x25', 'key 0x24', 'key 0x22', 'key 0x27', 'key 0x08', 'run', 'key 0x20', 'run']
        if moves:
            session += ['paste ' + moves, 'run', 'copy', 'key 0x08', 'run', 'key 0x08', 'run', 'key 0x20', 'run']
        for box in boxes[:3]:
            session += ['click %d %d' % (box % w, box // w), 'tick 3']
            for t in targets[:2]:
                session += ['drag %d %d %d %d' % (box % w, box // w, t % w, t // w), 'run']
        session += ['click %d %d' % (floors[-1] % w, floors[-1] // w), 'run', 'copy', 'key 0x08', 'key 0x08', 'run']
        out(['play', f, n, '--json'], '\n'.join(session) + '\n')
        out(['play', f, n], '\n'.join(session) + '\n')
PY

# Record files: store each starter solution into a copy of one file made by the old binary (the header holds
# a creation time and a random player number), then look up and list them, and compare the bytes.
f="$root/levels/starter.fvs"
"$old" store "$work/seed.fvpr" "$f" 1 "$(awk '$1 == 1 { print $2 }' "$solutions")" > /dev/null
records() {
    local cli=$1 dir=$2
    mkdir -p "$dir"
    cp "$work/seed.fvpr" "$dir/p.fvpr"
    while read -r n moves; do
        case "$n" in '#'* | '') continue ;; esac
        "$cli" store "$dir/p.fvpr" "$f" "$n" "$moves"
        "$cli" store "$dir/p.fvpr" "$f" "$n" "$moves" --json
        "$cli" lookup "$dir/p.fvpr" "$f" "$n"
        "$cli" lookup "$dir/p.fvpr" "$f" "$n" --json
    done < "$solutions"
    "$cli" records "$dir/p.fvpr"
    "$cli" records "$dir/p.fvpr" --json
    od -An -tx1 "$dir/p.fvpr" | md5sum
}

run_all() {
    local cli=$1 tag=$2
    while IFS=$'\t' read -r args stdin; do
        echo "== $args"
        # shellcheck disable=SC2086
        printf '%b' "$stdin" | "$cli" $args 2>&1
        echo "-> $?"
    done < "$work/commands" > "$work/$tag.out"
    records "$cli" "$work/$tag-records" > "$work/$tag.records" 2>&1
    sed -i "s#$work/$tag-records#RECORDS#g" "$work/$tag.records"
}

run_all "$old" old &
run_all "$new" new
wait
echo "$(grep -c '^== ' "$work/old.out") commands over ${#collections[@]} collections, and the record file session"
status=0
diff "$work/old.out" "$work/new.out" > "$work/diff" || status=1
diff "$work/old.records" "$work/new.records" >> "$work/diff" || status=1
if [ $status -eq 0 ]; then echo "identical"; else head -60 "$work/diff"; fi
exit $status
