#!/bin/sh
# Stand-in for the devices of a demonstration installation: the customer
# display, the scales, the cash drawer, the printers and the fiscal printer
# interfaces. Every call is written to LOGS/dispositivos.log, so a person
# trying the system sees what would have gone to each device; printed files
# are kept in SALIDA/<printer>/.
#
#   dispositivo.sh NAME [ARGUMENTS...]   (NAME: the program the system ran)
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here" || exit 1
name=${1:-?}
[ $# -gt 0 ] && shift
mkdir -p LOGS
log() { printf '%s  %-13s %s\n' "$(date '+%Y-%m-%d %H:%M:%S')" "$name" "$*" >> LOGS/dispositivos.log; }

case "$name" in
VISOR.BAT)
    # The line for the customer display was written to C:\CONFIGKOVRA\VISOR.TXT.
    text=$(cat drives/C/CONFIGKOVRA/VISOR.TXT 2>/dev/null | tr -d '\r')
    log "visor del cliente: [$text]" ;;
RVISOR.BAT)
    log "visor del cliente: reiniciado" ;;
MENSAJE.BAT)
    log "visor del cliente: [   BIENVENIDOS - GRACIAS POR SU VISITA  ]" ;;
PESAJE0[1-3].BAT)
    n=$(printf '%s' "$name" | sed 's/PESAJE\(0[1-3]\).BAT/\1/')
    mkdir -p "BALANZA$n"
    # Two integer digits and three decimals: 1,250 kg.
    printf '01250\r\n' > "BALANZA$n/PESO.TXT"
    log "balanza $n: peso 1,250 kg" ;;
IMPRIMIR.BAT)
    # IMPRIMIR.BAT PRINTER FILE: the printer's output is kept in SALIDA/PRINTER.
    printer=${1:-SIN-NOMBRE}
    file=${2:-}
    mkdir -p "SALIDA/$printer"
    if [ -n "$file" ]; then
        src=$(printf '%s' "$file" | tr '\\' '/')
        if [ -f "$src" ]; then
            cp "$src" "SALIDA/$printer/"
            log "impresora $printer: $file ($(wc -l < "$src") líneas) -> SALIDA/$printer/$(basename "$src")"
        else
            log "impresora $printer: no existe el archivo $file"
        fi
    else
        log "impresora $printer: sin archivo"
    fi ;;
PRINT)
    # PRINT /D:PORT ABRECAJA.TXT opens the cash drawer.
    log "gaveta de dinero abierta ($*)" ;;
VERREPORTE.BAT)
    log "reporte para ver: $*" ;;
BIXOLON.EXE|CLIENT)
    # The fiscal interface answers as a printer that is ready.
    mkdir -p drives/C/IntTFHKA
    case "${1:-}" in
    UploadStatusCmd) printf 'S1\r\n' > drives/C/IntTFHKA/Status.txt ;;
    ReadFpStatus) printf 'TRUE\r\n' > drives/C/IntTFHKA/Status_Error.txt ;;
    esac
    echo "Retorno: TRUE"
    log "impresora fiscal: $*" ;;
*)
    log "$*" ;;
esac
exit 0
