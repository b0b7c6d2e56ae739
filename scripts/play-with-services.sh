#!/usr/bin/env bash
# Starts a private Redis and the leaderboard service beside the game, plays online against them,
# and stops both when the game ends. Their data stays in the player's data folder
# (services/redis), kept with append-only persistence, so the boards last between sessions.
# Arguments are passed to the game.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/ensure-packages.sh
cmake --preset release >/dev/null
cmake --build --preset release --target kavorel kavorel-services -j"$(nproc)"

data="${XDG_DATA_HOME:-$HOME/.local/share}/kavorel/services"
mkdir -p "$data/redis"
redis_port="${KAVOREL_REDIS_PORT:-6390}"
service_port="${KAVOREL_SERVICES_PORT:-8090}"

redis-server --port "$redis_port" --bind 127.0.0.1 --dir "$data/redis" --save "" \
  --appendonly yes --appendfsync everysec --logfile "$data/redis.log" --daemonize no &
redis_pid=$!
service_pid=""
stop() {
  [[ -n "$service_pid" ]] && kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null
  kill "$redis_pid" 2>/dev/null && wait "$redis_pid" 2>/dev/null
  return 0
}
trap stop EXIT

for _ in $(seq 50); do
  redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break
  sleep 0.1
done
build/release/services/kavorel-services --redis "127.0.0.1:$redis_port" \
  --listen "127.0.0.1:$service_port" >>"$data/service.log" 2>&1 &
service_pid=$!
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$service_port") 2>/dev/null && break
  sleep 0.1
done
echo "leaderboard service at http://127.0.0.1:$service_port (logs in $data)"
build/release/app/kavorel --services "http://127.0.0.1:$service_port" "$@"
