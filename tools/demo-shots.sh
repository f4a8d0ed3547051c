#!/usr/bin/env bash
# Screenshots of the demos, to see that a change left the skinned controls looking and behaving
# as they did. Two modes:
#   tools/demo-shots.sh BIN_DIR OUT_DIR [DEMO...]
#     runs each *_demo of BIN_DIR (or only the named ones) on an Xvfb screen of its own with HOME
#     (also its working folder) and TMPDIR in a fresh folder, waits until its windows are up and the screen holds still, saves
#     OUT_DIR/<demo>.png, then takes the demo's few fixed pointer steps (a hover, a held press, an
#     opened menu), each saved as OUT_DIR/<demo>-<step>.png, and closes it. Demos that stage
#     several dialogs by themselves also save their stages (OUT_DIR/<demo>-stage-N.png).
#   tools/demo-shots.sh --compare DIR_A DIR_B DIFF_DIR
#     compares the PNG files of the same name with ImageMagick (compare -metric AE), writes
#     DIFF_DIR/<name>.png for each that differs and prints a table; exits 1 when any differs.
# Needs Xvfb, xdotool, xwd and ImageMagick (tools/install-deps.sh).
set -euo pipefail

usage() {
  echo "usage: $0 BIN_DIR OUT_DIR [DEMO...] | $0 --compare DIR_A DIR_B DIFF_DIR" >&2
  exit 2
}

# One row per demo: name | arguments | steps after the first shot.
# The arguments keep each demo up well past its shots; a demo whose own timers stage what it shows
# gets the time that spaces its stages. Steps, separated by ';':
#   settle S          wait S seconds before the first shot (for a demo that opens a menu itself)
#   hover X Y         move the pointer there           hold X Y   press the left button there
#   click X Y         press and release there          key KEYS   type xdotool key names
#   shot NAME         save OUT_DIR/<demo>-NAME.png once the screen holds still
#   wait S            sleep S seconds                  release    let go of the left button
#   own               the demo saves its stages itself and ends by itself: wait for it
# Coordinates are the screen's: every demo places its windows itself.
# Moving pictures never hold still; their regions are painted over (mask X Y W H) so that the shots
# compare: skinobjects' and skinvalues' animations, skinlabels' clock, ex's blinking label (where
# the old and the new layout put it), vclviews' caret, and skinpickers' date edit, which shows the
# day. skinobjects' gauge fills for five seconds first. skincalendar shows the current month. The
# shell demos make their sample folders in /tmp itself, so their trees show whatever else lies there.
demos=(
  "skincontrols|60|hold 187 95; shot held; release"
  "skinboxctrls|60|hover 100 213; shot hover"
  "skinobjects|60|settle 6; mask 328 76 20 24; hover 427 48; shot hover"
  "skinstates|60|settle 1; hover 175 93; shot hover"
  "skintabs|60|hover 293 79; shot hover"
  "skinforms_client|60|hover 73 95; shot hover"
  "skinforms_mdi|tile 60|click 780 274; shot activated"
  "menubar|60|settle 1.5; hover 161 96; shot tracked"
  "mainmenu|60|settle 2; hover 350 250; key Down; key Right; shot submenu"
  "skinmessage|4 OUT-stage.png|own"
  "menubuttons|60|hold 80 90; shot held; release"
  "skinlabels|60|mask 80 262 82 26"
  "skinspecialedits|60|"
  "skinvalues|60|mask 129 118 40 40"
  "skinviews|60|"
  "skinpanels|60|"
  "skinbars|60|"
  "skinpages|60|click 191 65; shot tab"
  "shelltree|4 OUT-stage.png|own"
  "shellviews|8 OUT-stage.png|own"
  "skincalendar|60|"
  "skincolour|60|"
  "skinpickers|60|mask 62 205 130 18; click 246 88; shot dropped"
  "filedialog|4 OUT-stage.png|own"
  "moredialogs|4 OUT-stage.png|own"
  "ex|60|mask 70 453 145 18; mask 70 533 145 18"
  "bmp32|60|"
  "app_dialogs|4 OUT-stage.png|own"
  "app_advance|3 OUT-stage.png|own"
  "vclviews|60|mask 54 340 3 16"
)

# The screen's hash with the demo's masked regions painted over, to tell when it holds still.
screen_hash() {
  local -a draw=()
  local rect x y w h
  for rect in "${masks[@]}"; do
    read -r x y w h <<<"$rect"
    draw+=(-draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))")
  done
  xwd -root -silent | convert xwd:- -fill '#ff00ff' "${draw[@]}" rgb:- | md5sum | cut -d' ' -f1
}

# Waits until the screen has held still for a second (up to 10 seconds); says so when it did not.
settle() {
  local last="" now same=0
  for _ in $(seq 40); do
    now=$(screen_hash)
    if [ "$now" = "$last" ]; then
      same=$((same + 1))
      if [ "$same" -ge 4 ]; then return 0; fi
    else
      same=0
    fi
    last=$now
    sleep 0.25
  done
  echo "  (the screen kept changing)"
}

# Saves the screen as $1, with the demo's masked regions painted over.
shoot() {
  local file=$1 rect x y w h
  import -window root "$file"
  for rect in "${masks[@]}"; do
    read -r x y w h <<<"$rect"
    mogrify -fill '#ff00ff' -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" "$file"
  done
  echo "  $(basename "$file")"
}

