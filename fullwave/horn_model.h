#pragma once
// The full-wave model of a horn as it is cut: the metal, the feed, the mesh
// and the far-field box of an FDTD run (openEMS), as plain numbers in
// millimetres. Pure computation: openems_files.h writes it out.
//
// Frame: z along the axis, the throat at z = 0 and the mouth at z = L (the
// axial length); the feed behind the throat, closed by its back short. The
// electric field of the feed's mode lies along y (the waveguide's narrow
// side b, the horn's E-plane is y-z, its H-plane x-z). The model is the
// quarter x >= 0, y >= 0 of the horn: the plane x = 0 is a magnetic wall
// (the field E_y is even in x), the plane y = 0 an electric wall (E_y is
// normal to it and every tangential component odd), which the TE10 and the
// y-polarised TE11 modes both satisfy (Balanis, Advanced Engineering
// Electromagnetics, ch. 7, image theory).
//
// openEMS holds its magnetic wall on the dual grid: it zeroes the H
// components of the first mesh line's cells, which lie half a cell beyond
// that line, and zeroes E on the line itself. So the x mesh starts half a
// cell behind the plane, at -h/2 and +h/2, and the wall (the dual line
// between them) is x = 0 exactly; the line at -h/2 holds no field. With
// the first line at x = 0 the wall stood at x = h/2 and the horn was a
// cell narrower than cut (the H-plane sectoral horns 0.2 to 0.5 dB high).
// The electric wall y = 0 is on the primal grid, as openEMS holds it.
//
// The walls are perfectly conducting sheets of no thickness laid on the
// mesh lines: the rectangular horn's four tilted walls as stairs of
// boxes, one step per mesh cell along z, each wall at the mesh line nearest
// its position at the step's middle; the cone as a rotated wall profile
// one and a half cells of the normal mesh thick at every mesh (a little over
// a cell, so that the staircased circle has no holes; the same wall at
// every mesh, so that a finer mesh's change is the mesh's alone).
// An FDTD mesh staircases every slanted metal the same way; the error is
// at most half a cell, and the mesh rule keeps the cells small enough to
// converge (mesh_rule below).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/horn_dimensions.h"

enum class MeshLevel { coarse, normal, fine };

// "coarse", "normal" or "fine", as the reports and --mesh say it.
const char* mesh_level_name(MeshLevel level);

// The cell size that the mesh rule asks for: the smaller of the shortest
// wavelength of the band over `per_wavelength` and the feed's narrow side
// (b, or the cone's throat radius, over one and a half times as many) over
// `per_narrow_side`; the cone takes those cells out to its mouth, and along
// a flare steeper than 45 degrees cells shorter by its slope (drho/dz), so
// that its wall steps at most a cell in rho per cell in z.
struct MeshRule {
    double per_wavelength = 0;
    double per_narrow_side = 0;
    double end_energy_db = 0;  // the run ends when the field energy has decayed by this much
};
MeshRule mesh_rule(MeshLevel level);

// A box of metal: a sheet when one of its sides is 0.
struct MetalBox {
    std::array<double, 3> start_mm{}, stop_mm{};
};

// A wall of revolution about the z axis: the polygon (rho, z) in mm
// rotated through the full turn.
struct RevolvedWall {
    std::vector<std::array<double, 2>> rho_z_mm;
};

enum class PortMode { te10, te11 };

// The part of the horn that is run: the quarter between both symmetry
// planes, or (to check the magnetic wall against) the half y >= 0 with
// the electric wall alone, x of either sign, twice the cells; or the half
// x >= 0 with the magnetic wall alone, y of either sign, for the coax
// probe, whose pin runs along y from one broad wall and so is not mirrored
// by the plane y = 0 (it is by x = 0: the pin's current and the TE10's E_y
// are both even in x).
enum class ModelSymmetry { quarter, half, magnetic_half };

// How the horn is fed in the run: by the guide's mode (a TE10 or TE11 soft
// source over the section, the mode's voltage and current taken in front
// of it), or by the coax probe that the build sheet describes.
enum class FeedModel { port, probe };

// The coax probe's figures, mm: what a search for the probe's match may
// vary. The connector is an SMA flange socket with its PTFE carried through
// the wall: the pin 1.27 mm (0.050 in) across, the PTFE 4.1 mm (0.161 in),
// eps_r 2.05 as the connectors' makers give their PTFE (Pozar, Microwave
// Engineering, 4th ed., lists Teflon at 2.08 at 10 GHz). The line's
// impedance from its diameters, Z0 = 60 / sqrt(eps_r) ln(D / d)
// (Pozar, section 2.2, the coaxial line), is 49.1 ohm: the 50 ohm line.
struct ProbeFigures {
    double pin_length_mm = 0;          // inside the guide, from its inner wall
    double pin_diameter_mm = 1.27;
    double short_distance_mm = 0;      // from the back short to the pin's axis
    double dielectric_diameter_mm = 4.1;  // the hole through the wall, the line's outer conductor
    double dielectric_epsilon = 2.05;
    double line_length_mm = 5;         // of the coax outside the wall, to the port at its end
    double reference_ohm = 50;         // the impedance S11 is referred to
};

