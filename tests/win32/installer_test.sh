#!/usr/bin/env bash
# installer_test.sh MSI EXAMPLES EXPECTED GUIDE
#
# The round trip of the Windows installer MSI under Wine, in a fresh prefix
# of its own (of a 32-bit Windows for the 32-bit package): installed, it
# holds what the guide GUIDE names, with the guide in the Start menu; the
# programs run by name, from PATH, in another folder, on the example
# settings file in EXAMPLES and write the series files in EXPECTED; the
# guide's own Windows commands (its bat blocks) do what it says; an older
# version of the package is replaced by MSI as an upgrade; each removal
# leaves nothing behind, neither a file nor the uninstall entry or any other
# registry value of the package, and the system PATH is byte for byte what
# it was, also when it was empty or ended in ';'.
set -uo pipefail
msi=$(realpath "$1") examples=$(realpath "$2") expected=$(realpath "$3") guide=$(realpath "$4")
here=$(dirname "$(realpath "$0")")
export WINEDEBUG=-all
# Wine would copy each Start menu entry into the desktop's menus of this
# machine's user, outside the prefix.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"

scratch=$(mktemp -d)
export WINEPREFIX=$scratch/prefix
cleanup() {
  bash "$here/wine_prefix.sh" stop "$WINEPREFIX"
  rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL [$(basename "$msi")]: $*"
  failures=$((failures + 1))
}

case "$(msiinfo suminfo "$msi" | sed -n 's/^Template: //p')" in
  x64\;*) view=/reg:64 folder='Program Files' ;;
  Intel\;*) export WINEARCH=win32; view='' folder='Program Files' ;;
  *) echo "$msi: not a package for x86 or x64"; exit 1 ;;
esac
install_dir="C:\\$folder\\orvexport\\"
unix_dir="$WINEPREFIX/drive_c/$folder/orvexport"
bash "$here/wine_prefix.sh" start "$WINEPREFIX"

