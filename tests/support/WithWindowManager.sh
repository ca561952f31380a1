#!/bin/sh
# Runs a test program on an X display of its own with a window manager that frames its windows, as on a
# desktop: Xvfb on a free display number, openbox on it, the program through Qt's X11 backend. Listing the
# tests needs no display. Without Xvfb or openbox the program runs offscreen with VT_NO_WINDOW_MANAGER set,
# and the tests that need the frames skip themselves.
case " $* " in
*" --gtest_list_tests "*) exec "$@" ;;
esac
if ! command -v Xvfb >/dev/null 2>&1 || ! command -v openbox >/dev/null 2>&1; then
  VT_NO_WINDOW_MANAGER=1 QT_QPA_PLATFORM=offscreen exec "$@"
fi

folder=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
xvfb=$!
for _ in $(seq 1 100); do
  [ -s "$folder/display" ] && break
  sleep 0.05
done
if [ ! -s "$folder/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$folder/xvfb.log" >&2
  kill "$xvfb" 2>/dev/null
  rm -rf "$folder"
  exit 1
fi
DISPLAY=:$(cat "$folder/display")
export DISPLAY
# openbox with its built-in defaults, not a configuration of the user's.
XDG_CONFIG_HOME="$folder" openbox --sm-disable 2>"$folder/openbox.log" &
wm=$!
sleep 0.5

QT_QPA_PLATFORM=xcb "$@"
status=$?
kill "$wm" "$xvfb" 2>/dev/null
wait "$wm" "$xvfb" 2>/dev/null
rm -rf "$folder"
exit "$status"
