# Sourced by run.sh before the program starts. Qt and the program's private socket keep their
# files in the user's runtime folder ($XDG_RUNTIME_DIR, mode 0700, owned by the user). A session
# without one (root on a fresh machine, a plain ssh login, a container) gets the folder the
# program falls back to anyway, /tmp/velix-<uid>, so Qt warns of nothing and the socket stays
# where the README says. A folder of that name that is not the user's own private folder is not
# taken (the program then finds its socket's place by itself).
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  velix_runtime="/tmp/velix-$(id -u)"
  [ -e "$velix_runtime" ] || [ -L "$velix_runtime" ] || mkdir -m 0700 "$velix_runtime" 2>/dev/null || true
  if [ -d "$velix_runtime" ] && [ ! -L "$velix_runtime" ] &&
     [ "$(stat -c '%u %a' "$velix_runtime" 2>/dev/null)" = "$(id -u) 700" ]; then
    XDG_RUNTIME_DIR="$velix_runtime"
    export XDG_RUNTIME_DIR
  fi
  unset velix_runtime
fi
