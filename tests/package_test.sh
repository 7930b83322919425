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
# Its stripped drawing module still loads beside it.
if grep -q 'kerunda-calc-drawing.so' <<<"$contents"; then
  printf '%s\r\n' sezeni=78 stani=62 m_prazdna_skrin_bez_sek=14000 m_cel_podvozek=6500 \
    m_dvojkoli=1100 max_v=160 prim_n_pruzin=4 sek_n_pruzin=4 prim_l1=180 sek_l1=300 \
    prim_d=229 sek_d=250 naprav=2 m_h2o=400 >"$work/vuz.txt"
  if ! "$work/root/usr/bin/kerunda-calc" --svg "$work/pics" "$work/vuz.txt" 2>"$work/draw.err" \
      || [ ! -s "$work/pics/sek-pruziny.svg" ]; then
    echo "packaged kerunda-calc cannot draw:"; cat "$work/draw.err"; status=1
  fi
fi

# The CAD module: Open CASCADE and dxflib among the dependencies, and the
# stripped module makes the solids and drawings.
if grep -q 'kerunda-cad.so' <<<"$contents"; then
  expect_field Depends '.*libocct-data-exchange-7\.6'
  expect_field Depends '.*libdxflib3'
  [ -f "$work/vuz.txt" ] || printf '%s\r\n' sezeni=78 stani=62 m_prazdna_skrin_bez_sek=14000 m_cel_podvozek=6500 \
    m_dvojkoli=1100 max_v=160 prim_n_pruzin=4 sek_n_pruzin=4 prim_l1=180 sek_l1=300 \
    prim_d=229 sek_d=250 naprav=2 m_h2o=400 >"$work/vuz.txt"
  if ! "$work/root/usr/bin/kerunda-calc" --step "$work/cad" --dxf "$work/cad" "$work/vuz.txt" 2>"$work/cad.err" \
      || [ ! -s "$work/cad/sek-hnizdo.step" ] || [ ! -s "$work/cad/prim-vnitrni.dxf" ]; then
    echo "packaged kerunda-calc cannot write the CAD files:"; cat "$work/cad.err"; status=1
  fi
fi

if [ $status != 0 ]; then
  echo "$info"; echo "$contents"
else
  echo "Debian package $(basename "$deb"): fine"
fi
exit $status
