#pragma once
// The coax probe matched over a band on full-wave runs: the pin's length
// and its distance from the back short that give the best worst-case
// return loss over the band (the least of -20 log10 |S11| at the band's
// frequencies), searched from the build sheet's quarter-wave rule (a pin a
// quarter wavelength long a quarter guide wavelength in front of the short:
// Pozar, Microwave Engineering, 4th ed., section 4.7) by the simplex of
// bounded_search.h, each point one run of the probe's model.

#include <complex>
#include <functional>

#include "analysis/horn_dimensions.h"
#include "fullwave/horn_model.h"
#include <optional>
#include <string>
#include <vector>

struct ProbeTrial {
    double pin_length_mm = 0, short_distance_mm = 0;
    std::vector<double> band_ghz, s11_db;  // S11 over the band, the run's
    double worst_return_loss_db = 0;       // the least over the band; -inf for a run that gave none
    double centre_return_loss_db = 0;      // at the working frequency
    double seconds = 0;
    std::string failure;                   // why the run gave no figure; empty when it did
};

// One run of the probe's model; none when the user stopped the search.
using ProbeRunner = std::function<std::optional<ProbeTrial>(double pin_length_mm, double short_distance_mm)>;

struct ProbeSearchBox {
    double pin_low_mm = 0, pin_high_mm = 0;      // the pin inside the guide: short of the far wall
    double short_low_mm = 0, short_high_mm = 0;  // the back short's distance
};

// The box about the rule's probe: pins from a tenth to 0.4 of the
// wavelength (and 0.5 mm short of the guide's far wall), shorts from a
// tenth to a half of the guide wavelength.
ProbeSearchBox probe_search_box(double wavelength_mm, double guide_wavelength_mm, double guide_height_mm);

struct ProbeMatch {
    std::vector<ProbeTrial> trials;  // in the order run
    int best = -1;                   // the trial of the best worst-case return loss; -1: none gave a figure
    bool stopped = false;
    // With the cascade: the horn's reflection at the trials' frequencies
    // (the band's seven, then the working one) from its one mode-port run,
    // referred to its plane; empty when each trial ran the whole model.
    std::vector<std::complex<double>> horn_reflection;
    double horn_plane_z_mm = 0;
    double horn_seconds = 0;
};

// At most max_runs runs, the rule's probe first, the search ending when the
// simplex's figures agree within a tenth of a dB.
ProbeMatch match_probe(double rule_pin_mm, double rule_short_mm, const ProbeSearchBox& box, const ProbeRunner& run,
                       int max_runs);

// The runner through openEMS: the probe's model of the horn (fullwave/
// horn_model.h, probe_horn_model) with the trial's pin and short, S11 at
// seven frequencies over the band and at the working one. `say` gets each
// run's line.
ProbeRunner openems_probe_runner(const HornDimensions& horn, double band_low_ghz, double band_high_ghz, MeshLevel mesh,
                                 int threads, std::function<void(const std::string&)> say);

// The frequencies of a trial (Hz): seven over the band, then the working one.
std::vector<double> probe_trial_frequencies(const HornDimensions& horn, double band_low_ghz, double band_high_ghz);

// The horn's reflection for the cascade: one run of the mode port's model
// at the trial's frequencies, into match.horn_reflection and
// horn_plane_z_mm; the run's failure, or empty.
std::string run_horn_reflection(const HornDimensions& horn, double band_low_ghz, double band_high_ghz, MeshLevel mesh,
                                int threads, ProbeMatch& match);

// The runner by the cascade (fullwave/full_wave_figures.h): each trial the
// probe's transition alone (its two runs), joined to the horn's reflection
// that run_horn_reflection found.
ProbeRunner cascade_probe_runner(const HornDimensions& horn, double band_low_ghz, double band_high_ghz, MeshLevel mesh,
                                 int threads, std::vector<std::complex<double>> horn_reflection,
                                 double horn_plane_z_mm, std::function<void(const std::string&)> say);
