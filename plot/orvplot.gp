# Draws the two series of orvexport from the current folder: OrvA.dat
# (Summe) above, OrvB.dat (Sozialanteil) below, each on its own axis, against
# the months of the walk as orvcheck names them.
#
#   gnuplot orvplot.gp                              writes orvplot.png
#   gnuplot -c orvplot.gp svg                       writes orvplot.svg
#   gnuplot -c orvplot.gp pdf bild.pdf 1280x720 "Titel"
#
# Arguments: format (png, svg or pdf), output file, size in pixels
# (BREITExHÖHE; a PDF takes 96 pixels to the inch), title and the orvcheck
# program. The same can be given as variables format, output, size, title and
# orvcheck (gnuplot -e "format='svg'" orvplot.gp). The picture is written
# straight to the output file; the wrapper orvplot draws into a temporary file
# instead and keeps an earlier picture when anything fails.
#
# The months come from "orvcheck --tsv", which walks A_Orvalek.orv as
# orvexport does: its column "monat" names the month of each line of the
# series, in order. Without orvcheck, or when it names fewer months than the
# series have, the axis shows the month counter and the key says why.
# orvcheck is looked for as the variable orvcheck says, then beside this
# script (orvcheck.exe on Windows), then on the PATH.
#
# A month whose value is missing carries -2147483648 in its line. That is no
# amount: the curve has a gap there, marked across its panel, instead of a
# plunge to minus two thousand million. A month that has a line in one file
# only (the files of a run that failed part-way) is drawn in that file's
# curve alone.

if (exists("ARG1") && ARG1 ne "") format = ARG1
if (exists("ARG2") && ARG2 ne "") output = ARG2
if (exists("ARG3") && ARG3 ne "") size = ARG3
if (exists("ARG4") && ARG4 ne "") title = ARG4
if (exists("ARG5") && ARG5 ne "") orvcheck = ARG5
if (!exists("format")) format = "png"
if (!exists("output")) output = "orvplot." . format
if (!exists("size")) size = "960x540"

# Every message goes to standard error, in German, as one line. Format and
# size are checked here only; the wrapper passes them on as given.
set print
if (format ne "png" && format ne "svg" && format ne "pdf") {
  print sprintf("orvplot: unbekanntes Bildformat „%s“; möglich sind png, svg und pdf", format)
  exit status 64
}
is_digits(s) = strlen(s) == 0 || (strstrt("0123456789", s[1:1]) > 0 && is_digits(s[2:]))
size_x = strstrt(size, "x")
size_ok = size_x > 1 && size_x < strlen(size) && is_digits(size[1:size_x - 1]) && is_digits(size[size_x + 1:]) \
          && size_x <= 6 && strlen(size) - size_x <= 5
# Digit by digit: int() would read "0960" as octal.
decimal(s) = strlen(s) == 0 ? 0 : 10 * decimal(s[1:strlen(s) - 1]) + int(s[strlen(s):strlen(s)])
width = size_ok ? decimal(size[1:size_x - 1]) : 0
height = size_ok ? decimal(size[size_x + 1:]) : 0
if (width < 200 || height < 150 || width > 20000 || height > 20000) {
  print sprintf("orvplot: ungültige Größe „%s“; erwartet BREITExHÖHE in Pixeln, etwa 960x540 (mindestens 200x150)", size)
  exit status 64
}

missing_value = -2147483648.0

# ---- Files. gnuplot warns on a file with no line at all, so the size is
# asked of the system first; -1 for a file that is not there. cmd on Windows
# is asked only whether the file is there (1), which leaves gnuplot's
# warning for an empty one; the names hold no blank and go unquoted.
on_windows = GPVAL_SYSNAME[1:7] eq "Windows"
file_size(f) = int(system(on_windows \
    ? sprintf("if exist %s (echo 1) else (echo -1)", f) \
    : sprintf("if [ -f '%s' ]; then wc -c < '%s'; else echo -1; fi", f, f)))

