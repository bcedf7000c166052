#!/usr/bin/env bash
# logic_play wins every level of a data folder by itself, for each of a number of seeds.
# Usage: check-logic-play-wins.sh LOGIC_PLAY DATA_PARENT [SEEDS]
#   DATA_PARENT holds the "data" folder; every level file under data/logic/levels (a file with a
#   <level> element; the campaign's description and the mini-games' boards are not levels) is played
#   with the seeds 1 to SEEDS (default 10).
set -u
play=$1
parent=$2
seeds=${3:-10}
cd "$parent" || exit 1
mapfile -t levels < <(find data/logic/levels -name '*.xml' ! -name campaign.xml -exec grep -l '<level[ >]' {} + | sort)
if [ ${#levels[@]} -eq 0 ]; then
  echo "no level under $parent/data/logic/levels"
  exit 1
fi
won=0
lost=0
for file in "${levels[@]}"; do
  level=${file%.xml}
  for seed in $(seq 1 "$seeds"); do
    if output=$("$play" --data "$parent" --seed "$seed" "$level" 2>&1); then
      won=$((won + 1))
    else
      lost=$((lost + 1))
      echo "lost: $level with seed $seed"
      tail -n 5 <<<"$output"
    fi
  done
done
echo "$won won, $lost lost"
[ "$lost" -eq 0 ]