// The build sheet's probe of the horn (workshop/rectangular_feed.h,
// workshop/conical_throat.h): a quarter guide wavelength in front of the
// short, a quarter free-space wavelength long, at the working frequency.
ProbeFigures build_sheet_probe(const HornDimensions& horn);

// The probe as modelled, in the model's frame (mm): the pin's axis at
// x = 0, z = axis_z along y from the broad wall at y = wall_y (the lower
// one, y < 0; for the cone the tube's wall on the y axis) up to tip_y;
// the line below the wall, its dielectric from cap_y to wall_y inside an
// outer conductor (a block of metal round it, half as wide as block_half
// each way from the axis), closed by a plate at cap_y; the lumped port
// (openEMS's LumpedElement with its soft source, voltage and current
// probes, as openEMS's AddLumpedPort builds them) between the plate and the
// pin's end at port_top_y. The port's resistance is the half model's: the
// whole port's in parallel with its mirror image, twice the line's.
struct CoaxProbe {
    ProbeFigures figures;
    double axis_z_mm = 0;
    double wall_y_mm = 0, tip_y_mm = 0, cap_y_mm = 0, port_top_y_mm = 0;
    double hole_top_y_mm = 0;   // the dielectric's top: the wall's inside (the cone's at the hole's rim)
    double block_half_mm = 0;
    double port_resistance_ohm = 0;
};

struct FeedPort {
    PortMode mode = PortMode::te10;
    double a_mm = 0, b_mm = 0;   // TE10: the guide's inside
    double radius_mm = 0;         // TE11: the throat guide's inside radius
    double short_z_mm = 0;        // the back short's plane
    double excite_z_mm = 0;       // the soft source's plane, a quarter guide wavelength in front of the short
    double measure_z_mm = 0;      // where the port's voltage and current are taken
    double cutoff_hz = 0;
};

// What drives the probe's transition model: the lumped port at the coax
// line's end (the guide's far end matched), or the guide's mode from its
// far end (the lumped port then the line's 50 ohm load).
enum class TransitionDrive { coax, guide };

struct FullWaveModel {
    HornKind kind = HornKind::pyramidal;
    MeshLevel level = MeshLevel::normal;
    ModelSymmetry symmetry = ModelSymmetry::quarter;
    FeedModel feed = FeedModel::port;
    CoaxProbe probe;                     // when the feed is the probe
    double frequency_hz = 0;             // the horn's working frequency
    double band_low_hz = 0, band_high_hz = 0;  // the excitation's band
    double cell_mm = 0;                  // the largest cell of the mesh rule
    std::array<std::vector<double>, 3> lines_mm;  // the mesh lines in x, y, z, ascending
    std::vector<MetalBox> boxes;          // rectangular walls, feed and back short
    std::vector<RevolvedWall> revolved;   // the cone and its throat guide
    FeedPort port;
    // The far-field box: inside the air around the horn, clear of the
    // absorbing layers; its face y = 0 is the electric wall, and in the
    // quarter its face x is the mesh's first line, half a cell behind the
    // magnetic wall, where the field is zero (so that the far-field tool's
    // mirror image about x = 0 covers the plane once).
    std::array<double, 3> box_start_mm{}, box_stop_mm{};
    int absorbing_cells = 8;   // the PML's thickness at the four open faces
    long max_timesteps = 0;
    double end_energy_db = 0;
    double mouth_z_mm = 0;     // the mouth's plane (the throat is at z = 0)
    // The probe's transition alone (probe_transition_model): no horn, no
    // far field; the guide's mode read at guide_measure_z_mm and, when the
    // guide drives it, its soft source at guide_source_z_mm.
    bool transition = false;
    TransitionDrive drive = TransitionDrive::coax;
    double guide_measure_z_mm = 0, guide_source_z_mm = 0;
    std::string failure;       // why no model could be made; empty when it was
};

// The largest model that is built: about 4 GB for openEMS (some 230 bytes
// a cell) and hours of a few cores; a larger one is refused with its size.
inline constexpr long long max_model_cells = 20'000'000;

