#!/usr/bin/env bash
# Serves the baked content tree with a real nginx on a free loopback port, and plays the game against it: the first
# start takes the catalogue from that server, and a picture added to the tree then is known at the next start.
# Usage: scripts/check_content_server.sh [PRESET]. Needs nginx, curl and jq, and a built PRESET (release by default).
set -euo pipefail
source "$(dirname "$0")/setup.sh"

preset=${1:-release}
drive=$root/build/$preset/dotloom-drive
tree=$root/build/$preset/content
[[ -x $drive && -d $tree ]] || fail "build the $preset preset first"
nginx=$(command -v nginx || echo /usr/sbin/nginx)
[[ -x $nginx ]] || fail "nginx is missing"

readonly limit=120  # Seconds that any one step may take.
readonly lists=(data/library_6.json data/library_5.json data/testlibrary/lib4.json data/testlibrary/lib4.v2.json
  data/testlibrary/lib5.v2.json data/testlibrary/lib6.v2.json)

scratch=$(mktemp -d)
server=
trap '[[ -z $server ]] || kill "$server" 2>/dev/null; rm -rf "$scratch"' EXIT
cp -a "$tree" "$scratch/www"  # -a keeps the files' dates, which Last-Modified reports.
mkdir -p "$scratch/temp"

# Starts nginx on PORT in the foreground of a background job. Fails when the port is taken.
serve() {
  cat >"$scratch/nginx.conf" <<EOF
daemon off;
master_process off;
pid $scratch/nginx.pid;
error_log $scratch/error.log;
events {}
http {
  access_log $scratch/access.log;
  types { application/json json; image/png png; image/gif gif; }
  default_type application/octet-stream;
  client_body_temp_path $scratch/temp/body;
  proxy_temp_path $scratch/temp/proxy;
  fastcgi_temp_path $scratch/temp/fastcgi;
  uwsgi_temp_path $scratch/temp/uwsgi;
  scgi_temp_path $scratch/temp/scgi;
  server { listen 127.0.0.1:$1; root $scratch/www; }
}
EOF
  "$nginx" -p "$scratch" -c "$scratch/nginx.conf" -e "$scratch/error.log" &
  server=$!
  for _ in {1..50}; do
    curl -fsI "http://127.0.0.1:$1/zeraduv-api-url.json" >/dev/null 2>&1 && return 0
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  server=
  return 1
}

port=
for _ in {1..20}; do
  candidate=$((20000 + RANDOM % 40000))
  if serve "$candidate"; then
    port=$candidate
    break
  fi
done
[[ -n $port ]] || fail "nginx would not start: $(cat "$scratch/error.log" 2>/dev/null)"
host=http://127.0.0.1:$port/

# What the game relies on: every catalogue that a remote switch can choose carries a date, and so do pictures, which
# the game asks for with a double slash.
for list in "${lists[@]}"; do
  curl -fsI --max-time 10 "$host$list" | grep -qi '^last-modified:' || fail "$list has no Last-Modified"
done
newest=$(jq -r '[.[] | select(.type == null)][0].ID' "$scratch/www/data/library_6.json")
curl -fs --max-time 10 -o /dev/null "${host}/images/$newest.png" || fail "//images/$newest.png is not served"

# PLAYS: the game on that server for a while, in real time, since the answers come in real time.
play() {
  printf 'wait 15\nstate\n' | timeout "$limit" "$drive" --real-time --data-dir "$scratch/data" \
    --content-host "$host" --size 540x960 >>"$scratch/game.log" 2>&1 || fail "the game failed: $(cat "$scratch/game.log")"
}

# KNOWS ID: the game's catalogue cache names the picture.
knows() { grep -qaF "$1" "$scratch/data/StreamingAssets/imagesFormatable.bin" 2>/dev/null; }

play
grep -qE "GET /data/(library_[56]|testlibrary/lib[0-9]+(\.v2)?)\.json HTTP/1\.1\" 200" "$scratch/access.log" || fail "the game never took a catalogue from nginx"
knows "$newest" || fail "the game did not keep the served catalogue"

# A new picture, published as the bake would: its file first, then the lists, which get a later date.
added=$(date -u +%Y%m%d)_served_check
cp "$scratch/www/images/$newest.png" "$scratch/www/images/$added.png"
for list in "${lists[@]}"; do
  jq -c --arg id "$added" '[{ID: $id, category: "1"}] + .' "$scratch/www/$list" >"$scratch/list.json"
  mv "$scratch/list.json" "$scratch/www/$list"
  touch -d '+2 seconds' "$scratch/www/$list"
done
knows "$added" && fail "the picture was known before it was added"

play
knows "$added" || fail "the picture added to the server did not reach the game: $(cat "$scratch/game.log")"
kill "$server"
wait "$server" 2>/dev/null || true
server=
echo "The game took its catalogue from nginx on port $port, and found the picture added there."
