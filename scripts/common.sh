# Shared by the set-up scripts: run as root directly, otherwise through sudo.
as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# Debian architectures for multiarch packages; added before the one update.
# Adding one changes the machine beyond this tree (apt fetches its package
# lists from then on), so it is said, with the reason, and never done twice.
# ADD_ARCHITECTURE_REASON names what needs it.
add_architecture() {
  grep -qx "$1" <<<"$(dpkg --print-architecture; dpkg --print-foreign-architectures)" && return
  echo "adding the dpkg architecture $1 (dpkg --add-architecture $1) for ${ADD_ARCHITECTURE_REASON:-its libraries}; dpkg --remove-architecture $1 undoes it"
  as_root dpkg --add-architecture "$1"
}

install_packages() {
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"
}

# The example and the tests read German decimal commas and check two
# character sets of the failure report.
make_locales() {
  for spec in "de_DE UTF-8 de_DE.UTF-8" "de_DE ISO-8859-1 de_DE.ISO-8859-1"; do
    set -- $spec
    if ! grep -qix "$(echo "$3" | tr -d '-' | tr 'A-Z' 'a-z')" <<<"$(locale -a 2>/dev/null)"; then
      as_root localedef -i "$1" -f "$2" "$3"
    fi
  done
}
