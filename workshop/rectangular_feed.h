#pragma once
// Feeding a rectangular horn: a length of its waveguide, closed at one end
// by a plate (the back short), with a coax probe through the middle of a
// broad wall.
//
//   back short                                         to the horn
//      |<- lambda_g/4 ->|<------ lambda_g/2 ------>|<- margin ->|
//      |                o probe (on the broad wall's centre line)
//
// The TE10 mode (Pozar, Microwave Engineering, 4th ed., section 3.3):
//   cut-off f_c = c / (2a); guide wavelength lambda_g = lambda / sqrt(1 - (lambda / 2a)^2).
// The probe, an electric current along the narrow dimension at x = a/2
// where the TE10 field is strongest, sits a quarter guide wavelength in
// front of the short, whose image current then adds in phase towards the
// horn (Pozar, section 4.7, excitation of waveguides by a probe). Its
// length from the inside of the broad wall is about a quarter free-space
// wavelength, a starting point to trim for the least reflection (a
// quarter-wave monopole).
//
// The section runs half a guide wavelength on from the probe before its
// margin, so that the probe's near field, carried by modes below their
// cut-off, has died away before the horn: such a mode falls off as
// exp(-alpha z) with alpha = sqrt(k_c^2 - k^2) (Pozar, section 3.3); the
// decay of the lowest higher mode over that half wavelength is reported.
// The margin is where the section meets the horn or its flange.

#include <array>
#include <optional>

#include "workshop/coax_connectors.h"
#include "workshop/plane_geometry.h"
#include "workshop/sheet_allowance.h"

// The speed of light in millimetres per nanosecond: c in mm GHz.
inline constexpr long double light_speed_mm_ghz = 299.792458L;

struct RectangularFeed {
    long double wavelength_mm = 0;        // free-space lambda = c / f
    long double cutoff_te10_ghz = 0;      // c / 2a
    long double next_cutoff_ghz = 0;      // the lowest higher mode: TE20 (c / a) or TE01 (c / 2b)
    bool single_mode = false;             // the frequency lies between the two
    long double guide_wavelength_mm = 0;  // NaN at or below the TE10 cut-off
    long double probe_from_short_mm = 0;  // lambda_g / 4
    long double probe_length_mm = 0;      // lambda / 4, to trim
};

RectangularFeed rectangular_feed(long double frequency_ghz, long double a_mm, long double b_mm);

inline constexpr long double section_margin_mm = 10;

// The section meets the horn on a joining plate: a frame of sheet with a
// window of the guide's inside a x b. The section's open end stands on one
// face and the horn's throat on the other, each with its inside faces flush
// with the window's sides, and each is soldered round where its walls meet
// the plate. The joint needs no clearance (the walls stand on the plate
// rather than fitting in one another) and leaves no step inside; the rim
// round the window leaves room for the walls' thickness and the fillets.
inline constexpr long double joining_plate_rim_mm = 10;

struct WaveguideSectionInput {
    long double frequency_ghz = 0;
    long double a_mm = 0, b_mm = 0;     // inside dimensions of the guide
    long double margin_mm = section_margin_mm;
    SheetMetal sheet;
    long double tab_width_mm = 0;       // on the seam, 0: none
    // The probe's socket (coax_connectors.h): its hole is the socket's
    // bore, its four screw holes round it on the socket's flange. None: a
    // guide fed from a waveguide flange, with no probe, no hole and no
    // back short.
    std::optional<CoaxConnector> connector;
    // A probe matched on full-wave runs: its pin's length and its distance
    // from the short, in place of the quarter-wave rule's; 0: the rule's.
    long double matched_pin_mm = 0, matched_short_mm = 0;
};

// The four walls of the section cut as one strip and folded into a tube,
// in a frame with x along the guide from the back short (x = 0) to the
// open end and y across the strip:
//
//   y ^  seam (+ tab)                       the walls from y = 0: broad (the
//     |  narrow wall 2   b                  probe's), narrow, broad, narrow;
//     |- - - - - - - - -                    three folds of 90 degrees between
//     |  broad wall 2    a                  them, each widened by the fold's
//     |- - - - - - - - -                    extra width; the last wall's free
//     |  narrow wall 1   b                  edge covers the first wall's edge
//     |- - - - - - - - -                    at y = 0 (the seam extension t)
//     |  broad wall 1    a    o probe       and carries the tab.
//     +--------------------------------> x
struct WaveguideSection {
    RectangularFeed feed;
    long double length_mm = 0;             // lambda_g / 4 + lambda_g / 2 + margin
    long double higher_mode_decay_db = 0;  // of the lowest higher mode over lambda_g / 2
    FlatPolygon outline;                   // closed
    std::array<FlatSegment, 3> folds{};
    bool has_tab = false;
    FlatSegment tab_fold;
    std::array<long double, 4> wall_start_y_mm{};  // inside edge of each wall; widths a, b, a, b
    FlatPoint probe_hole_centre;           // (lambda_g / 4, a / 2)
    long double probe_hole_diameter_mm = 0;  // 0: no probe
    std::optional<CoaxConnector> connector;  // the probe's socket
    FlatPolygon back_short;                // the end plate, (a + 2t) by (b + 2t), soldered over the end; none without a probe
    // The joining plate, in its own frame from its lower left corner: the
    // outline (a + 2 rim) by (b + 2 rim) and the window a by b in its middle.
    FlatPolygon joining_plate, plate_window;
    // The socket's four screw holes round the probe hole, when the flange
    // lies on the broad wall clear of its edges and of the strip's end;
    // else none, and the socket needs a plate of its own.
    bool socket_fits = false;
    std::array<FlatPoint, 4> socket_holes{};
    long double socket_hole_diameter_mm = 0;
};

WaveguideSection waveguide_section(const WaveguideSectionInput& input);