start_server() {
  local displayfile=$work/display
  : >"$displayfile"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -br 3>"$displayfile" 2>"$work/xvfb.log" &
  server=$!
  for _ in $(seq 200); do
    if [ -s "$displayfile" ] || ! kill -0 "$server" 2>/dev/null; then break; fi
    sleep 0.05
  done
  DISPLAY=":$(tr -dc 0-9 <"$displayfile")"
  if [ "$DISPLAY" = ":" ]; then
    cat "$work/xvfb.log" >&2
    echo "Xvfb could not start" >&2
    exit 1
  fi
  export DISPLAY
}

stop() {
  local pid=$1
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 40); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
}

# Runs one demo row: first shot, steps, close.
shoot_demo() {
  local name=$1 args=$2 steps=$3 program=$bin/${1}_demo out step verb a b c d file blank own
  local -a argv
  out=$outdir/$name
  read -r -a argv <<<"${args//OUT/$out}"
  masks=()
  own=0
  rm -rf "${work:?}/home" "${work:?}/tmp"
  mkdir -p "$work/home" "$work/tmp"
  echo "$name ${argv[*]}"
  start_server
  blank=$(screen_hash)
  (cd "$work/home" && HOME=$work/home TMPDIR=$work/tmp XDG_CONFIG_HOME=$work/home/.config \
    TARNWICK_DATA_DIR=$work/home/data exec "$program" "${argv[@]}") >"$work/$name.log" 2>&1 &
  demo=$!
  # Up: the screen shows something other than the empty root (up to 20 seconds).
  for _ in $(seq 200); do
    if [ "$(screen_hash)" != "$blank" ] || ! kill -0 "$demo" 2>/dev/null; then break; fi
    sleep 0.1
  done
  IFS=';' read -r -a steplist <<<"$steps"
  for step in "${steplist[@]}"; do
    read -r verb a b c d <<<"$step"
    case $verb in
      settle) sleep "$a" ;;
      mask) masks+=("$a $b $c $d") ;;
      own) own=1 ;;
    esac
  done
  settle
  if [ "$own" = 0 ]; then shoot "$out.png"; fi
  for step in "${steplist[@]}"; do
    read -r verb a b c d <<<"$step"
    case $verb in
      "" | settle | mask) ;;
      hover) xdotool mousemove "$a" "$b" ;;
      hold) xdotool mousemove "$a" "$b" mousedown 1 ;;
      click) xdotool mousemove "$a" "$b" click 1 ;;
      release) xdotool mouseup 1 ;;
      key) xdotool key "$a" ;;
      wait) sleep "$a" ;;
      shot)
        settle
        shoot "$out-$a.png"
        ;;
      own)
        # Stages come at the demo's own pace; give it three minutes at most.
        for _ in $(seq 1800); do
          kill -0 "$demo" 2>/dev/null || break
          sleep 0.1
        done
        for file in "$out"-stage*.png; do
          if [ -f "$file" ]; then echo "  $(basename "$file")"; fi
        done
        ;;
      *)
        echo "unknown step '$verb' for $name" >&2
        exit 2
        ;;
    esac
  done
  stop "$demo"
  stop "$server"
}

compare_dirs() {
  local a=$1 b=$2 diffdir=$3 file name pixels verdict
  mkdir -p "$diffdir"
  printf '%-40s %12s  %s\n' shot pixels verdict
  for file in "$a"/*.png "$b"/*.png; do
    basename "$file"
  done | sort -u | while read -r name; do
    if [ ! -f "$a/$name" ]; then
      printf '%-40s %12s  %s\n' "$name" - "only in $b"
    elif [ ! -f "$b/$name" ]; then
      printf '%-40s %12s  %s\n' "$name" - "only in $a"
    else
      # compare prints the count on standard error and exits 1 when the pictures differ.
      pixels=$(compare -metric AE "$a/$name" "$b/$name" "$diffdir/$name" 2>&1 >/dev/null) || true
      case $pixels in
        0) verdict=same; rm -f "$diffdir/$name" ;;
        *[!0-9.e+]*) verdict="not comparable: $pixels"; pixels=- ;;
        *) verdict=differs ;;
      esac
      printf '%-40s %12s  %s\n' "$name" "$pixels" "$verdict"
    fi
  done | tee "$diffdir/table.txt"
  ! grep -qv ' same$' "$diffdir/table.txt"
}

if [ "${1:-}" = "--compare" ]; then
  [ $# -eq 4 ] || usage
  compare_dirs "$2" "$3" "$4"
  exit $?
fi
[ $# -ge 2 ] || usage
bin=$(cd "$1" && pwd)
mkdir -p "$2"
outdir=$(cd "$2" && pwd)
shift 2
# One fixed working folder, so that the paths the demos show (their home, their temporary files) are
# the same in every run; a second run waits for the first.
work=${TMPDIR:-/tmp}/tarnwick-demo-shots
exec 9>"$work.lock"
flock 9
rm -rf "$work"
mkdir -p "$work"
server=""
demo=""
trap '[ -z "$demo" ] || stop "$demo"; [ -z "$server" ] || stop "$server"; rm -rf "$work"' EXIT
for row in "${demos[@]}"; do
  IFS='|' read -r name args steps <<<"$row"
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
  if [ ! -x "$bin/${name}_demo" ]; then
    echo "$name: not built, skipped"
    continue
  fi
  shoot_demo "$name" "$args" "$steps"
done