# The highest month counter of a file, -1 for none.
last_counter(f) = (m_last = -1, file_size(f) > 0 ? 1 : 0)
counted_line(x) = (m_last = x > m_last ? x : m_last, 0)
do for [series in "A B"] {
  file = "Orv" . series . ".dat"
  if (file_size(file) < 0) {
    print sprintf("orvplot: %s fehlt im Ordner; zuerst orvexport im Ordner von A_Orvalek.orv laufen lassen", file)
    exit status 1
  }
  if (last_counter(file)) {
    stats file using (counted_line($1)) nooutput
  }
  eval sprintf("last_%s = int(m_last)", series)
}
if (last_A < 0 && last_B < 0) {
  print "orvplot: OrvA.dat und OrvB.dat enthalten keinen Monat; orvcheck im Ordner von A_Orvalek.orv sagt, warum"
  exit status 1
}
last_month = last_A > last_B ? last_A : last_B
# Every month gets an element below; a counter no walk reaches (the year
# 9999 ends it after some 120000 months) is a damaged file, not a picture.
most_months = 1200000
if (last_month >= most_months) {
  print sprintf("orvplot: %s nennt Monat %d, mehr als %d Monate zeichnet orvplot nicht; orvexport im Ordner von A_Orvalek.orv neu laufen lassen", \
                last_A > last_B ? "OrvA.dat" : "OrvB.dat", last_month, most_months)
  exit status 1
}
months = last_month + 1

# ---- Each series as an array over every month, element n + 1 for month n:
# its value, or NaN for a month with the missing value or without a line.
# gnuplot breaks a curve at such an undefined point. The arrays gap_A and
# gap_B hold 1 where the file says the value is missing.
array value_A[months]
array value_B[months]
array gap_A[months]
array gap_B[months]
do for [n = 1:months] {
  value_A[n] = NaN; value_B[n] = NaN; gap_A[n] = NaN; gap_B[n] = NaN
}
stored_A(x, y) = x < 0 || x > last_month ? 0 : y == missing_value ? (gap_A[x + 1] = 1, 0) : (value_A[x + 1] = y, 0)
stored_B(x, y) = x < 0 || x > last_month ? 0 : y == missing_value ? (gap_B[x + 1] = 1, 0) : (value_B[x + 1] = y, 0)
if (last_A >= 0) {
  stats "OrvA.dat" using (stored_A(int($1), $2)) nooutput
}
if (last_B >= 0) {
  stats "OrvB.dat" using (stored_B(int($1), $2)) nooutput
}
# Counts and ranges of what is drawn, and whether any value is missing.
values_A = 0; values_B = 0; gaps = 0
low_A = NaN; high_A = NaN; low_B = NaN; high_B = NaN
do for [n = 1:months] {
  if (value_A[n] == value_A[n]) {
    values_A = values_A + 1
    low_A = low_A == low_A && low_A <= value_A[n] ? low_A : value_A[n]
    high_A = high_A == high_A && high_A >= value_A[n] ? high_A : value_A[n]
  }
  if (value_B[n] == value_B[n]) {
    values_B = values_B + 1
    low_B = low_B == low_B && low_B <= value_B[n] ? low_B : value_B[n]
    high_B = high_B == high_B && high_B >= value_B[n] ? high_B : value_B[n]
  }
  if (gap_A[n] == 1 || gap_B[n] == 1) { gaps = gaps + 1 }
}
if (values_A == 0 && values_B == 0) {
  print "orvplot: alle Werte fehlen (-2147483648), es gibt nichts zu zeichnen; orvcheck im Ordner von A_Orvalek.orv sagt, warum"
  exit status 1
}
# A value with no neighbour that has one: no line reaches it, so it gets a
# point of its own that can be seen.
lone_A(n) = value_A[n] == value_A[n] && (n == 1 || value_A[n - 1] != value_A[n - 1]) \
            && (n == months || value_A[n + 1] != value_A[n + 1])
