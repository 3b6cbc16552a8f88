#pragma once
// The horn as a solid for CAD and 3D printing: the parts, in millimetres,
// that the model module (OpenCascade) builds and writes as STEP and STL.
// Pure figures here; the module turns them into solids.
//
// The frame: z along the axis, the horn's throat at z = 0 and its mouth at
// z = length; x across the broad side (a, A), y across the narrow side (b, B).
// The inside is the designed horn exactly; the walls stand on it, t thick
// along their normals, so that a flared wall's outside meets each z plane
// t / cos(flare) further out. Below the throat: the joint plate (the window
// the guide's inside), then the feed (the guide or the cone's throat tube),
// its back short, and the probe's hole through the broad wall (the tube's
// side) a quarter guide wavelength in front of it.
//
//      mouth  z = L          +---------+  A x B inside
//                             .       .
//      throat z = 0   +------+---------+------+  the joint plate, window a x b
//                            |  feed   |
//      back short            +---------+  z = -(plate + feed + t)

#include <optional>
#include <string>
#include <vector>

struct SolidHole {
    double x = 0, y = 0, z = 0;  // a point on the hole's axis
    double dx = 0, dy = 0, dz = 0;  // its direction
    double diameter = 0, depth = 0;  // drilled from the point along the direction
};

// A point of a section through the axis: its radius and its height.
struct ProfilePoint {
    double r = 0, z = 0;
};

struct HornSolid {
    bool conical = false;
    // A body of revolution (the dual-mode horn, the choke feed): the metal's
    // section through the axis, one closed polygon revolved about it, and
    // the spaces kept clear inside it (the bores, revolved too, cut after
    // the print's lugs). Empty for the plain horns. Its lowest point is the
    // back short's outside at -(feed_length + wall); throat_a is the throat
    // guide's diameter, outer_mouth_x the widest outside radius.
    std::vector<ProfilePoint> profile;
    std::vector<std::vector<ProfilePoint>> bores;
    double wall = 0;                    // t
    // The flared horn: the inside at the throat and at the mouth.
    double throat_a = 0, throat_b = 0;  // rectangular: a x b; conical: the throat's diameter in throat_a
    double mouth_a = 0, mouth_b = 0;    // rectangular: A x B; conical: the mouth's diameter in mouth_a
    double length = 0;                  // throat to mouth along the axis
    // The outside's half-widths (or radius) at the throat and at the mouth.
    double outer_throat_x = 0, outer_throat_y = 0, outer_mouth_x = 0, outer_mouth_y = 0;
    // The joint plate below the throat: its outline (square or round) and thickness.
    double plate_x = 0, plate_y = 0, plate_thickness = 0;
    std::vector<SolidHole> plate_holes;  // a cover flange's bolt holes
    // The feed below the plate: its length (to the back short's inside), the back short t thick.
    double feed_length = 0;
    SolidHole probe;
};

// The figures of the solid of a rectangular horn: inside a x b at the
// throat, A x B at the mouth, `length` along the axis; the feed a length of
// the guide `feed_length` long with its probe `probe_from_short` in front of
// the short; the joint plate `plate_x` by `plate_y`, `plate_thickness`
// thick (a cover flange with its holes, or the joining plate); all in mm.
HornSolid rectangular_solid(double a, double b, double A, double B, double length, double wall, double feed_length,
                            double probe_from_short, double probe_diameter, double plate_x, double plate_y,
                            double plate_thickness, const std::vector<SolidHole>& plate_holes);

// The same for a cone: the throat's diameter d, the mouth's D.
HornSolid conical_solid(double d, double D, double length, double wall, double feed_length, double probe_from_short,
                        double probe_diameter, double plate_diameter, double plate_thickness);

// The dual-mode horn: the input guide d1 from its back short, feed_length
// below z = 0, the step from d1 to d2 over `step` along the axis (0: sheer,
// a flat ring), the main guide d2 on for `phasing` to the mouth; the walls
// `wall` thick (the taper's along its normal), the probe's hole in the
// input guide probe_from_short above the short.
HornSolid dual_mode_solid(double d1, double d2, double step, double phasing, double wall, double feed_length,
                          double probe_from_short, double probe_diameter);

// The choke feed: the guide d from its back short, feed_length below the
// cavity's floor (z = 0) up to its mouth depth + setback above it; the
// floor (wall thick, below z = 0) out to the cup's wall, whose inside lies
// `width` outside the guide's outside and which stands `depth` high.
HornSolid choke_solid(double d, double depth, double width, double setback, double wall, double feed_length,
                      double probe_from_short, double probe_diameter);

// A body of revolution's outside radius at the height: the farthest of
// its section's edges that cross it (0 outside the section).
double profile_outside(const HornSolid& solid, double z);

// The volume of metal (or plastic) the solid holds, mm^3: the flared
// wall, the plate less its window and holes, the feed's wall and its back
// short, less the probe's hole. What the meshes are measured against.
double solid_volume(const HornSolid& solid);

// A print that does not fit the printer: cut across the axis into parts of
// at most the printer's height, each cut keyed by four lugs on the walls'
// outside, half on either part, with a hole through both for a 3 mm pin or
// an M3 bolt. The parts, from the back short up, end at cut_z[0], ...; the
// last at the mouth.
inline constexpr double lug_side = 8, lug_height = 8, lug_hole = 3.2;
// More parts than this are not made: the horn is no print.
inline constexpr int max_print_parts = 50;
struct PrintSplit {
    std::vector<double> cut_z;    // the cuts, z from the throat, from the back short up; none: one part
    bool too_many_parts = false;  // it would need more than max_print_parts
    // The widest part's footprint (the mouth's outside or the plate's, with
    // the lugs when cut), and whether it fits the bed either way round.
    double footprint_x = 0, footprint_y = 0;
    bool fits_bed = true;
};

// The cuts for a printer of bed x by y and the height (mm), each part
// standing upright on its end: the fewest parts of about equal height that
// each fit, no cut on the joint plate or within a lug of either end.
PrintSplit print_split(const HornSolid& solid, double bed_x, double bed_y, double height);

// What a --save with models asks for: the solid and the files.
struct ModelRequest {
    HornSolid solid;
    std::string step_path, stl_path;  // empty: not wanted
    // With cuts, the STL in parts (stl_path unused): one path a part.
    std::vector<double> cut_z;
    std::vector<std::string> part_paths;
    // How far the STL's facets may lie from the true surfaces, mm.
    double chord_mm = 0.02;
};

// The facets' deviation for a horn at a wavelength (mm): a thousand and a
// half-th of it, so that the facets cost no gain (Ruze's tolerance law,
// G / G0 = exp(-(4 pi e / lambda)^2) for a surface error e: 0.0003 dB at
// lambda / 1500; J. Ruze, "Antenna tolerance theory - a review", Proc. IEEE
// 54 (1966) 633-640), within 0.005 mm (finer than any print) and 0.2 mm.
// The mesh's size grows with the inverse square of it: a 2.45 GHz cone
// 950 mm across meshed to 0.02 mm took 6 s and 850 MB.
double facet_deviation_mm(double wavelength_mm);

struct ModelResult {
    std::string failure;  // empty when both were written
    bool valid = false;   // OpenCascade's analyser found the solid valid
    bool closed = false;  // one solid, its shells closed
    double volume = 0;    // of the solid, by OpenCascade, mm^3
};

// Builds the solid and writes the files, through the model module; its
// failure says when the module is not there.
ModelResult write_horn_model(const ModelRequest& request);

inline constexpr const char* write_model_symbol = "vantorix_write_horn_model";
using WriteHornModel = void(const ModelRequest*, ModelResult*);
