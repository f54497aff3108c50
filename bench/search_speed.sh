#!/usr/bin/env bash
# Attempts per second of the layout search on one core, for several builds
# side by side in one run: `optimiser_bench SEED --search-only --repeat R`
# of each build in turn, RUNS rounds, and the median (quartiles) of each
# search. Every run's layout digests must agree between the builds.
#
#   search_speed.sh RUNS REPEAT BUILD... (each BUILD a folder holding bench/optimiser_bench)

set -uo pipefail
export LC_ALL=C
runs=$1 repeat=$2; shift 2
builds=("$@")
out=$(mktemp -d)
for ((round = 1; round <= runs; ++round)); do
    for ((b = 0; b < ${#builds[@]}; ++b)); do
        "${builds[b]}/bench/optimiser_bench" 20 --search-only --repeat "$repeat" >"$out/$round-$b.txt" || exit 1
    done
done
digests=$(for f in "$out"/*.txt; do grep -o 'digest [0-9a-f]*' "$f" | tr '\n' ' '; echo; done | sort -u | wc -l)
echo "runs per build: $runs, each search repeated $repeat times; distinct digest sets over all runs: $digests"
printf '| search |'; for b in "${builds[@]}"; do printf ' %s |' "$b"; done; echo
printf '|---|'; for _ in "${builds[@]}"; do printf -- '---:|'; done; echo
while read -r search; do
    printf '| %s |' "$search"
    for ((b = 0; b < ${#builds[@]}; ++b)); do
        cat "$out"/*-"$b".txt | grep "^$search" | sed -E 's/.* ([0-9]+) attempts\/s.*/\1/' | sort -n |
            awk '{ v[NR] = $1 } END { printf " %d (%d - %d) |", v[int((NR + 1) / 2)], v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)] }'
    done
    echo
done < <(grep -o '^[A-Za-z]* *rotation o[nf]*' "$out/1-0.txt")
rm -rf "$out"