lone_B(n) = value_B[n] == value_B[n] && (n == 1 || value_B[n - 1] != value_B[n - 1]) \
            && (n == months || value_B[n + 1] != value_B[n + 1])

# ---- How orvcheck is called: its command lines, from the script's own
# folder or by name on the PATH. On Windows, gnuplot hands a command to cmd,
# which takes off the outer pair of quotes, so the whole line is quoted once
# more. These lines only define; tests/win32/plot_commands.sh runs them with
# on_windows set and the commands they give through cmd under Wine.
last_slash(s) = (ls_at = 0, ls_i = strlen(s), last_slash_from(s))
last_slash_from(s) = ls_i < 1 ? ls_at : (s[ls_i:ls_i] eq "/" || s[ls_i:ls_i] eq "\\" ? ls_i : (ls_i = ls_i - 1, last_slash_from(s)))
script_dir = exists("ARG0") && last_slash(ARG0) > 0 ? ARG0[1:last_slash(ARG0)] : ""
beside_script = script_dir . (on_windows ? "orvcheck.exe" : "orvcheck")
on_path = on_windows ? "orvcheck.exe" : "orvcheck"
quiet = on_windows ? " 2>NUL" : " 2>/dev/null"
command_of(program, arguments) = on_windows ? sprintf('""%s" %s%s"', program, arguments, quiet) \
                                            : sprintf("'%s' %s%s", program, arguments, quiet)

# ---- The months, as orvcheck names them.
answers(program) = strlen(program) > 0 && system(command_of(program, "--version"))[1:8] eq "orvcheck"
if (!exists("orvcheck") || orvcheck eq "") {
  orvcheck = answers(beside_script) ? beside_script : on_path
}
orvcheck_found = answers(orvcheck)
tsv_command = command_of(orvcheck, "--tsv")

# The key of each month, from the rows of Summe, which every month of the
# walk has; the columns are found by the names in the header. gnuplot warns
# on a table with no line below its header, so the lines are looked at first.
array month_key[months]
walked = 0
walked_month(key) = (walked = walked + 1, walked <= months ? (month_key[walked] = key, 0) : 0)
if (orvcheck_found && strstrt(system(tsv_command), "\n") > 0) {
  set datafile separator "\t"
  set datafile columnheaders
  set datafile commentschars ""
  stats "< " . tsv_command \
      using (strcol("schluessel") eq "Summe" ? walked_month(strcol("monat")) : 0) nooutput
  set datafile separator whitespace
  set datafile nocolumnheaders
  set datafile commentschars
}

# A month key of six digits YYYYMM, the year without a leading zero and the
# month 01 to 12, is labelled by its name; the axis shows the month counter
# as soon as one month of the series has no such key.
# int() reads "08" as octal, so the month is put together from its digits.
month_number(k) = decimal(k[5:6])
regular_month(k) = strlen(k) == 6 && is_digits(k) && k[1:1] ne "0" && month_number(k) >= 1 && month_number(k) <= 12
first_irregular = 0
named_months = walked < months ? walked : months
do for [n = 1:named_months] {
  if (first_irregular == 0 && !regular_month(month_key[n])) { first_irregular = n }
}
calendar = orvcheck_found && walked >= months && first_irregular == 0
if (calendar) {
  axis_note = ""
} else {
  axis_note = !orvcheck_found ? "Monatszähler statt Monaten: orvcheck ist nicht zu finden" \
    : first_irregular > 0 ? sprintf("Monatszähler statt Monaten: „%s“ ist kein Monat JJJJMM", month_key[first_irregular]) \
    : file_size("A_Orvalek.orv") < 0 ? "Monatszähler statt Monaten: kein A_Orvalek.orv im Ordner" \
    : sprintf("Monatszähler statt Monaten: orvcheck findet in A_Orvalek.orv nur %d der %d Monate", walked, months)
}
month_names = "Januar Februar März April Mai Juni Juli August September Oktober November Dezember"
month_short = "Jan Feb Mär Apr Mai Jun Jul Aug Sep Okt Nov Dez"
year_of(n) = decimal(month_key[n + 1][1:4])
month_of(n) = month_number(month_key[n + 1])
month_text(n) = sprintf("%s %d", word(month_names, month_of(n)), year_of(n))

