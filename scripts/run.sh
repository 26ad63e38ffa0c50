#!/usr/bin/env bash
# Installs what is missing, builds, and starts Sorvane. Without a display
# (no DISPLAY and no WAYLAND_DISPLAY) it starts the program in a virtual X
# server instead, writes a screenshot of its window to a PNG, prints the
# PNG's path, and closes the program again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh normal
program="$PWD/build/normal/app/sorvane"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi

mkdir -p out
shot="$PWD/out/sorvane-screenshot.png"
display_number=99
while [ -e "/tmp/.X11-unix/X$display_number" ] || [ -e "/tmp/.X$display_number-lock" ]; do
  display_number=$((display_number + 1))
done
export DISPLAY=":$display_number"
Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

QT_QPA_PLATFORM=xcb "$program" &
program_pid=$!
window=$(xdotool search --sync --onlyvisible --pid "$program_pid" --name '^Sorvane$' | head -n 1)
# Until Qt paints it, the window shows the black root behind it, a single
# colour; the first frame (pictures and buttons) has many. Take screenshots
# until one shows more than one colour, for at most 20 seconds.
deadline=$((SECONDS + 20))
until import -window "$window" "$shot" && [ "$(identify -format '%k' "$shot")" -gt 1 ]; do
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "Sorvane's window showed no frame within 20 seconds" >&2
    kill "$program_pid" 2>/dev/null || true
    exit 1
  fi
  sleep 0.1
done
echo "No display here: Sorvane ran in a virtual X server; its window: $shot"
xdotool windowfocus --sync "$window" key Escape >/dev/null 2>&1 || kill "$program_pid"
wait "$program_pid"