# reg ARGUMENTS...: reg.exe in the registry view of the package, without
# carriage returns.
reg() { wine reg "$@" ${view:+"$view"} 2>/dev/null | tr -d '\r'; }
environment='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
# The value as reg.exe shows it, with its type: compared byte for byte.
system_path_line() { reg query "$environment" /v PATH | grep -i '^ *PATH '; }
system_path() { system_path_line | sed -n 's/^ *PATH *REG_[A-Z_]*SZ *//p'; }
set_system_path() { wine reg add "$environment" /v PATH /t REG_EXPAND_SZ /d "$1" /f ${view:+"$view"} >/dev/null 2>&1 </dev/null; }
# The uninstall entries of orvexport, one line each: its display version.
uninstall_entries() {
  local key
  for key in $(reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' | grep -i 'Uninstall\\.'); do
    if reg query "$key" /v DisplayName | grep -q 'REG_SZ *orvexport$'; then
      reg query "$key" /v DisplayVersion | sed -n 's/^ *DisplayVersion *REG_SZ *//p'
    fi
  done
}
# path_entries: how often the install folder is on the system PATH.
path_entries() { system_path | tr ';' '\n' | grep -cixF "$install_dir"; }
msiexec() { wine msiexec "$@" /qn >"$scratch/msiexec.out" 2>&1 </dev/null || fail "msiexec $*: status $?"; }

original_path=$(system_path)
[ -n "$original_path" ] || fail "no system PATH before the install"
version=$(msiinfo export "$msi" Property | tr -d '\r' | sed -n 's/^ProductVersion\t//p')
# What the guide names beside the programs, in the package's file table.
installed_files=(orvexport.exe orvcheck.exe A_Orvalek.orv orvplot.gp Anleitung.html LIESMICH.txt README.txt LICENSE.txt)
file_table=$(msiinfo export "$msi" File | tr -d '\r' | cut -f 3)
for file in "${installed_files[@]}"; do
  grep -qxF "$file" <<<"$file_table" || fail "the package's File table lacks $file"
done
# The Start menu's folder orvexport with the guide, for all users or for
# the one installing (Wine takes the latter).
start_menu_entries() { find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/orvexport*' | sort; }

expect_installed() {  # expect_installed VERSION WHEN
  [ "$(uninstall_entries)" = "$1" ] || fail "$2, uninstall entries: $(uninstall_entries | tr '\n' ' ')"
  [ "$(path_entries)" = 1 ] || fail "$2, the install folder is $(path_entries) times on PATH: $(system_path)"
  for file in "${installed_files[@]}"; do
    [ -f "$unix_dir/$file" ] || fail "$2, $file is not installed"
  done
  start_menu_entries | grep -q '/orvexport/Anleitung\.lnk$' || fail "$2, no guide in the Start menu: $(start_menu_entries)"
}
expect_removed() {  # expect_removed WHEN PATH_LINE_BEFORE
  [ ! -e "$unix_dir" ] || fail "$1, left: $(ls -A "$unix_dir")"
  [ "$(path_entries)" = 0 ] || fail "$1, the install folder is still on PATH: $(system_path)"
  [ "$(system_path_line)" = "$2" ] || fail "$1, PATH is [$(system_path_line)], it was [$2]"
  [ -z "$(uninstall_entries)" ] || fail "$1, uninstall entry left: $(uninstall_entries)"
  [ -z "$(start_menu_entries)" ] || fail "$1, left in the Start menu: $(start_menu_entries)"
}

path_before=$(system_path_line)
msiexec /i "$(winepath -w "$msi")"
expect_installed "$version" "after the install"
msiexec /i "$(winepath -w "$msi")"
expect_installed "$version" "after installing it a second time"
mkdir "$scratch/books"
cp "$examples/A_Orvalek.orv" "$scratch/books/"
(cd "$scratch/books" && LC_ALL=de_DE.UTF-8 wine cmd /c orvexport >"$scratch/out" 2>"$scratch/err" </dev/null) ||
  fail "orvexport from PATH: status $?"
[ ! -s "$scratch/out" ] && [ ! -s "$scratch/err" ] || fail "orvexport was not silent: $(head -c 300 "$scratch/out" "$scratch/err")"
for name in OrvA.dat OrvB.dat; do
  cmp -s "$expected/$name" "$scratch/books/$name" || fail "$name from the installed program differs"
done
# The example lacks one Sozialanteil, which orvcheck finds.
status=0
(cd "$scratch/books" && LC_ALL=de_DE.UTF-8 wine cmd /c orvcheck >"$scratch/check" 2>&1 </dev/null) || status=$?
[ "$status" = 2 ] && LC_ALL=C grep -q '^A_Orvalek.orv:33: Fehler W002: .* Sozialanteil' "$scratch/check" || fail "orvcheck from PATH: status $status"
# The texts open in Notepad: CR LF, and the guide's text starts with a byte
# order mark.
for file in Anleitung.html LIESMICH.txt README.txt LICENSE.txt A_Orvalek.orv; do
  [ "$(grep -c $'\r$' "$unix_dir/$file")" = "$(wc -l <"$unix_dir/$file")" ] || fail "$file has lines without CR LF"
done
[ "$(head -c 3 "$unix_dir/LIESMICH.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "LIESMICH.txt has no byte order mark"
bash "$here/guide_commands.sh" "$guide" "$examples" "$expected" "$scratch/guide" || fail "the guide's commands"
msiexec /x "$(winepath -w "$msi")"
expect_removed "after the removal" "$path_before"

# A PATH that ends in ';', and an empty one, are as they were after the
# round trip too, and the folder is on them once in between.
for path in "$original_path;" ""; do
  set_system_path "$path"
  path_before=$(system_path_line)
  msiexec /i "$(winepath -w "$msi")"
  expect_installed "$version" "after the install on PATH [$path]"
  msiexec /x "$(winepath -w "$msi")"
  expect_removed "after the removal from PATH [$path]" "$path_before"
done
set_system_path "$original_path"

# An upgrade: the same package under another product code and an earlier
# version, as a release before this one would be, is replaced by this one.
older=$scratch/older.msi
cp "$msi" "$older"
msibuild "$older" -q "UPDATE \`Property\` SET \`Value\` = '0.9.0' WHERE \`Property\` = 'ProductVersion'" \
  -q "UPDATE \`Property\` SET \`Value\` = '{0E5C7D55-4A5E-4C39-9A51-2B7F3C1D0A90}' WHERE \`Property\` = 'ProductCode'"
path_before=$(system_path_line)
msiexec /i "$(winepath -w "$older")"
expect_installed 0.9.0 "after the older install"
msiexec /i "$(winepath -w "$msi")"
expect_installed "$version" "after the upgrade"
msiexec /x "$(winepath -w "$msi")"
expect_removed "after the upgrade's removal" "$path_before"

wineserver -k >/dev/null 2>&1
wineserver -w >/dev/null 2>&1
if grep -il orvexport "$WINEPREFIX"/*.reg >/dev/null; then
  fail "registry values left: $(grep -ih orvexport "$WINEPREFIX"/*.reg | head -5)"
fi
left=$(find "$WINEPREFIX/drive_c" -iname '*orvexport*' -o -path '*/windows/Installer/*.msi')
[ -z "$left" ] || fail "files left: $left"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "$(basename "$msi"): upgrade, run from PATH, the guide's commands and removal passed"