period = calendar ? month_text(0) . (last_month > 0 ? " – " . month_text(last_month) : "") \
                  : sprintf("Monatszähler 0 – %d", last_month)
if (!exists("title")) title = "Summe und Sozialanteil: " . period

# Ticks: one label per 1, 2, 3, 6 or 12 months, or per several years, as
# many as fit; a calendar step starts at January, April, July or October.
# The month counter takes 1, 2, 5, 10, 20, 50, ...
fitting_labels = int(width / (calendar ? 85 : 45))
tick_steps = calendar ? "1 2 3 6 12 24 60 120 240 600 1200 2400 6000 12000 24000 60000 120000" \
                      : "1 2 5 10 20 50 100 200 500 1000 2000 5000 10000 20000 50000 100000 200000 500000 1000000 2000000 5000000 10000000 20000000 50000000 100000000 200000000 500000000 1000000000"
tick_step = 0
do for [candidate in tick_steps] {
  if (tick_step == 0 && (last_month + 1 + int(candidate) - 1) / int(candidate) <= fitting_labels) {
    tick_step = int(candidate)
  }
}
if (tick_step == 0) tick_step = int(word(tick_steps, words(tick_steps)))
is_tick(n) = calendar ? (tick_step < 12 ? (month_of(n) - 1) % tick_step == 0 \
                                        : month_of(n) == 1 && year_of(n) % (tick_step / 12) == 0) \
                      : n % tick_step == 0
tick_label(n) = !calendar ? sprintf("%d", n) : \
    tick_step >= 12 ? sprintf("%d", year_of(n)) : sprintf("%s %d", word(month_short, month_of(n)), year_of(n))

# The ticks as two lists for "set xtics": with labels for the lower panel,
# without for the upper one; the labels also as one text for whoever checks
# what was drawn ("0:Jan 2023|3:Apr 2023|...").
tick_labels = ""
labelled_ticks = ""
plain_ticks = ""
add_tick(n, label, level) = (labelled_ticks = labelled_ticks . sprintf('%s"%s" %d %d', \
                                 strlen(labelled_ticks) ? ", " : "", label, n, level), \
                             plain_ticks = plain_ticks . sprintf('%s"" %d %d', \
                                 strlen(plain_ticks) ? ", " : "", n, level), \
                             level == 0 ? (tick_labels = tick_labels . (strlen(tick_labels) ? "|" : "") \
                                               . sprintf("%d:%s", n, label)) : 0, 0)
if (last_month <= 1000) {
  do for [n = 0:last_month] {
    if (is_tick(n)) {
      dummy = add_tick(n, tick_label(n), 0)
    } else {
      if (tick_step <= 12) { dummy = add_tick(n, "", 1) }
    }
  }
} else {
  do for [n = 0:last_month:tick_step] {
    dummy = add_tick(n, tick_label(n), 0)
  }
}

# ---- Amounts: German digits, a point between thousands and a comma before
# the decimals ("1.600.000", "2,5"), written by the script itself so that
# no locale of the system is needed.
thousands(x) = x < 1000 ? sprintf("%.0f", x) : thousands(floor(x / 1000)) . sprintf(".%03.0f", x - 1000 * floor(x / 1000))
decimals_of(step) = (d_n = 0, decimals_from(step))
decimals_from(step) = d_n >= 6 || abs(step * 10 ** d_n - floor(step * 10 ** d_n + 0.5)) < 1e-6 * step * 10 ** d_n \
                      ? d_n : (d_n = d_n + 1, decimals_from(step))