// The model of the horn for the band [low, high] (Hz), which must lie
// above the feed's cut-off; the horn's dimensions as cut (analysis/
// horn_dimensions.h) and its feed as the build sheet describes it.
FullWaveModel horn_model(const HornDimensions& horn, double band_low_hz, double band_high_hz, MeshLevel level,
                         ModelSymmetry symmetry = ModelSymmetry::quarter);

// The model of the horn fed by a coax probe of the given figures: the half
// x >= 0 (ModelSymmetry::magnetic_half), the mesh graded down round the
// pin and the line to cells of a few across the pin, the back short at the
// figures' distance behind the pin (the port model's own short stands a
// quarter guide wavelength behind its source). A model to search the probe
// over: the figures are all it varies.
FullWaveModel probe_horn_model(const HornDimensions& horn, double band_low_hz, double band_high_hz,
                               MeshLevel level, const ProbeFigures& probe);

// The coax probe's transition alone, for the network cascade of the probe
// (Pozar, Microwave Engineering, 4th ed., sections 4.3-4.4): the feed
// guide's section as probe_horn_model builds it (the line, its dielectric,
// the lumped port, the pin through the wall's hole, the back short at its
// distance, the same mesh round the pin, the same frame: the pin at
// z = -lambda_g / 2 of the working frequency), the guide running on past
// the pin, with no horn, through a plane where its TE10 mode is read
// (guide_measure_z_mm, half a guide wavelength of the band's low edge past
// the pin by default, where the pin's evanescent modes have died) into an absorbing
// layer (PML) that ends it. Driven from the coax or from the guide's far
// end (a TE10 soft source behind the plane); the two runs give the
// transition's 2-port S-parameters. Rectangular feeds only: the cone's
// throat guide carries TM01 above its cut-off, which a 2-port leaves out.
FullWaveModel probe_transition_model(const HornDimensions& horn, double band_low_hz, double band_high_hz,
                                     MeshLevel level, const ProbeFigures& probe, TransitionDrive drive,
                                     double plane_guide_wavelengths = 0.5);

// Why the probe's S11 cannot be had by the cascade over the band up to
// band_high_hz (a cone's feed; a guide that carries a second mode, TE20 or
// TE01, below the band's top); empty when it can.
std::string probe_cascade_refusal(const HornDimensions& horn, double band_high_hz);

// The cone's throat guide as it is cut, mm: the measured throat, or for a
// designed cone (which runs to its apex) the throat guide of the build
// sheet (workshop/conical_throat.h).
double cone_throat_diameter_mm(const HornDimensions& horn);

// The feed's cut-off, Hz: the guide's TE10, the cone's throat guide's TE11.
double feed_cutoff_hz(const HornDimensions& horn);

// The number of cells of the model's mesh.
long long model_cells(const FullWaveModel& model);

// Is there a metal sheet of the model through the point (mm)? Within
// tolerance_mm of a box, or inside a revolved wall; for the probe, inside
// its pin (metal) or else inside the line's dielectric (the hole through
// the wall: none), as the run's priorities give them. For the tests that
// the metal is where it should be.
bool metal_at(const FullWaveModel& model, const std::array<double, 3>& point_mm, double tolerance_mm);

// What openEMS's mode probes read of the port's mode, as a fraction of its
// amplitude: a probe gives sum(field * template * area) over its nodes with
// the template normalised over those nodes, and it leaves out the mesh's
// first line in each direction (the electric wall y = 0, and the quarter's
// line behind its magnetic wall); the voltage samples E interpolated to the
// mesh's nodes, the current H interpolated to the same nodes but its
// template taken at the dual nodes half a cell on, with the dual cells'
// areas. Found by sampling the ideal mode the way the probes do, against
// the mode's integral over the model's section (the guide's wall nodes see
// the field of one side only). The port's voltage and current divided by
// these are the mode's; their product is the fraction of the power seen.
struct PortProbeFactors {
    double voltage = 1, current = 1;
};
PortProbeFactors port_probe_factors(const FullWaveModel& model);
double port_mode_fraction(const FullWaveModel& model);  // voltage * current

// Is the point inside the probe line's dielectric (the hole and the line)?
bool dielectric_at(const FullWaveModel& model, const std::array<double, 3>& point_mm);

// The model's share of the horn: 4 for the quarter, 2 for either half.
inline double symmetry_parts(const FullWaveModel& model) { return model.symmetry == ModelSymmetry::quarter ? 4 : 2; }

// The mode functions of the port across x and y, in drawing units (mm), as
// openEMS's function parser reads them: E_x, E_y, H_x, H_y.
std::array<std::string, 4> port_mode_functions(const FeedPort& port);
