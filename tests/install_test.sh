#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the files an engineer's
# system needs and runs the installed kerunda-calc on the default parameters.
#   install_test.sh BUILD_DIR VERSION FILE...   (FILE relative to the prefix)
set -euo pipefail
build=$1 version=$2
shift 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.log"

status=0
for f in "$@"; do
  if [ ! -f "$prefix/$f" ]; then
    echo "not installed: $f"
    status=1
  fi
done
[ -x "$prefix/bin/kerunda-calc" ] || { echo "kerunda-calc is not executable"; exit 1; }

calc=$prefix/bin/kerunda-calc
[ "$("$calc" --version)" = "kerunda-calc $version" ] || { echo "wrong version: $("$calc" --version)"; status=1; }

# The 14 default lines as the window saves them.
printf '%s\r\n' sezeni=78 stani=62 m_prazdna_skrin_bez_sek=14000 m_cel_podvozek=6500 \
  m_dvojkoli=1100 max_v=160 prim_n_pruzin=4 sek_n_pruzin=4 prim_l1=180 sek_l1=300 \
  prim_d=229 sek_d=250 naprav=2 m_h2o=400 >"$work/vuz.txt"

cd "$work"
if ! env -i PATH=/usr/bin:/bin LC_ALL=C SOURCE_DATE_EPOCH=0 TZ=UTC \
    "$calc" -o protokol.dat vuz.txt 2>calc.err; then
  echo "installed kerunda-calc failed:"; cat calc.err; exit 1
fi
[ -f protokol.txt ] || { echo "no protokol.txt"; exit 1; }
lines=$(tr -cd '\n' <protokol.txt | wc -c)
[ "$lines" = 64 ] || { echo "protocol of $lines lines"; status=1; }
# The secondary diameter came down from 250 mm to 232 mm.
grep -q $'^sek_d\t232\r$' protokol.txt || { echo "no written-back sek_d in the protocol"; status=1; }
grep -q 'Nová hodnota: 232 mm.' calc.err || { echo "no diameter message on stderr"; status=1; }

# The pictures and the report come from the installed drawing module, found
# from the installed kerunda-calc, without a display.
if [ -n "$(find "$prefix" -name kerunda-calc-drawing.so)" ]; then
  if env -i PATH=/usr/bin:/bin LC_ALL=C SOURCE_DATE_EPOCH=0 TZ=UTC \
      "$calc" --pdf zprava.pdf --svg obrazky vuz.txt 2>pictures.err; then
    for f in zprava.pdf obrazky/sek-charakteristika.svg obrazky/prim-charakteristika.svg \
        obrazky/sek-pruziny.svg obrazky/prim-pruziny.svg; do
      [ -s "$f" ] || { echo "installed kerunda-calc wrote no $f"; status=1; }
    done
  else
    echo "installed kerunda-calc --pdf --svg failed:"; cat pictures.err; status=1
  fi
fi

# The springs' solids and drawings from the installed CAD module (a
# sanitizer build keeps its leak checker's list of Open CASCADE's lifelong
# tables).
if [ -n "$(find "$prefix" -name kerunda-cad.so)" ]; then
  if env -i PATH=/usr/bin:/bin LC_ALL=C SOURCE_DATE_EPOCH=0 TZ=UTC ${LSAN_OPTIONS:+"LSAN_OPTIONS=$LSAN_OPTIONS"} \
      "$calc" --step cad --dxf cad vuz.txt 2>cad.err; then
    for f in cad/sek-vnejsi.step cad/prim-hnizdo.step cad/sek-vnejsi.dxf cad/prim-vnitrni.dxf; do
      [ -s "$f" ] || { echo "installed kerunda-calc wrote no $f"; status=1; }
    done
  else
    echo "installed kerunda-calc --step --dxf failed:"; cat cad.err; status=1
  fi
fi

# The installed menu entry, icon and metainfo fit together.
if [ -f "$prefix/share/metainfo/cz.kerunda.Kerunda.metainfo.xml" ] && command -v appstreamcli >/dev/null; then
  appstreamcli validate-tree --no-net "$prefix" >"$work/appstream.log" 2>&1 \
    || { echo "appstreamcli validate-tree fails:"; cat "$work/appstream.log"; status=1; }
fi

# The manual page renders without complaints; without groff (scripts/setup.sh
# installs it) that cannot be told, which is a failure, not a pass.
man_page=$(find "$prefix" -name 'kerunda-calc.1*' | head -n 1)
if ! command -v groff >/dev/null; then
  echo "groff is missing: the manual page cannot be checked"; status=1
elif [ -n "$man_page" ]; then
  if [[ $man_page == *.gz ]]; then zcat "$man_page"; else cat "$man_page"; fi \
    | groff -man -Tutf8 -K utf8 -ww -z 2>"$work/groff.err" || true
  if [ -s "$work/groff.err" ]; then
    echo "groff complains about the manual page:"; cat "$work/groff.err"; status=1
  fi
fi

[ $status = 0 ] && echo "installation in a temporary prefix: fine"
exit $status