amount_text(v, d) = (a_scaled = floor(abs(v) * 10 ** d + 0.5), a_whole = floor(a_scaled / 10 ** d), \
                     (a_scaled > 0 && v < 0 ? "-" : "") . thousands(a_whole) \
                     . (d > 0 ? "," . sprintf(sprintf("%%0%d.0f", d), a_scaled - a_whole * 10 ** d) : ""))

# Each axis covers its values with a margin; a single value gets one of a
# tenth of itself (at least 1), so no range is empty.
padded_low(low, high) = high > low ? low - (high - low) * 0.08 : low - (abs(low) > 10 ? abs(low) * 0.1 : 1)
padded_high(low, high) = high > low ? high + (high - low) * 0.08 : high + (abs(high) > 10 ? abs(high) * 0.1 : 1)
x_low = -0.5
x_high = last_month + 0.5

# Steps of 1, 2, 2.5 or 5 times a power of ten, one label per 40 pixels of
# a panel at most.
top_margin = 62.0
# The key below the lower panel: a line for the missing values, a line for
# the note.
key_rows = (gaps > 0 ? 1 : 0) + (strlen(axis_note) ? 1 : 0)
bottom_margin = 45.0 + (key_rows > 0 ? 14.0 + 18.0 * key_rows : 0)
gap_margin = 45.0
panel_labels = ((height - top_margin - bottom_margin - gap_margin) / 2) / 40
step_power(raw) = 10 ** floor(log10(raw))
nice_step(raw) = raw <= step_power(raw) ? step_power(raw) : raw <= 2 * step_power(raw) ? 2 * step_power(raw) : \
                 raw <= 2.5 * step_power(raw) ? 2.5 * step_power(raw) : raw <= 5 * step_power(raw) ? 5 * step_power(raw) : \
                 10 * step_power(raw)
y_step(low, high) = nice_step((padded_high(low, high) - padded_low(low, high)) / (panel_labels > 2 ? panel_labels : 2))

# The amounts of a panel as a list for "set ytics", and the widest label.
y_ticks = ""
y_widest = 0
do for [series in "A B"] {
  eval sprintf("t_values = values_%s; t_low = low_%s; t_high = high_%s", series, series, series)
  ticks = ""
  if (t_values > 0) {
    t_step = y_step(t_low, t_high)
    t_decimals = decimals_of(t_step)
    t_from = ceil(padded_low(t_low, t_high) / t_step)
    t_to = floor(padded_high(t_low, t_high) / t_step)
    do for [k = t_from:t_to] {
      t_text = amount_text(k * t_step, t_decimals)
      y_widest = strlen(t_text) > y_widest ? strlen(t_text) : y_widest
      ticks = ticks . sprintf('%s"%s" %.17g', strlen(ticks) ? ", " : "", t_text, k * t_step)
    }
  }
  eval sprintf("y_ticks_%s = ticks", series)
}

panel_range(values, low, high, ticks) = values > 0 \
    ? sprintf("set yrange [%.17g:%.17g]; set ytics nomirror (%s); unset label 1", \
              padded_low(low, high), padded_high(low, high), ticks) \
    : 'set yrange [0:1]; unset ytics; set label 1 "alle Werte fehlen (-2147483648); orvcheck sagt, warum" at graph 0.5, 0.5 center front boxed'

