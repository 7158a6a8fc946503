# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process timing shared by the scripts that time Tidora against a peer tool (sourced; $out is
# the caller's scratch folder). Each run of a name adds a line "wall cpu" (seconds; cpu is user +
# sys) to $out/NAME.t; runs of the tools alternate, so load from elsewhere falls on all alike, and a
# ratio is taken pair by pair before its median is shown.

TIMEFORMAT='%R %U %S'

# timed NAME COMMAND…: runs the command, whose output the caller redirects (a function does).
timed() {
  local t
  t=$({ time "${@:2}"; } 2>&1)
  awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' <<<"$t" >>"$out/$1.t"
}

# The median of a list of numbers, one a line, on standard input.
median() { sort -g | awk '{ t[NR] = $1 } END { printf "%.3f", t[int((NR + 1) / 2)] }'; }

# wall NAME, cpu NAME: the medians of a name's runs.
wall() { cut -d' ' -f1 "$out/$1.t" | median; }
cpu() { cut -d' ' -f2 "$out/$1.t" | median; }

# times SLOW FAST [2]: the median over the pairs of runs of SLOW's wall (cpu with 2) time divided by
# FAST's: how many times faster FAST was.
times() {
  paste -d' ' "$out/$1.t" "$out/$2.t" | awk -v c="${3:-1}" '{ print $c / $(c + 2) }' | median | xargs printf '%.1f'
}

load() { cut -d' ' -f1-3 /proc/loadavg; }
