# Draws the two series of orvexport from the current folder: OrvA.dat
# (Summe) above, OrvB.dat (Sozialanteil) below, each on its own axis, against
# the months of the walk as orvexport reads its start month from
# A_Orvalek.orv.
#
#   gnuplot orvplot.gp                              writes orvplot.png
#   gnuplot -c orvplot.gp svg                       writes orvplot.svg
#   gnuplot -c orvplot.gp pdf bild.pdf 1280x720 "Titel"
#
# Arguments: format (png, svg or pdf), output file, size in pixels
# (BREITExHÖHE; a PDF takes 96 pixels to the inch) and title. The same can be
# given as variables format, output, size and title (gnuplot -e
# "format='svg'" orvplot.gp). The picture is written straight to the output
# file; the wrapper orvplot draws into a temporary file instead and keeps an
# earlier picture when anything fails.
#
# A month whose value is missing carries -2147483648 in its line. That is no
# amount, so it is left out: the curve has a gap there instead of a plunge
# to minus two thousand million. A month that has a line in one file only
# (the files of a run that failed part-way) is drawn in that file's curve alone.

if (exists("ARG1") && ARG1 ne "") format = ARG1
if (exists("ARG2") && ARG2 ne "") output = ARG2
if (exists("ARG3") && ARG3 ne "") size = ARG3
if (exists("ARG4") && ARG4 ne "") title = ARG4
if (!exists("format")) format = "png"
if (!exists("output")) output = "orvplot." . format
if (!exists("size")) size = "960x540"

# Every message goes to standard error, in German, as one line.
set print
if (format ne "png" && format ne "svg" && format ne "pdf") {
  print sprintf("orvplot: unbekanntes Bildformat „%s“; möglich sind png, svg und pdf", format)
  exit status 64
}
size_x = strstrt(size, "x")
width = size_x > 1 ? int(size[1:size_x - 1]) : 0
height = size_x > 1 ? int(size[size_x + 1:]) : 0
if (width < 200 || height < 150 || width > 20000 || height > 20000) {
  print sprintf("orvplot: ungültige Größe „%s“; erwartet BREITExHÖHE in Pixeln, etwa 960x540 (mindestens 200x150)", size)
  exit status 64
}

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

# ---- Files. gnuplot warns on a file with no line at all, so the size is
# asked of the system first; -1 for a file that is not there. cmd on Windows
# is asked only whether the file is there (1), which leaves gnuplot's
# warning for an empty one; the names hold no blank and go unquoted.
on_windows = GPVAL_SYSNAME[1:7] eq "Windows"
file_size(f) = int(system(on_windows \
    ? sprintf("if exist %s (echo 1) else (echo -1)", f) \
    : sprintf("if [ -f '%s' ]; then wc -c < '%s'; else echo -1; fi", f, f)))

# Counts and ranges of one series file, by side effect so that a file of
# missing values alone is no warning: lines, the highest counter, values drawn
# and their lowest and highest.
measure_series(f) = (m_lines = 0, m_last = -1, m_values = 0, m_low = NaN, m_high = NaN, \
                     file_size(f) > 0 ? 1 : 0)
measured_line(x, y) = (m_lines = m_lines + 1, m_last = x > m_last ? x : m_last, \
                       y == y ? (m_values = m_values + 1, \
                                 m_low = m_low == m_low && m_low <= y ? m_low : y, \
                                 m_high = m_high == m_high && m_high >= y ? m_high : y) : 0, 0)

do for [series in "A B"] {
  file = "Orv" . series . ".dat"
  if (file_size(file) < 0) {
    print sprintf("orvplot: %s fehlt im Ordner; zuerst orvexport im Ordner von A_Orvalek.orv laufen lassen", file)
    exit status 1
  }
  if (measure_series(file)) {
    stats file using (measured_line($1, plotted($2))) nooutput
  }
  eval sprintf("lines_%s = m_lines; last_%s = m_last; values_%s = m_values; low_%s = m_low; high_%s = m_high", \
               series, series, series, series, series)
}
if (lines_A == 0 && lines_B == 0) {
  print "orvplot: OrvA.dat und OrvB.dat enthalten keinen Monat; orvcheck im Ordner von A_Orvalek.orv sagt, warum"
  exit status 1
}
if (values_A == 0 && values_B == 0) {
  print "orvplot: alle Werte fehlen (-2147483648), es gibt nichts zu zeichnen; orvcheck im Ordner von A_Orvalek.orv sagt, warum"
  exit status 1
}
last_month = int(last_A > last_B ? last_A : last_B)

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
settings_present = file_size(settings_file) >= 0
start_month = ""
in_start_section = 0
if (file_size(settings_file) > 0) {
  set datafile separator "\001"
  set datafile commentschars ""
  stats settings_file using (settings_line(trim(strcol(1)))) nooutput
  set datafile separator whitespace
  set datafile commentschars
}

