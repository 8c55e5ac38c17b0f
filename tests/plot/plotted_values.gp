# gnuplot -c plotted_values.gp ORVPLOT_GP OUTPUT
# Draws the series of the current folder with ORVPLOT_GP into OUTPUT and then
# measures, with that script's own expressions, what it drew. One line per
# file: the points drawn, the values left out, the lowest point, the segments
# drawn and the lowest end of a segment; last the title.
call ARG1 "png" ARG2

# stats leaves its variables undefined when no value is valid.
lowest(name) = exists(name . "_min") ? value(name . "_min") : NaN
do for [file in "OrvA.dat OrvB.dat"] {
  undefine points_* starts_* ends_*
  stats file using (plotted($2)) name "points" nooutput
  previous_x = NaN; previous_y = NaN
  stats file using (drawn = segment($1, plotted($2)), drawn == drawn ? segment_y : NaN) name "starts" nooutput
  previous_x = NaN; previous_y = NaN
  stats file using (drawn = segment($1, plotted($2)), drawn == drawn ? segment_y + segment_dy : NaN) name "ends" nooutput
  segments = exists("starts_records") ? starts_records : 0
  lowest_end = lowest("starts") < lowest("ends") ? lowest("starts") : lowest("ends")
  print sprintf("%s %d %d %.2f %d %.2f", file, points_records, points_invalid, lowest("points"), \
                segments, segments > 0 ? lowest_end : 0)
}
print series_title
