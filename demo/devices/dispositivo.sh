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
    # The fiscal interface (or its client for a shared printer) answers as a
    # printer that is ready: the status answer in C:\IntTFHKA\Status_Error.txt,
    # the S1 status line in C:\IntTFHKA\Status.txt with the number of the
    # last document printed (rising with every invoice sent), the counter and
    # the serial; every file sent is kept in SALIDA/FISCAL/.
    fiscal=drives/C/IntTFHKA
    mkdir -p "$fiscal" SALIDA/FISCAL
    number=$(cat "$fiscal/ultimo.txt" 2>/dev/null || echo 0)
    case "$*" in
    *ReadFpStatus*)
        printf 'TRUE   4   0\r\n' > "$fiscal/Status_Error.txt"
        log "impresora fiscal: estado listo" ;;
    *UploadStatusCmd*)
        printf 'S1%19s%08d%18s%04d%15s%-10s\r\n' '' "$number" '' "$number" '' 'Z1B0000001' > "$fiscal/Status.txt"
        log "impresora fiscal: estado S1, documento $(printf '%08d' "$number")" ;;
    *SendFileCmd*)
        file=$(printf '%s' "$*" | sed 's/.*SendFileCmd(\([^)]*\)).*/\1/')
        src=$(printf '%s' "$file" | tr '\\' '/')
        if [ -f "$src" ]; then
            cp "$src" SALIDA/FISCAL/
            case "$src" in *.FAC) number=$((number + 1)); echo "$number" > "$fiscal/ultimo.txt" ;; esac
            log "impresora fiscal: $file ($(wc -l < "$src") líneas) -> SALIDA/FISCAL/$(basename "$src")"
        else
            log "impresora fiscal: no existe el archivo $file"
        fi ;;
    *)
        log "impresora fiscal: $*" ;;
    esac
    echo "Retorno: TRUE" ;;
FISCAL.EXE|BMC.EXE)
    # FISCAL.EXE QOVTEN FILE, BMC.EXE QOVTEN FILE DESTINATION: the command
    # file is kept in SALIDA/FISCAL/.
    mkdir -p SALIDA/FISCAL
    src=$(printf '%s' "${2:-}" | sed 's/^QOVTEN#//' | tr '\\' '/')
    if [ -f "$src" ]; then
        cp "$src" SALIDA/FISCAL/
        log "impresora fiscal: ${2:-} -> SALIDA/FISCAL/$(basename "$src")"
    else
        log "impresora fiscal: no existe el archivo ${2:-}"
    fi ;;
DELSE.BAT)
    rm -f drives/C/IntTFHKA/Status_Error.txt
    log "respuesta fiscal anterior borrada" ;;
DELS1.BAT)
    rm -f drives/C/IntTFHKA/Status.txt
    log "estado fiscal anterior borrado" ;;
BUSCARSE.BAT|BUSCARS1.BAT)
    log "respuesta fiscal lista" ;;
*)
    log "$*" ;;
esac
exit 0
