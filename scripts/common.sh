# Shared helpers of the build scripts: staged, timed and bounded steps.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${VISTREL_JOBS:-$(nproc)}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/vistrel-ccache}
# Paths relative to the checkout, so that clones and worktrees share cached objects.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
# Objects compiled in one clone serve another: the compiler's working folder is left out of the hash.
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# The test programs are compiled with a precompiled header, which ccache caches only with these.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}

# stage NAME SECONDS COMMAND...: runs COMMAND under a time limit and prints how long it took, in
# wall-clock seconds and in processor seconds (user and system, of every process it waited for);
# stage_table prints one line for each stage run so far.
stage_names=()
stage_walls=()
stage_cpus=()
stage_codes=()
stage() {
  local name=$1 limit=$2; shift 2
  local start=$SECONDS rc=0 cpu_start
  read_children_cpu
  cpu_start=$children_cpu_ms
  echo "== $name"
  timeout --kill-after=30 "$limit" bash -c '"$@"' stage "$@" || rc=$?
  read_children_cpu
  local wall=$((SECONDS - start)) cpu=$(((children_cpu_ms - cpu_start + 500) / 1000))
  echo "== $name: $wall s, processor $cpu s (exit $rc)"
  [ $rc -eq 124 ] && echo "== $name: timed out after $limit s"
  stage_names+=("$name")
  stage_walls+=("$wall")
  stage_cpus+=("$cpu")
  stage_codes+=("$rc")
  return $rc
}

# read_children_cpu sets children_cpu_ms to the user and system time of every child this shell has
# waited for, in milliseconds. Only the shell's own `times` knows it (a command substitution is a new
# process with no children of its own), so its numbers go through a file.
read_children_cpu() {
  local file
  file=$(mktemp)
  times >"$file"
  # The second line holds the children's user and system times, as 1m2.345s 0m0.678s.
  children_cpu_ms=$(sed -n 2p "$file" | awk '{ total = 0
    for (i = 1; i <= 2; i++) { split($i, t, "m"); sub("s", "", t[2]); total += t[1] * 60 + t[2] }
    printf "%d\n", total * 1000 }')
  rm -f "$file"
}

