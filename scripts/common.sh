# Shared helpers of the build scripts: staged, timed and bounded steps.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${VISTREL_JOBS:-$(nproc)}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/vistrel-ccache}
# Paths relative to the checkout, so that clones and worktrees share cached objects.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}

# stage NAME SECONDS COMMAND...: runs COMMAND under a time limit and prints how long it took.
stage() {
  local name=$1 limit=$2; shift 2
  local start=$SECONDS rc=0
  echo "== $name"
  timeout --kill-after=30 "$limit" bash -c '"$@"' stage "$@" || rc=$?
  echo "== $name: $((SECONDS - start)) s (exit $rc)"
  [ $rc -eq 124 ] && echo "== $name: timed out after $limit s"
  return $rc
}

# configure DIR [CMAKE ARGS...]
configure() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}
export root CCACHE_DIR CCACHE_BASEDIR
export -f configure

# Starts Xvfb on a free display with an X authority file of its own holding a fresh cookie, and
# exports DISPLAY and XAUTHORITY; stop_display ends it and removes the file.
start_display() {
  local n
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  xvfb_auth=$(mktemp)
  xauth -q -f "$xvfb_auth" add ":$n" . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
  timeout 86400 Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp -auth "$xvfb_auth" >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n" XAUTHORITY="$xvfb_auth"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && return 0; sleep 0.1; done
  echo "Xvfb did not start" >&2
  return 1
}

stop_display() {
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  [ -n "${xvfb_auth:-}" ] && rm -f "$xvfb_auth"
  xvfb_pid=""
  xvfb_auth=""
  return 0
}

# Starts Xvfb when no display is reachable, for the gui-labelled tests.
ensure_display() {
  if [ -n "${DISPLAY:-}" ]; then return 0; fi
  trap stop_display EXIT
  start_display
}
