# gnuplot -c drawn.gp ORVPLOT_GP TABLE ORVCHECK [SIZE [TITLE]]
# Runs ORVPLOT_GP on the series of the current folder with every plot going
# to the text file TABLE instead of a picture, so that what gnuplot was given
# to draw can be read back; then prints what the script worked out for the
# axes: title, the labelled ticks, the x range, the y range and the amounts
# of each panel.
set table ARG2
call ARG1 "png" ARG2 . ".png" ARG4 ARG5 ARG3
unset table
set print "-"
print "title=" . title
print "ticks=" . tick_labels
print sprintf("x=%g:%g", x_low, x_high)
print sprintf("yA=%s", values_A > 0 ? sprintf("%.2f:%.2f", padded_low(low_A, high_A), padded_high(low_A, high_A)) : "none")
print sprintf("yB=%s", values_B > 0 ? sprintf("%.2f:%.2f", padded_low(low_B, high_B), padded_high(low_B, high_B)) : "none")
print "amountsA=" . y_ticks_A
print "amountsB=" . y_ticks_B
print "note=" . axis_note
