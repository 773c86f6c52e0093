#!/usr/bin/env bash
# Makes a demonstration installation of the point of sale from demo/:
#
#   demo/make-demo.sh [--fresh] [--build DIR] [INSTALLATION]
#
# INSTALLATION defaults to ./demo-install; the programs are taken from
# ./build/bin (or --build DIR). An existing demonstration installation keeps
# its records (the day's orders and invoices) and gets everything else anew;
# --fresh makes it again from nothing. A folder that this script did not make
# is never touched.
set -euo pipefail

demo=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$demo")
build="$repo/build"
target=./demo-install
fresh=0
while (($#)); do
    case "$1" in
    --fresh) fresh=1 ;;
    --build) shift; build=${1:?--build needs a folder} ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "make-demo: unknown option $1" >&2; exit 2 ;;
    *) target=$1 ;;
    esac
    shift
done

build=$(realpath -m -- "$build")   # the script works inside the installation
data_tool="$build/bin/ludramek-data"
pictures_tool="$build/bin/ludramek-demo-pictures"
for tool in "$data_tool" "$pictures_tool"; do
    [ -x "$tool" ] || { echo "make-demo: $tool is missing; build first (./setup.sh)" >&2; exit 1; }
done

marker=".ludramek-demo"
if [ -e "$target" ] && [ ! -e "$target/$marker" ]; then
    echo "make-demo: $target exists and is not a demonstration installation; not touching it" >&2
    exit 1
fi
if ((fresh)) && [ -e "$target/$marker" ]; then
    rm -rf -- "$target"
fi
new_data=1
[ -e "$target/DATA/ludramek.db" ] && new_data=0

mkdir -p "$target"
touch "$target/$marker"
target=$(cd "$target" && pwd)
cd "$target"
mkdir -p DATA IMAGENES DOCUMENTOS COMANDAS REPORTES LOGS bin CNE \
         BALANZA01 BALANZA02 BALANZA03 drives/C/CONFIGKOVRA drives/C/IntTFHKA \
         SALIDA/CAJA1 SALIDA/CAJA2 SALIDA/FISCAL SALIDA/COCINA SALIDA/BARRA SALIDA/PARRILLA

# Records: every file of the system, then the demonstration data.
if ((new_data)); then
    "$data_tool" create --folder DATA >/dev/null
    for f in "$demo"/data/*.json; do
        "$data_tool" load --folder DATA "$f" >/dev/null || {
            echo "make-demo: could not load $(basename "$f")" >&2
            exit 1
        }
    done
fi

# The national id register: a store of its own in CNE (CNE\CLIENTES.DAT).
if [ ! -e CNE/ludramek.db ]; then
    "$data_tool" create --folder CNE >/dev/null
    "$data_tool" load --folder CNE "$demo/cne/clientes.json" >/dev/null || {
        echo "make-demo: could not load the national register" >&2
        exit 1
    }
fi

# Document, pre-bill and kitchen-ticket templates.
cp "$demo"/templates/*.TXT DATA/

# Pictures: logo, backgrounds, button icons.
if ! QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$pictures_tool" IMAGENES 2>LOGS/imagenes.err; then
    cat LOGS/imagenes.err >&2
    exit 1
fi
rm -f LOGS/imagenes.err

# Devices: every batch file and interface program the system runs is a small
# script that records the call in LOGS/dispositivos.log.
sh "$demo/devices/instalar.sh" "$target"

cat > LEAME.txt <<'EOF'
Instalación de demostración del punto de venta Ludramek.

Claves de acceso:
  1111  MARÍA GONZÁLEZ   cajera, caja 01: mesas, facturar, cobrar, gaveta,
                         contar dinero, gastos, cuentas por cobrar
  2222  JOSÉ RAMÍREZ     mesonero, caja 01: toma pedidos y precuentas; no
                         factura ni cobra; lo demás pide supervisor
  3333  CARMEN PÉREZ     supervisora, caja 01: todo, autoriza a los demás,
                         cierres X y Z
  4444  LUIS MORENO      caja rápida 02 (para llevar): entra directo a la
                         mesa LL01, cobra antes de facturar
  7777  ROSA MÉNDEZ      caja fiscal 03: impresora fiscal Bixolon (lee el
                         número fiscal de vuelta; al reabrir una mesa
                         imprime la nota de crédito)
  8888  ANDRÉS SILVA     caja fiscal 04: impresora fiscal Epson

Claves de mesonero (para escoger mesonero): 2222 José, 5555 Ana Lucía,
6666 Pedro; Yolimar y Carlos no tienen clave.

Lo que iría a los dispositivos (visor, balanza, gaveta, impresoras, impresora
fiscal) queda anotado en LOGS/dispositivos.log; lo impreso queda en SALIDA/.
EOF

echo "make-demo: demonstration installation ready in $target"
