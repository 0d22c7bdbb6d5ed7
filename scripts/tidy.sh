#!/usr/bin/env bash
# Runs clang-tidy-19 with .clang-tidy over the sources of the latest day's commits (by committer date, counted back
# from HEAD's own, so that a fresh clone checks the same files), or over every source with --all. A changed header is
# checked through its own .cpp or, failing that, the first source that includes it. Fails on any finding.
# Needs the release build's compile_commands.json; it builds the precompiled headers that the commands name.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
cd "$root"

all=0
case ${1-} in
  --all) all=1 ;;
  "") ;;
  *) fail "usage: scripts/tidy.sh [--all]" ;;
esac

db=build/release/compile_commands.json
[[ -f $db ]] || fail "no $db: run ./test.sh (or configure the release preset) first"
command -v clang-tidy-19 >/dev/null || fail "clang-tidy-19 is missing: install it (scripts/packages.txt lists it)"
ninja -C build/release dotloom_pch dotloom_test_pch >/dev/null

if ((all)); then
  changed=$(git ls-files -- src tools tests bench)
else
  since=$(($(git log -1 --format=%ct HEAD) - 24 * 60 * 60))
  changed=$(git log --since="@$since" --format= --name-only --diff-filter=AMR HEAD -- src tools tests bench | sort -u)
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "$changed" >"$out/changed"

# The sources to check, one a line: those of the build among the changed files.
sources=$(python3 - "$db" "$out/changed" <<'PY'
import json, os, subprocess, sys
root = os.getcwd()
built = {os.path.relpath(e['file'], root) for e in json.load(open(sys.argv[1]))}
wanted = []
for name in open(sys.argv[2]).read().split():
    if not os.path.exists(name):
        continue
    if name.endswith('.cpp'):
        if name in built:
            wanted.append(name)
    elif name.endswith('.h'):
        own = name[:-2] + '.cpp'
        if own in built:
            wanted.append(own)
            continue
        included = name.split('/', 1)[1]  # as the include folders src, tests, tools and bench name it
        users = subprocess.run(['git', 'grep', '-l', '-F', f'#include "{included}"', '--', '*.cpp'],
                               capture_output=True, text=True).stdout.split()
        wanted += [u for u in users if u in built][:1]
print('\n'.join(dict.fromkeys(wanted)))
PY
)
if [[ -z $sources ]]; then
  echo "tidy: no source changed in the latest day"
  exit 0
fi

count=$(wc -l <<<"$sources")
echo "tidy: $count sources at -P $(nproc)"
xargs -P "$(nproc)" -I{} sh -c 'clang-tidy-19 -p build/release --quiet "$2" > "$1/$(echo "$2" | tr / _).log" 2>&1 ||
  echo "$2" >> "$1/failed"' _ "$out" {} <<<"$sources"

findings=$(cat "$out"/*.log | grep -E '(warning|error): ' | sed "s|$root/||" | sort -u || true)
if [[ -n $findings || -s $out/failed ]]; then
  cat "$out"/*.log | grep -vE '^[0-9]+ warnings? generated\.$' | sed "s|$root/||" || true
  echo "tidy: $(grep -c . <<<"$findings") findings in $(sort -u "$out/failed" 2>/dev/null | wc -l) of $count sources" >&2
  exit 1
fi
echo "tidy: clean"