# ---- Months. The walk steps a key of six digits YYYYMM, the year without a
# leading zero and the month 01 to 12, through the calendar until year 9999;
# any other key steps to texts that are no months, and the axis then shows the
# month counter.
is_digits(s) = strlen(s) == 0 || (strstrt("0123456789", s[1:1]) > 0 && is_digits(s[2:]))
regular_month(k) = strlen(k) == 6 && is_digits(k) && k[1:1] ne "0" && int(k[5:6]) >= 1 && int(k[5:6]) <= 12
calendar = regular_month(start_month)
if (calendar) {
  start_year = int(start_month[1:4])
  start_index = int(start_month[5:6]) - 1
  calendar = start_year + int((start_index + last_month) / 12) <= 9999
}
month_names = "Januar Februar März April Mai Juni Juli August September Oktober November Dezember"
month_short = "Jan Feb Mär Apr Mai Jun Jul Aug Sep Okt Nov Dez"
year_of(n) = start_year + int((start_index + n) / 12)
month_of(n) = (start_index + n) % 12 + 1
month_text(n) = sprintf("%s %d", word(month_names, month_of(n)), year_of(n))

period = calendar ? month_text(0) . (last_month > 0 ? " – " . month_text(last_month) : "") \
                  : sprintf("Monatszähler 0 – %d", last_month)
if (!exists("title")) title = "Summe und Sozialanteil: " . period
if (calendar) {
  axis_note = ""
} else {
  axis_note = strlen(start_month) > 0 \
      ? sprintf("Monatszähler statt Monaten: der Startmonat „%s“ ist kein Monat JJJJMM", start_month) \
      : (settings_present ? "Monatszähler statt Monaten: A_Orvalek.orv nennt keinen Startmonat" \
                          : "Monatszähler statt Monaten: kein A_Orvalek.orv im Ordner")
}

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
is_tick(n) = calendar ? (tick_step < 12 ? (start_index + n) % tick_step == 0 \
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

# Each axis covers its values with a margin; a single value gets one of a
# tenth of itself (at least 1), so no range is empty.
padded_low(low, high) = high > low ? low - (high - low) * 0.08 : low - (abs(low) > 10 ? abs(low) * 0.1 : 1)
padded_high(low, high) = high > low ? high + (high - low) * 0.08 : high + (abs(high) > 10 ? abs(high) * 0.1 : 1)
x_low = -0.5
x_high = last_month + 0.5

# ---- The picture.
if (format eq "svg") {
  set terminal svg size width, height enhanced font "Sans,12" background "white"
} else {
  if (format eq "pdf") {
    set terminal pdfcairo size width / 96.0, height / 96.0 enhanced font "Sans,11"
  } else {
    set terminal pngcairo size width, height enhanced font "Sans,11"
  }
}
set encoding utf8
set output output
set decimalsign ","
set grid xtics ytics mxtics
set xtics nomirror
set ytics nomirror
set format y "%.0f"
set xrange [x_low:x_high]

# What each panel plots: the file's segments and points, or nothing for a
# file with no line (gnuplot would warn of it).
series_plot(f, colour) = sprintf('previous_x = NaN, previous_y = NaN, \
    "%s" using (segment($1, plotted($2))):(segment_y):(segment_dx):(segment_dy) with vectors nohead lw 2 lc rgb "%s" notitle, \
    "%s" using 1:(plotted($2)) with points pt 7 ps 0.6 lc rgb "%s" notitle', f, colour, f, colour)
plot_A = lines_A > 0 ? series_plot("OrvA.dat", "#1f6fb4") : "NaN notitle"
plot_B = lines_B > 0 ? series_plot("OrvB.dat", "#d9641e") : "NaN notitle"
note_entry = strlen(axis_note) ? ", keyentry title axis_note" : ""
# Steps of 1, 2, 2.5 or 5 times a power of ten, one label per 40 pixels of
# a panel at most.
step_power(raw) = 10 ** floor(log10(raw))
nice_step(raw) = raw <= step_power(raw) ? step_power(raw) : raw <= 2 * step_power(raw) ? 2 * step_power(raw) : \
                 raw <= 2.5 * step_power(raw) ? 2.5 * step_power(raw) : raw <= 5 * step_power(raw) ? 5 * step_power(raw) : \
                 10 * step_power(raw)
y_step(low, high) = nice_step((padded_high(low, high) - padded_low(low, high)) / (panel_labels > 2 ? panel_labels : 2))
panel_range(values, low, high) = values > 0 \
    ? sprintf("set yrange [%.17g:%.17g]; set ytics nomirror %.17g; unset label 1", \
              padded_low(low, high), padded_high(low, high), y_step(low, high)) \
    : 'set yrange [0:1]; unset ytics; set label 1 "alle Werte fehlen (-2147483648); orvcheck sagt, warum" at graph 0.5, 0.5 center'

# Both panels share the left edge, whatever the labels of their axes, so
# that a month lies at the same place in both; the margins are in pixels.
left_edge = 90.0 / width
right_edge = 1 - 25.0 / width
top_edge = 1 - 62.0 / height
bottom_edge = (strlen(axis_note) ? 75.0 : 45.0) / height
panel_gap = 45.0 / height
panel_labels = (height * (top_edge - bottom_edge - panel_gap) / 2) / 40
set multiplot layout 2, 1 title title noenhanced font ",13" \
    margins left_edge, right_edge, bottom_edge, top_edge spacing 0, panel_gap

eval "set xtics (" . plain_ticks . ")"
set ylabel "Betrag (€)"
unset key
set title "Summe (OrvA.dat)" noenhanced textcolor rgb "#1f6fb4"
eval panel_range(values_A, low_A, high_A)
plot @plot_A

eval "set xtics (" . labelled_ticks . ")"
set title "Sozialanteil (OrvB.dat)" noenhanced textcolor rgb "#d9641e"
set key below center horizontal noenhanced
eval panel_range(values_B, low_B, high_B)
plot @plot_B @note_entry

unset multiplot
set output
