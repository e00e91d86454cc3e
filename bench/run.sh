#!/usr/bin/env bash
# Builds the benchmark in Release (build-bench/), generates layouts of 10 and
# 100 MB there (never in the source tree) and prints the table of bench/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-bench
source scripts/jobs.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVRIK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target tavrik-bench tavrik-genlayout tavrik-planbench \
  tavrik-selectionbench >/dev/null
layouts="$build/layouts"
mkdir -p "$layouts"
gen() {  # name size-MB extra-args...
  local file="$layouts/$1.anl3"
  [ -f "$file" ] || "$build/bench/tavrik-genlayout" "$2" "$file" "${@:3}" >/dev/null
  echo "$file"
}
files=("$(gen gen10 10)" "$(gen gen100 100)" "$(gen gen100-utf8 100 --utf8 --seed 2)")

echo "| layout | size | pugixml read+parse | Tavrik load | load ratio | pugixml write | Tavrik save | save ratio | peak memory of load | memory ratio |"
echo "|---|---|---|---|---|---|---|---|---|---|"
declare -A outputs
for f in "${files[@]}"; do
  out=$("$build/bench/tavrik-bench" "$f" --runs 5)
  outputs[$f]=$out
  awk -v name="$(basename "$f")" '
    /^file /                { size = $(NF-1) " MB" }
    /^pugixml read \+ parse/ { parse = $(NF-1) " s" }
    /^pugixml write/         { write = $(NF-1) " s" }
    /^Tavrik load  /         { load = $3 " s" }
    /^Tavrik save/           { save = $3 " s" }
    /^Tavrik load, peak/     { mem = $(NF-3) " MB" }
    /^load_ratio=/ {
      split($1, l, "="); split($2, s, "="); split($3, m, "=")
      printf "| %s | %s | %s | %s | **%s** | %s | %s | **%s** | %s | **%s** |\n", name, size, parse, load, l[2], write, save, s[2], mem, m[2]
    }' <<<"$out"
done

# the opening the user runs (the layout window's core: reading, repairs and
# checks, bitmaps, view) beside the model's load
echo
echo "| layout | Tavrik load | Tavrik open (window core) | open ratio | peak memory of load | peak memory of opening | memory ratio |"
echo "|---|---|---|---|---|---|---|"
for f in "${files[@]}"; do
  awk -v name="$(basename "$f")" '
    /^Tavrik load  /              { load = $3 " s" }
    /^Tavrik open \(window core\)/ { open = $5 " s"; ratio = $7 }
    /^Tavrik load, peak/          { mem = $(NF-3) " MB" }
    /^Tavrik open, peak/          { omem = $(NF-3) " MB"; oratio = $(NF-1) }
    END { printf "| %s | %s | %s | **%s** | %s | %s | **%s** |\n", name, load, open, ratio, mem, omem, oratio }' <<<"${outputs[$f]}"
done

# one full drawing of the plan onto a layout window's 1920 × 1080 picture (offscreen),
# and the model's share of it
echo
echo "| layout | DrawAll, zoom 1 | of it the model | DrawAll, zoom 8 | of it the model |"
echo "|---|---|---|---|---|"
for f in "${files[0]}" "${files[1]}"; do
  out=$(QT_QPA_PLATFORM=offscreen "$build/bench/tavrik-planbench" "$f" --runs 15 2>/dev/null)
  awk -v name="$(basename "$f")" '
    /^plan_ms_zoom1=/ {
      split($1, a, "="); split($2, b, "="); split($3, c, "="); split($4, d, "=")
      printf "| %s | %.0f ms | %.0f ms | %.0f ms | %.0f ms |\n", name, a[2], b[2], c[2], d[2]
    }' <<<"$out"
done

# the mouse tools: one drag step of the move tool (the selection drawn twice,
# inverting) and selecting everything / inverting the selection
echo
echo "| layout | drag step, 1,000 selected | drag step, all selected | Alles auswählen | Umkehren |"
echo "|---|---|---|---|---|"
for f in "${files[0]}" "${files[1]}"; do
  plan=$(QT_QPA_PLATFORM=offscreen "$build/bench/tavrik-planbench" "$f" --runs 15 2>/dev/null)
  sel=$("$build/bench/tavrik-bench" "$f" --runs 5 2>/dev/null)
  awk -v name="$(basename "$f")" '
    /^plan_ms_zoom1=/ {
      for (i = 1; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] }
      drag1 = v["drag_ms_1000"]; dragAll = v["drag_ms_all"]
    }
    /^Tavrik select everything/ { all = $4 " s" }
    /^Tavrik invert the selection/ { inv = $5 " s" }
    END { printf "| %s | %.1f ms | %.0f ms | %s | %s |\n", name, drag1, dragAll, all, inv }' <<<"$plan"$'\n'"$sel"
done

# the selection's own bookkeeping with 100,000 objects, without a layout
echo
echo "| objects | add every object | remove every second | walk the rest in order | clear |"
echo "|---|---|---|---|---|"
"$build/bench/tavrik-selectionbench" --count 100000 --runs 5 | awk '
  /^add_ms=/ {
    for (i = 1; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] }
    printf "| %d | %.1f ms | %.1f ms | %.1f ms | %.1f ms |\n", v["count"], v["add_ms"], v["remove_ms"], v["walk_ms"], v["clear_ms"]
  }'
