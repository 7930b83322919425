#!/usr/bin/env bash
# Builds the Debian package from the build folder into a temporary folder and
# checks its control data and its files.
#   package_test.sh CPACK BUILD_DIR VERSION FILE...   (FILE relative to /usr)
set -euo pipefail
cpack=$1 build=$2 version=$3
shift 3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"; exit 1
fi
debs=("$work"/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || { echo "expected one .deb, got: ${debs[*]}"; exit 1; }
deb=${debs[0]}

status=0
info=$(dpkg-deb --info "$deb")
expect_field() {
  if ! grep -qE "^ $1: $2" <<<"$info"; then
    echo "control field $1 does not match '$2'"
    status=1
  fi
}
expect_field Package 'kerunda$'
expect_field Version "$version\$"
expect_field Architecture '[a-z0-9]+$'
expect_field Section 'science$'
expect_field Maintainer '.+ <.+@.+>$'
expect_field Description '.+'
# shlibdeps found the runtime libraries.
expect_field Depends '.*libc6 \(>= [0-9.]+\)'
expect_field Depends '.*libstdc\+\+6'

contents=$(dpkg-deb --contents "$deb")
for f in "$@"; do
  if ! grep -qE " \./usr/$f\$" <<<"$contents"; then
    echo "not in the package: /usr/$f"
    status=1
  fi
done
if grep -qE '/usr/bin/kerunda$' <<<"$contents"; then
  expect_field Depends '.*libqt6widgets6'
fi

# The packaged program runs from where it was unpacked.
dpkg-deb -x "$deb" "$work/root"
got=$("$work/root/usr/bin/kerunda-calc" --version)
[ "$got" = "kerunda-calc $version" ] || { echo "packaged kerunda-calc says: $got"; status=1; }

if [ $status != 0 ]; then
  echo "$info"; echo "$contents"
else
  echo "Debian package $(basename "$deb"): fine"
fi
exit $status
