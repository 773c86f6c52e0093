#!/bin/sh
# The crowd of eight cashiers invoicing at once on one installation (three on
# cash box 01, two on the fiscal cash box 03, three on cash box 04), on the
# embedded store and on a throwaway PostgreSQL server, ROUNDS rounds each
# (6 unless given), each screen let stay busy without a sign of life BOUND
# seconds (60 unless given: less stands for a slower machine). Prints each
# store's figures: rounds paid, rounds the screens said why they were not,
# waits told, silent stalls, crashes, the longest step, the actions, the
# boxes that told a problem, those that sent a cashier away over another
# workstation's kitchen printer, and what the invoices charged (lines of
# another table, order lines on two invoices, invoices of no whole number
# of rounds); exits 1 when a workstation crashed or stalled without a word
# or was sent away over another's printer, or an invoice charged a line it
# should not. With --restart only the
# server's crowd runs, and the server restarts once halfway while every
# workstation waits on its map: it exits 1 as well when a first action after
# the restart met the lost server.
#
#   bench/crowd.sh [--build DIR] [--restart] [ROUNDS [BOUND]]
set -eu
build=$(cd "$(dirname "$0")/.." && pwd)/build
if [ "${1:-}" = "--build" ]; then
    build=${2:?--build needs a folder}
    shift 2
fi
restart=0
stores='*'
if [ "${1:-}" = "--restart" ]; then
    restart=1
    stores=Server
    shift
fi
rounds=${1:-6}
bound=${2:-60}
tests="$build/bin/forms_orders_tests"
[ -x "$tests" ] || { echo "crowd: $tests is missing; build first" >&2; exit 1; }
LUDRAMEK_CROWD_ROUNDS=$rounds LUDRAMEK_CROWD_BOUND=$bound LUDRAMEK_CROWD_RESTART=$restart exec "$tests" \
    --gtest_also_run_disabled_tests --gtest_filter="Stores/InvoicingCrowd.DISABLED_EightCashiersManyRounds/$stores"
