#pragma once
// What the dialogue prints about a design: the recommended waveguide, the
// four designs' reports, the half template's corner listing and the rule
// that closes a run. Every number goes through a report mask (text/format_mask.h).

#include "design/conical.h"
#include "design/pyramidal.h"
#include "design/sectoral.h"
#include "design/template_geometry.h"
#include "waveguide/waveguide_table.h"

struct Console;

// The recommended waveguide's number, band and inner dimensions.
void print_waveguide_recommendation(Console& console, const WaveguideRow& row);

// The message when no waveguide's band holds the frequency.
void print_no_waveguide_for_frequency(Console& console);

// The reports: mouth, lengths, gain and beamwidths, from the start of a line.
void print_pyramidal_report(Console& console, const PyramidalHorn& horn);
void print_e_sectoral_report(Console& console, const SectoralHorn& horn);
void print_h_sectoral_report(Console& console, const SectoralHorn& horn);
// The conical report ends with its cutting data and the closing rule.
void print_conical_report(Console& console, const ConicalHorn& horn);

// The half-cutting template's corners P0 to P5 in millimetres and the angle
// of the second face, in cyan.
void print_corner_listing(Console& console, const HalfTemplateGeometry& geometry);

// The rule of 36 hyphens that closes a design's output.
void print_closing_rule(Console& console);
