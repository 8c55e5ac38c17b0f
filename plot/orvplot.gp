# Draws the two series of orvexport against the month counter: OrvA.dat
# (Summe) and OrvB.dat (Sozialanteil) from the current folder, titled with the
# start month of A_Orvalek.orv when that file lies beside them.
#
#   gnuplot orvplot.gp                      writes orvplot.png
#   gnuplot -c orvplot.gp svg               writes orvplot.svg
#   gnuplot -c orvplot.gp png bild.png      writes bild.png
#
# The same settings can be given as variables: format, output, width, height
# (gnuplot -e "format='svg'" orvplot.gp).
#
# A month whose value is missing carries -2147483648 in its line. That is no
# amount, so it is left out: the curve has a gap there instead of a plunge
# to minus two thousand million. A month that has a line in one file only
# (the files of a run that failed part-way) is drawn in that file's curve alone.

if (exists("ARG1") && ARG1 ne "") format = ARG1
if (exists("ARG2") && ARG2 ne "") output = ARG2
if (!exists("format")) format = "png"
if (!exists("output")) output = "orvplot." . format
if (!exists("width")) width = 960
if (!exists("height")) height = 540

missing_value = -2147483648.0

# What is drawn for a value: nothing for the missing value.
plotted(y) = y == missing_value ? NaN : y

# A line is drawn from one month to the next only when both have a value and
# no month lies between them. segment() is the first column of a vector plot
# and leaves the others in segment_y, segment_dx and segment_dy; the caller
# sets previous_x and previous_y to NaN before each file.
segment(x, y) = (segment_x = previous_x, segment_y = previous_y, \
                 segment_dx = x - previous_x, segment_dy = y - previous_y, \
                 previous_x = x, previous_y = y, \
                 x == segment_x + 1 && y == y && segment_y == segment_y ? segment_x : NaN)

# ---- The start month, read from the settings file as orvexport reads it:
# names match without regard to case, the last [Startdaten] section counts and
# in it the last Buchungsmonat line.
upper_char(c) = (upper_at = strstrt("abcdefghijklmnopqrstuvwxyz", c), \
                 upper_at ? "ABCDEFGHIJKLMNOPQRSTUVWXYZ"[upper_at:upper_at] : c)
upper(s) = strlen(s) == 0 ? "" : upper_char(s[1:1]) . upper(s[2:])
is_header(l) = strlen(l) >= 2 && l[1:1] eq "[" && l[strlen(l):strlen(l)] eq "]"
key_of(l) = upper(trim(l[1:strstrt(l, "=") - 1]))
value_of(l) = trim(l[strstrt(l, "=") + 1:])
settings_line(l) = strlen(l) == 0 || l[1:1] eq ";" ? 0 : \
    is_header(l) ? (in_start_section = upper(trim(l[2:strlen(l) - 1])) eq "STARTDATEN", \
                    in_start_section ? (start_month = "") : 0, 0) : \
    in_start_section && strstrt(l, "=") > 0 && key_of(l) eq "BUCHUNGSMONAT" ? \
        (start_month = value_of(l), 0) : 0

settings_file = "A_Orvalek.orv"
settings_present = trim(system(GPVAL_SYSNAME[1:7] eq "Windows" \
    ? "if exist " . settings_file . " echo 1" \
    : "test -f " . settings_file . " && echo 1")) eq "1"
start_month = ""
in_start_section = 0
if (settings_present) {
  set datafile separator "\001"
  set datafile commentschars ""
  stats settings_file using (settings_line(trim(strcol(1)))) nooutput
  set datafile separator whitespace
  set datafile commentschars
}

month_names = "Januar Februar März April Mai Juni Juli August September Oktober November Dezember"
is_digits(s) = strlen(s) == 0 || (strstrt("0123456789", s[1:1]) > 0 && is_digits(s[2:]))
regular_month(k) = strlen(k) == 6 && is_digits(k) && k[5:6] >= 1 && k[5:6] <= 12
month_text(k) = regular_month(k) ? word(month_names, int(k[5:6])) . " " . k[1:4] : k
series_title = "Summe und Sozialanteil"
if (strlen(start_month) > 0) series_title = series_title . " ab " . month_text(start_month)

# ---- The picture.
if (format eq "svg") {
  set terminal svg size width, height enhanced font "Sans,12"
} else {
  set terminal pngcairo size width, height enhanced font "Sans,11"
}
set output output
set encoding utf8
set title series_title noenhanced

set ylabel "Betrag"
set grid
set key below center horizontal
set xlabel "Monatszähler" offset 0, 0.5
set bmargin 5.5
set xtics nomirror
set ytics nomirror
set format x "%.0f"
set decimalsign ","
set autoscale xfix
set offsets 0.5, 0.5, graph 0.05, graph 0.05

plot previous_x = NaN, previous_y = NaN, \
       "OrvA.dat" using (segment($1, plotted($2))):(segment_y):(segment_dx):(segment_dy) \
         with vectors nohead lw 2 lc rgb "#1f6fb4" title "Summe (OrvA.dat)", \
       "OrvA.dat" using 1:(plotted($2)) with points pt 7 ps 0.6 lc rgb "#1f6fb4" notitle, \
     previous_x = NaN, previous_y = NaN, \
       "OrvB.dat" using (segment($1, plotted($2))):(segment_y):(segment_dx):(segment_dy) \
         with vectors nohead lw 2 lc rgb "#d9641e" title "Sozialanteil (OrvB.dat)", \
       "OrvB.dat" using 1:(plotted($2)) with points pt 7 ps 0.6 lc rgb "#d9641e" notitle
set output
