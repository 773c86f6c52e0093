#!/bin/sh
# Puts the device stand-ins into an installation folder: every batch file and
# interface program the system runs becomes a small script that hands the
# call to bin/dispositivo.sh, plus the folders and files they use (SALIDA/,
# COMANDAS/, LOGS/dispositivos.log, the drawer's ABRECAJA.TXT).
#
#   instalar.sh INSTALLATION
set -eu
devices=$(cd "$(dirname "$0")" && pwd)
target=${1:?usage: instalar.sh INSTALLATION}
cd "$target"
mkdir -p bin LOGS COMANDAS drives/C/CONFIGKOVRA drives/C/IntTFHKA \
         SALIDA/CAJA1 SALIDA/CAJA2 SALIDA/COCINA SALIDA/BARRA SALIDA/PARRILLA
cp "$devices/dispositivo.sh" bin/dispositivo.sh
chmod +x bin/dispositivo.sh
for prog in $(grep -v '^#' "$devices/programas.txt"); do
    printf '#!/bin/sh\nexec "$(dirname "$0")/bin/dispositivo.sh" %s "$@"\n' "$prog" > "$prog"
    chmod +x "$prog"
done
printf 'ABRIR GAVETA\r\n' > ABRECAJA.TXT
: > drives/C/CONFIGKOVRA/VISOR.TXT
touch LOGS/dispositivos.log
