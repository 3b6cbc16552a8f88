#!/usr/bin/env bash
# Writes the manual page vantorix(1) from the built program's own help
# texts, so that the page never says other than --help does: the program's
# usage and description, then each subcommand's help in a section of its
# own, as preformatted text.
#
# Usage: packaging/make_manpage.sh PROGRAM VERSION OUTPUT
set -euo pipefail
program=$1 version=$2 output=$3

# troff's escapes: a backslash written \e, a line that begins with a dot or
# an apostrophe guarded by \&.
escaped() { sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"; }
# A help line over 78 columns broken at its last blank within them, the rest
# indented under the line's words: the page stays within 80 columns.
folded() {
  awk '{
    line = $0
    match(line, /^ */); lead = RLENGTH
    if (lead < 8) { m = match(line, /^ *[^ ]+ +[^ ]+ +/); if (m && RLENGTH < 30) lead = RLENGTH }
    while (length(line) > 78) {
      cut = 0
      for (i = 78; i > lead + 1; i--) if (substr(line, i, 1) == " ") { cut = i; break }
      if (!cut) break
      print substr(line, 1, cut - 1)
      rest = substr(line, cut + 1)
      line = sprintf("%*s%s", lead, "", rest)
    }
    print line
  }'
}

{
  printf '.TH VANTORIX 1 "" "vantorix %s" "User Commands"\n' "$version"
  printf '.SH NAME\nvantorix \\- design microwave horn antennas: pyramidal, conical and sectoral horns, their\ntemplates, their analysis and their dish feeds\n'
  printf '.SH SYNOPSIS\n.nf\n.in 0\n'
  "$program" --help | sed -n '/^Usage:/,/^$/p' | sed '/^$/d' | folded | escaped
  printf '.in\n.fi\n.SH DESCRIPTION\n.nf\n.in 0\n'
  "$program" --help | sed '1,/^$/d' | folded | escaped
  printf '.in\n.fi\n'
  for subcommand in design analyse sweep verify feed waveguides; do
    printf '.SH "VANTORIX %s"\n.nf\n.in 0\n' "$(echo "$subcommand" | tr a-z A-Z)"
    "$program" "$subcommand" --help | folded | escaped
    printf '.in\n.fi\n'
  done
  printf '.SH FILES\n.TP\n.I ../lib/vantorix/vantorix-windows.so\nthe window module, beside the program (loaded only when a display is there)\n'
  printf '.TP\n.I ../lib/vantorix/vantorix-fullwave.so\nthe full-wave module of \\fBvantorix verify\\fR (loaded only by it; needs openEMS)\n'
  printf '.SH SEE ALSO\n.BR openEMS (1)\n'
} >"$output.new"
mv "$output.new" "$output"
