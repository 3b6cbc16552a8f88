#pragma once
// The coax probe's input impedance in a rectangular guide by theory, and
// the model's own read so that the two can be set side by side.
//
// Theory: a thin pin of length d standing from the broad wall at x0, its
// current a standing wave I(y) = I0 sin k(d - y) / sin kd (zero at the
// open tip), the guide closed by a short a distance s behind the pin and
// matched in front of it. The TE10 mode it launches (the method of Pozar,
// Microwave Engineering, 4th ed., sect. 4.7: a current's mode amplitude
// from the mode's field over the current, with the mode's normalising
// power; the probe with its short as in R. E. Collin, Foundations for
// Microwave Engineering, 2nd ed., ch. 7) gives, referred to the base
// current I0,
//
//   Z10 = (Z_TE / (a b)) sin^2(pi x0 / a) h^2 (1 - exp(-2 j beta s)),
//   h   = (1 - cos kd) / (k sin kd) = tan(kd / 2) / k  (the pin's effective height),
//
// Z_TE = eta k / beta: the short's image current, 2 s behind the pin and
// of opposite sign, adds the second term. Its real part,
// R = 2 (Z_TE / (a b)) sin^2(pi x0 / a) h^2 sin^2(beta s), is the whole
// input resistance while TE10 alone propagates (the evanescent modes store
// energy and carry none); its imaginary part is the TE10 share of the
// reactance only (the evanescent modes add the rest, which depends on the
// pin's radius), so the resistance is what the check compares. The
// current's form holds for a thin pin well short of the opposite wall.

#include <complex>
#include <vector>

#include "fullwave/full_wave_result.h"
#include "fullwave/horn_model.h"

struct ThinProbeInGuide {
    double a_mm = 0, b_mm = 0;       // the guide's inside
    double pin_length_mm = 0;        // from the broad wall
    double offset_x_mm = 0;          // the pin's axis from the guide's side wall (a / 2: the middle)
    double short_distance_mm = 0;    // from the back short to the pin's axis
};

// Z10 above, ohm; not a number where TE10 is cut off or the pin is a half
// wavelength long (its base current zero).
std::complex<double> thin_probe_te10_impedance(const ThinProbeInGuide& probe, double frequency_hz);

// The probe model's input impedance at the guide's wall over the
// frequencies, from a run whose guide runs on past the pin long enough that
// the wave its open end sends back comes after gate_s: the port's voltage
// and current gated (kept whole up to gate_s - taper_s, a half cosine to
// zero at gate_s), the lumped port's impedance from them, carried up the
// coax line (its impedance 60 / sqrt(eps_r) ln(D / d), Pozar sect. 2.2)
// from the port's top (the port fills the line's last cell) to the wall. The guide beyond the pin then reads as matched.
std::vector<std::complex<double>> gated_wall_impedance(const FullWaveRun& run, const FullWaveModel& model,
                                                      const std::vector<double>& frequencies_hz, double gate_s,
                                                      double taper_s);

// When the open end's echo first reaches the pin's port: the round trip from
// the pin to the model's mouth at TE10's group velocity at fastest_hz (the
// highest frequency that carries energy), seconds after the pulse's start.
double guide_echo_time_s(const FullWaveModel& model, double fastest_hz);