# ---- The picture. The three terminals are scaled to give one font size and
# one line width in pixels (a PDF at 96 pixels to the inch): the SVG terminal
# takes a font size as three quarters of a pixel, the PDF one as a point and
# a line width as half a point. The grid is drawn solid and light instead of
# each terminal's own dots, which come out much heavier in a PDF.
if (format eq "svg") {
  set terminal svg size width, height enhanced font "Sans,10.5" fontscale 4.0 / 3 linewidth 1 background "white"
} else {
  if (format eq "pdf") {
    set terminal pdfcairo size width / 96.0, height / 96.0 enhanced font "Sans,10.5" fontscale 0.75 linewidth 1.5
  } else {
    set terminal pngcairo size width, height enhanced font "Sans,10.5" fontscale 1 linewidth 1
  }
}
# Points come out smaller in an SVG and larger in a PDF than in the PNG.
point_scale = format eq "svg" ? 1.3 : format eq "pdf" ? 0.75 : 1
set encoding utf8
set output output
set style line 100 lc rgb "#dcdcdc" lw 1 dt solid
set style line 101 lc rgb "#eeeeee" lw 1 dt solid
set grid xtics ytics mxtics back ls 100, ls 101
set border lw 1 lc rgb "#444444"
set xtics nomirror
set xrange [x_low:x_high]
set style fill solid 1.0 noborder
set style textbox opaque noborder margins 4, 2

gap_colour = "#f3c6c6"
gap_entry = gaps > 0 ? sprintf(', keyentry with boxes fc rgb "%s" title "Wert fehlt (siehe orvcheck)"', gap_colour) : ""
note_entry = strlen(axis_note) ? ", keyentry with lines lt nodraw title axis_note" : ""

# What each panel plots, in this order (what was drawn is read back so): the
# missing values as a band across the panel, the curve with a small point for
# each value, a large point for each lone value.
band_low(values, low, high) = values > 0 ? padded_low(low, high) : 0
band_high(values, low, high) = values > 0 ? padded_high(low, high) : 1
series_plot(series, colour, low, high) = sprintf('gap_%s using ($1 - 1):(gap_%s[$1] == 1 ? %.17g : NaN):($1 - 1.4):($1 - 0.6):(%.17g):(%.17g) with boxxyerror fc rgb "%s" notitle, \
    value_%s using ($1 - 1):2 with linespoints lw 2 pt 7 ps %g lc rgb "%s" notitle, \
    value_%s using ($1 - 1):(lone_%s(int($1)) ? $2 : NaN) with points pt 7 ps %g lc rgb "%s" notitle', \
    series, series, (low + high) / 2, low, high, gap_colour, series, 0.5 * point_scale, colour, \
    series, series, 1.1 * point_scale, colour)
plot_A = series_plot("A", "#1f6fb4", band_low(values_A, low_A, high_A), band_high(values_A, low_A, high_A))
plot_B = series_plot("B", "#d9641e", band_low(values_B, low_B, high_B), band_high(values_B, low_B, high_B))

# Both panels share the left edge, room for the widest amount and the
# axis's name, so that a month lies at the same place in both; the margins
# are in pixels.
left_edge = (42.0 + 8.0 * y_widest) / width
right_edge = 1 - 25.0 / width
top_edge = 1 - top_margin / height
bottom_edge = bottom_margin / height
panel_gap = gap_margin / height
set multiplot layout 2, 1 title title noenhanced font ",13" \
    margins left_edge, right_edge, bottom_edge, top_edge spacing 0, panel_gap

eval "set xtics (" . plain_ticks . ")"
# The axis's name at one place for both panels, whatever their amounts.
set label 2 "Betrag (€)" at screen 16.0 / width, graph 0.5 rotate by 90 center
unset key
set title "Summe (OrvA.dat)" noenhanced textcolor rgb "#1f6fb4"
eval panel_range(values_A, low_A, high_A, y_ticks_A)
plot @plot_A

eval "set xtics (" . labelled_ticks . ")"
set title "Sozialanteil (OrvB.dat)" noenhanced textcolor rgb "#d9641e"
set key below center vertical Left reverse noenhanced samplen 1.5
eval panel_range(values_B, low_B, high_B, y_ticks_B)
plot @plot_B @gap_entry @note_entry

unset multiplot
set output
