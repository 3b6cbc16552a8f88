#pragma once
// The coax connectors a probe feed is built with, and the one a band
// allows. The probe is the connector's centre conductor run on past its
// flange through the guide's wall; the hole in the wall is the inside of
// the connector's outer conductor, so that the coaxial line stays 50 ohm
// up to the guide.
//
// - SMA: MIL-STD-348B (figure 310-1) and IEC 61169-15: a centre conductor
//   of 1.27 mm (0.050 in) in PTFE of 4.1 mm (0.161 in), rated to 18 GHz.
//   Its line's TE11 sets in near 25 GHz, so above its rating a probe sees
//   more than one mode in the connector.
// - 2.92 mm (K): IEEE Std 287-2007 and IEC 61169-35:2011: the 1.27 mm
//   centre conductor in an air line of 2.92 mm, rated to 40 GHz (mode-free
//   to about 46 GHz: Dunsmore, Handbook of Microwave Component
//   Measurements, 2nd ed., section 1.8.2.5).
// Both come as panel sockets on the common four-hole flange: 12.7 mm
// (0.500 in) square, the holes on an 8.64 mm (0.340 in) square for M2.5
// or 2-56 screws. Above 40 GHz no coax connector is rated for a probe of
// this kind: the guide is fed from a waveguide flange, with no probe.
//
// The line's impedance Z = 60 / sqrt(eps_r) ln(D / d) and the cut-off of its
// first higher mode, TE11, at about c / (pi (D + d) / 2 sqrt(eps_r)) (Pozar,
// Microwave Engineering, 4th ed., sections 2.1 and 3.5).

#include <optional>

struct CoaxConnector {
    const char* name = "";         // "SMA", "2.92 mm (K)"
    const char* dielectric = "";   // of the line through the wall: "PTFE", "air"
    const char* hole_text = "";    // what the probe's hole is: "the PTFE of an SMA flange socket"
    long double rated_ghz = 0;     // the highest frequency it is rated for
    long double pin_mm = 0;        // the centre conductor's diameter: the probe's
    long double bore_mm = 0;       // the outer conductor's inside: the hole in the wall
    long double permittivity = 1;  // of the dielectric
    long double flange_side_mm = 12.7L;
    long double hole_spacing_mm = 8.64L;  // the screw holes' square
    long double screw_hole_mm = 2.7L;     // clearance for M2.5 or 2-56
    long double tapping_hole_mm = 2.05L;  // to tap M2.5 in a pad
};

// The connectors in the order of their rating.
const CoaxConnector& sma_connector();
const CoaxConnector& k_connector();

// The connector for a band whose top is band_high_ghz: SMA to 18 GHz, the
// 2.92 mm to 40 GHz; none above.
std::optional<CoaxConnector> probe_connector(long double band_high_ghz);

// The band a feed is built for, GHz: by default the frequency +-3 %, held
// within its guide's band when the guide has one (guide_low < guide_high).
struct FeedBand {
    long double low_ghz = 0, high_ghz = 0;
};
FeedBand default_feed_band(long double frequency_ghz, long double guide_low_ghz = 0, long double guide_high_ghz = 0);

long double coax_impedance_ohm(const CoaxConnector& connector);
long double coax_te11_cutoff_ghz(const CoaxConnector& connector);
