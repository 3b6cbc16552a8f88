// The built program on answers at the ends of the number range: every run
// ends in bounded time (the root search, the conical arc and the mask
// formatting all end), prints what the arithmetic rules give (a logarithm
// of an infinity is 0, 0/0 is undefined, a square root of a negative value
// is that value) and exits 0 on ESC. The keys come on a pipe that stays
// open, so only the ESC of the final wait can end the run.
#include <gtest/gtest.h>

#include "test_support/piped_run.h"
#include "test_support/program_run.h"

namespace {

#define DEG "\xc2\xb0"  // the degree sign as the plain output writes it (UTF-8)

struct ExtremeCase {
    const char* name;
    std::string keys;
    std::vector<std::string> expected_lines;
};

// Keys of one design at 10 GHz with the gain `gain`; the E-plane design
// waits for a key after its report.
std::string pyramidal(const std::string& gain) { return "O10\r" + gain + "\rP\r\x1b"; }
std::string conical(const std::string& gain) { return "O10\r" + gain + "\rC\x1b"; }
std::string e_plane(const std::string& gain) { return "S10\r" + gain + "\rE\r \x1b"; }
std::string h_plane(const std::string& gain) { return "S10\r" + gain + "\rH\r\x1b"; }
std::string conical_at(const std::string& ghz) { return "O" + ghz + "\r20\rC\x1b"; }

const ExtremeCase cases[] = {
    // A gain of -1e30 dB is a ratio of 0: no H-plane flare (A = 0), 0/0 in the
    // axial length, log10 of 0 gives 0 so the gain is the constant 8.08, and
    // lambda * 79 / 0 is an infinite beamwidth. The E-plane search finds no
    // sign change and creeps to 5.444444 m (B = 571.3 mm).
    {"pyramidal gain -1e30", pyramidal("-1e30"),
     {"           A =   0.0 mm", "           B = 571.3 mm", "Axial length =    nan mm",
      "Calculated optimum gain  8.08 dB", "  H-PLANE =   inf" DEG}},
    // +1e30 dB and 1e9999 dB (the capped exponent gives an infinity) are an
    // infinite ratio: A is infinite, inf - inf is undefined, log10 of an
    // infinity gives 0, and lambda * 79 / inf is 0.
    {"pyramidal gain 1e30", pyramidal("1e30"),
     {"           A =   inf mm", "           B = 571.3 mm", "H-Plane flare slant length =    nan mm",
      "Calculated optimum gain  8.08 dB", "  H-PLANE =   0.0" DEG}},
    {"pyramidal gain 1e9999", pyramidal("1e9999"),
     {"         Required gain (dB)  1e9999", "           A =   inf mm", "Calculated optimum gain  8.08 dB"}},
    // 1e-30 dB is a ratio of 1: a tiny horn, the gain 0.0019 dB below 0.
    {"pyramidal gain 1e-30", pyramidal("1e-30"),
     {"           A =   0.2 mm", "Calculated optimum gain -0.00 dB", "  H-PLANE = 9680.7" DEG}},

    {"conical gain -1e30", conical("-1e30"),
     {"Aperture diameter  =   0.0 mm", "   E - plane = inf" DEG, "Metal segment angle    nan" DEG " (cutout   nan" DEG ")"}},
    {"conical gain 1e30", conical("1e30"),
     {"Aperture diameter  =   inf mm", "   E - plane =   0" DEG, "Cutting radius        inf mm"}},
    {"conical gain 1e9999", conical("1e9999"), {"Aperture diameter  =   inf mm", "   H - plane =   0" DEG}},
    // A segment of more than a full turn is drawn and printed as it comes.
    {"conical gain 1e-30", conical("1e-30"),
     {"Aperture diameter  =  13.2 mm", "Metal segment angle  1226.2" DEG " (cutout -866.2" DEG ")"}},

    {"E-plane gain -1e30", e_plane("-1e30"),
     {"     B =   0.0", "          Calculated gain               0.00 dB", "          Beamwidth ~   nan" DEG}},
    {"E-plane gain 1e30", e_plane("1e30"), {"     B =   inf", "          Beamwidth ~ 90.000" DEG}},
    {"E-plane gain 1e9999", e_plane("1e9999"), {"     B =   inf", "          Beamwidth ~ 90.000" DEG}},
    {"E-plane gain 1e-30", e_plane("1e-30"), {"     B =   4.9", "          Beamwidth ~ -9.451" DEG}},

    {"H-plane gain -1e30", h_plane("-1e30"), {"     A =   0.0 mm", "          Beamwidth ~   nan" DEG "    151" DEG}},
    {"H-plane gain 1e30", h_plane("1e30"), {"     A =   inf mm", "          Beamwidth ~ 90.000" DEG "    151" DEG}},
    {"H-plane gain 1e9999", h_plane("1e9999"), {"     A =   inf mm", "          Calculated gain                0.0 dB"}},
    {"H-plane gain 1e-30", h_plane("1e-30"), {"     A =  10.9 mm", "          Beamwidth ~ -22.813" DEG "    151" DEG}},

    // The conical horn scales with the wavelength: 1e-30 GHz gives lengths
    // of 1e31 times those at 10 GHz, in exponent form; an infinite frequency
    // a wavelength of 0, and 0/0 in the beamwidths.
    {"conical 1e-30 GHz", conical_at("1e-30"),
     {"Aperture diameter  = 132.0E+31 mm", "Cutting radius     1938.2E+30 mm",
      "Metal segment angle  122.6" DEG " (cutout 237.4" DEG ")"}},
    {"conical 1e30 GHz", conical_at("1e30"), {"Aperture diameter  =   0.0 mm", "   E - plane =  14" DEG}},
    {"conical -5 GHz", conical_at("-5"), {"Aperture diameter  = -264.1 mm", "Cutting radius     -387.6 mm"}},
    {"conical 1e9999 GHz", conical_at("1e9999"),
     {"Aperture diameter  =   0.0 mm", "Flare slant lengh  =   nan mm", "   E - plane = nan" DEG}},

    // A rectangular design never starts outside every band: the dialogue asks
    // for the frequency and gain again.
    {"pyramidal 1e9999 GHz", "O1e9999\r20\rP10\r20\rP\r\x1b",
     {"Wave guide data not available for", "this frequency", "           A = 134.2 mm"}},
    {"H-plane 1e-30 GHz", "S1e-30\r12\rH10\r12\rH\r\x1b", {"Wave guide data not available for", "this frequency"}},
    // The choice by number: neither an infinity nor -1e30 is a WG number.
    {"waveguide number 1e9999, -1e30", "O10\r20\rPn1e9999\r-1e30\r16\r\x1b",
     {"          Which waveguide size is to be used  1e9999", "          Which waveguide size is to be used  -1e30",
      "Waveguide data not available", "           A = 134.2 mm"}},
};

TEST(ExtremeInputs, EveryRunEndsOnEscWithWhatTheArithmeticGives) {
    for (const ExtremeCase& c : cases) {
        SCOPED_TRACE(c.name);
        PipedRun run = run_piped(VANTORIX_BINARY, c.keys);
        EXPECT_FALSE(run.timed_out);
        EXPECT_TRUE(run.exited_with(0)) << "status " << run.status << "\n" << run.output;
        // The transcript, then the line on standard error.
        EXPECT_TRUE(run.output.ends_with("  [esc] to end\n\n" + undisplayed_drawings_line)) << run.last_text_line();
        for (const std::string& line : c.expected_lines) EXPECT_TRUE(run.has_line(line)) << line << "\n" << run.output;
    }
}

}  // namespace
