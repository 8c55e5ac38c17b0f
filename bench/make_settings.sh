#!/usr/bin/env bash
# Writes a settings file for the export benchmarks.
#   make_settings.sh months   FILE  96,000 consecutive months from 200001, about 5.3 MB
#   make_settings.sh sections FILE  the same months among 1,000,000 sections, about 54 MB
# A third argument is the decimal separator of the values, "," unless given.
# 96,000 months from 2000 on reach 999912, the last six-digit key, so the
# walk is the longest a file can hold.
set -euo pipefail
kind=$1 out=$2 separator=${3:-,}
case "$kind" in
  months) others=0 ;;
  sections) others=904000 ;;
  *) echo "usage: $0 months|sections FILE" >&2; exit 2 ;;
esac
awk -v months=96000 -v others="$others" -v sep="$separator" 'BEGIN {
  srand(12);
  printf "; Buchungen\r\n[Startdaten]\r\nBuchungsmonat=200001\r\n";
  year = 2000; month = 1; placed = 0;
  for (i = 0; i < months; ++i) {
    printf "\r\n[Monat%d%02d]\r\nSumme=%d%s%02d\r\nSozialanteil=%d%s%02d\r\n", year, month,
           int(rand() * 90000) + 10000, sep, int(rand() * 100), int(rand() * 9000) + 1000, sep, int(rand() * 100);
    if (++month > 12) { month = 1; ++year; }
    # The other sections lie between the months, spread evenly.
    for (; placed < (i + 1) * others / months; ++placed)
      printf "\r\n[Konto%07d]\r\nSumme=%d%s%02d\r\nSozialanteil=%d%s%02d\r\n", placed,
             int(rand() * 9000) + 1000, sep, int(rand() * 100), int(rand() * 900) + 100, sep, int(rand() * 100);
  }
}' > "$out"