stage_table() {
  [ ${#stage_names[@]} -eq 0 ] && return 0
  local i wall=0 cpu=0
  printf '\n%-26s %9s %14s %5s\n' "stage" "wall (s)" "processor (s)" "exit"
  for i in "${!stage_names[@]}"; do
    printf '%-26s %9d %14d %5d\n' "${stage_names[$i]}" "${stage_walls[$i]}" "${stage_cpus[$i]}" "${stage_codes[$i]}"
    wall=$((wall + stage_walls[i]))
    cpu=$((cpu + stage_cpus[i]))
  done
  printf '%-26s %9d %14d\n' "all stages" "$wall" "$cpu"
  printf '(%s cores, %d jobs)\n' "$(nproc)" "$jobs"
}

# configure DIR [CMAKE ARGS...]: the optimised build. The scripts' builds carry line tables only
# (-g1), enough for a backtrace with files and lines at a quarter of the size of full debug
# information, and treat warnings as errors; a build configured by hand keeps RelWithDebInfo's -g
# and only warns.
configure() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVISTREL_WERROR=ON \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    "$@" >/dev/null
}

# configure_checked DIR [CMAKE ARGS...]: a build whose only use is to run under the sanitizers
# (the sanitizer and fuzz builds): -O1, which the sanitizers' own guides suggest, and the test
# programs' own files at -O0, a third less compile time than -O1 for code that only calls the code
# under test.
configure_checked() {
  local dir=$1; shift
  configure "$dir" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
    -DVISTREL_TEST_FLAGS=-O0 -DVISTREL_BENCH=OFF "$@"
}

# configure_fuzz DIR: the libFuzzer targets, with clang, and all code instrumented for fuzzing.
configure_fuzz() {
  configure_checked "$1" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVISTREL_FUZZ=ON
}

# configure_sanitized DIR: the sanitizer build of CI, which runs the unit tests, each program in a
# few processes, and, with clang, builds the fuzz targets to run over their seeds. It is built with
# clang where clang is installed: clang compiled a test file under the sanitizers in about a third
# of GCC's time, and one clang build serves both the tests and the fuzz targets.
configure_sanitized() {
  local dir=$1; shift
  if command -v clang++ >/dev/null; then
    # A build folder configured for another compiler starts again (CMake keeps the first one).
    if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++' "$dir/CMakeCache.txt"; then
      rm -f "$dir/CMakeCache.txt"
    fi
    configure_checked "$dir" -DVISTREL_SANITIZE=ON -DVISTREL_TEST_BATCHES=ON -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DVISTREL_FUZZ=ON -DVISTREL_FUZZ_COVERAGE=OFF "$@"
  else
    configure_checked "$dir" -DVISTREL_SANITIZE=ON -DVISTREL_TEST_BATCHES=ON "$@"
  fi
}

# The sanitizers' settings for every program run from the sanitizer and fuzz builds.
sanitizer_env() {
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp":print_suppressions=0
}

export root CCACHE_DIR CCACHE_BASEDIR CCACHE_NOHASHDIR CCACHE_SLOPPINESS
export -f configure configure_checked configure_fuzz configure_sanitized

# start_xvfb AUTH: starts Xvfb on a free display whose cookie goes into the X authority file AUTH;
# sets xvfb_started_pid and xvfb_started_display (":N").
start_xvfb() {
  local auth=$1 n lock holder_parent pid
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    xauth -q -f "$auth" add ":$n" . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
    timeout 86400 Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp -auth "$auth" >/dev/null 2>&1 &
    pid=$!
    # The display is ours once the server holding its lock is the one started here: another run
    # starting at the same moment may have taken the number, and then this server exits. The lock
    # names the server's process, whose parent (the fourth field of its stat) is the timeout
    # started here.
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      lock=$({ tr -dc '0-9' < "/tmp/.X$n-lock"; } 2>/dev/null || true)
      holder_parent=""
      [ -n "$lock" ] && { read -r _ _ _ holder_parent _ < "/proc/$lock/stat"; } 2>/dev/null
      if [ -e "/tmp/.X11-unix/X$n" ] && [ "$holder_parent" = "$pid" ]; then
        xvfb_started_pid=$pid
        xvfb_started_display=":$n"
        return 0
      fi
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  echo "Xvfb did not start" >&2
  return 1
}

# Starts Xvfb on a free display with an X authority file of its own holding a fresh cookie, and
# exports DISPLAY and XAUTHORITY; stop_display ends it and removes the file.
start_display() {
  [ -n "${xvfb_auth:-}" ] || xvfb_auth=$(mktemp)
  start_xvfb "$xvfb_auth" || return 1
  xvfb_pid=$xvfb_started_pid
  export DISPLAY=$xvfb_started_display XAUTHORITY="$xvfb_auth"
}

# Starts a second Xvfb with openbox managing it and exports VISTREL_WM_DISPLAY: the gui tests named
# *_wm_test.cpp run there, where a window manager stacks, places, decorates and focuses the windows
# as on a desktop; the other gui tests keep the bare display of start_display. Its cookie goes into
# the same authority file, so XAUTHORITY serves both. stop_display ends it too.
start_wm_display() {
  if [ -z "${xvfb_auth:-}" ]; then
    # A file of our own, holding the cookies of the display already in use too.
    xvfb_auth=$(mktemp)
    local existing=${XAUTHORITY:-$HOME/.Xauthority}
    [ -n "${DISPLAY:-}" ] && [ -r "$existing" ] && cat "$existing" >"$xvfb_auth"
  fi
  start_xvfb "$xvfb_auth" || return 1
  wm_xvfb_pid=$xvfb_started_pid
  export VISTREL_WM_DISPLAY=$xvfb_started_display XAUTHORITY="$xvfb_auth"
  # The window manager's own configuration is Debian's default; nothing of the user's is read.
  wm_config=$(mktemp -d)
  DISPLAY=$VISTREL_WM_DISPLAY XDG_CONFIG_HOME=$wm_config timeout 86400 openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  # The tests wait for the window manager to announce itself on the display; a window manager that
  # could not start is reported here.
  sleep 0.3
  if ! kill -0 "$wm_pid" 2>/dev/null; then
    echo "openbox did not start on $VISTREL_WM_DISPLAY" >&2
    return 1
  fi
}

stop_display() {
  local pid
  for pid in "${wm_pid:-}" "${wm_xvfb_pid:-}" "${xvfb_pid:-}"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [ -n "${xvfb_auth:-}" ] && rm -f "$xvfb_auth"
  [ -n "${wm_config:-}" ] && rm -rf "$wm_config"
  wm_config=""
  xvfb_pid=""
  wm_xvfb_pid=""
  wm_pid=""
  xvfb_auth=""
  return 0
}

# Starts what the gui-labelled tests need and is not there yet: Xvfb when no display is reachable,
# and the window manager's display when VISTREL_WM_DISPLAY names none.
ensure_display() {
  if [ -n "${DISPLAY:-}" ] && [ -n "${VISTREL_WM_DISPLAY:-}" ]; then return 0; fi
  trap stop_display EXIT
  if [ -z "${DISPLAY:-}" ]; then start_display || return 1; fi
  if [ -z "${VISTREL_WM_DISPLAY:-}" ]; then start_wm_display || return 1; fi
}
