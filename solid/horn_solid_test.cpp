// The horn's solid: its figures by hand, and the solid OpenCascade builds
// from them held to them: valid by OpenCascade's own analyser, its volume
// the figures' own, its STL watertight and of the same volume and size by
// another program's reading (admesh), its STEP of AP214 in millimetres.
#include "solid/horn_solid.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <cstdlib>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/file_text.h"
#include "test_support/program_run.h"
#include "test_support/scratch_folder.h"

namespace {

// The 10 GHz 15 dB pyramid on WG16, its figures rounded: 74.7 x 55.0 mm at
// the mouth, 36.4 mm long; a feed of 39.8 mm, walls 2 mm, the joining plate.
HornSolid pyramid() {
    return rectangular_solid(22.86, 10.16, 74.7, 55.0, 36.4, 2, 39.8, 9.9, 4.1, 42.86, 30.16, 2, {});
}

double admesh_figure(const std::string& report, const std::string& name) {
    const std::size_t at = report.find(name);
    if (at == std::string::npos) return NAN;
    // "Number of parts : 1", "Min X = -69.2, Max X = 69.2": after ':' or '='.
    const std::size_t sign = report.find_first_of(":=", at);
    return std::strtod(report.c_str() + sign + 1, nullptr);
}

// The corners of the STL's facets (binary: an 80-byte header, the count,
// then 50 bytes a facet: its normal and three corners as floats).
std::vector<std::array<float, 3>> stl_corners(const std::string& path) {
    const std::string data = file_text(path);
    std::vector<std::array<float, 3>> corners;
    if (data.size() < 84) return corners;
    std::uint32_t count = 0;
    std::memcpy(&count, data.data() + 80, 4);
    for (std::size_t f = 0; f < count && 84 + 50 * (f + 1) <= data.size(); ++f)
        for (int k = 0; k < 3; ++k) {
            std::array<float, 3> p{};
            std::memcpy(p.data(), data.data() + 84 + 50 * f + 12 + 12 * k, 12);
            corners.push_back(p);
        }
    return corners;
}

// The edges of the facets that are not each met once either way round by
// two facets: none on a closed, manifold, consistently turned surface
// (an open edge, or one of three or more facets, counts).
std::size_t unpaired_edges(const std::vector<std::array<float, 3>>& corners) {
    std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, int> edges;
    for (std::size_t f = 0; f + 2 < corners.size(); f += 3)
        for (int k = 0; k < 3; ++k) ++edges[{corners[f + k], corners[f + (k + 1) % 3]}];
    std::size_t unpaired = 0;
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1) ++unpaired;
    }
    return unpaired;
}

// The inside's extent across x and y in the plane z, from the corners
// there: a rectangle's least |x| and |y| (on a mouth's rim the inside's
// corners and the outside's; on the back short's face the bore's alone),
// a circle's least radius (its corners lie on the circles).
std::array<double, 2> inside_at(const std::vector<std::array<float, 3>>& corners, double z, bool round) {
    std::array<double, 2> least{INFINITY, INFINITY};
    for (const auto& p : corners) {
        if (std::abs(p[2] - z) > 1e-3) continue;
        const double x = std::abs(double(p[0])), y = std::abs(double(p[1]));
        least[0] = std::min(least[0], round ? std::hypot(x, y) : x);
        least[1] = std::min(least[1], round ? std::hypot(x, y) : y);
    }
    return least;
}

}  // namespace

TEST(HornSolid, FiguresByHand) {
    const HornSolid s = pyramid();
    // The broad walls lean by atan((55.0 - 10.16) / 72.8) = 31.63 degrees:
    // their outside lies 2 / cos(31.63) = 2.3497 mm out of the inside.
    EXPECT_NEAR(s.outer_throat_y - 10.16 / 2, 2 / std::cos(std::atan((55.0 - 10.16) / 72.8)), 1e-9);
    EXPECT_NEAR(s.outer_mouth_x - 74.7 / 2, 2 / std::cos(std::atan((74.7 - 22.86) / 72.8)), 1e-9);
    // A box of a wall: a rectangular frustum of equal ends is a prism.
    const HornSolid straight = rectangular_solid(20, 10, 20, 10, 50, 1, 0, 0, 0, 0, 0, 0, {});
    EXPECT_NEAR(solid_volume(straight), (22.0 * 12 - 20 * 10) * 50 + 22.0 * 12 * 1, 1e-9);
    // The probe's hole through the broad wall, a quarter guide wavelength above the short.
    EXPECT_NEAR(s.probe.z, -2 - 39.8 + 9.9, 1e-12);
    EXPECT_EQ(s.probe.dy, 1);
}

// OpenCascade's solid and files held to the figures, for a pyramid and a
// cone: valid and closed by OpenCascade's analysis, its volume, the STEP's
// schema and units; the STL by admesh's reading one watertight part of the
// figures' volume and size, and the inside at the mouth and at the back
// short measured from its corners.
TEST(HornSolid, OpenCascadesSolidAndItsFiles) {
    ScratchFolder folder("vantorix-solid-");
    const struct {
        const char* name;
        HornSolid solid;
        double mouth_x, mouth_y, short_x, short_y;  // the inside's half-widths
    } cases[] = {
        {"pyramid", pyramid(), 74.7 / 2, 55.0 / 2, 22.86 / 2, 10.16 / 2},
        // The 10 GHz 20 dB cone: throat 20.1 mm, mouth 132.0 mm, 154.5 mm long, its tube 45 mm.
        {"cone", conical_solid(20.1, 132.0, 154.5, 2, 45, 15.5, 4.1, 40.1, 2), 66.0, 66.0, 10.05, 10.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelRequest request;
        request.solid = c.solid;
        request.step_path = folder.file(std::string(c.name) + ".step");
        request.stl_path = folder.file(std::string(c.name) + ".stl");
        const ModelResult result = write_horn_model(request);
        if (result.failure.find("not installed") != std::string::npos) GTEST_SKIP() << result.failure;
        ASSERT_EQ(result.failure, "");
        EXPECT_TRUE(result.valid);
        EXPECT_TRUE(result.closed);
        // OpenCascade's volume is the figures' to the round-off of its integrals.
        const double volume = solid_volume(request.solid);
        EXPECT_NEAR(result.volume, volume, 1e-4 * volume);
        const std::string step = file_text(request.step_path);
        EXPECT_NE(step.find("AUTOMOTIVE_DESIGN"), std::string::npos);
        EXPECT_NE(step.find(".MILLI."), std::string::npos);
        // admesh: one part, no edge to mend, no facet turned, the volume
        // within 0.5 % (round holes and walls are facetted), the size the
        // figures': the mouth's outside, the axis from the short to the mouth.
        const CommandRun admesh = run_command({"admesh", request.stl_path});
        if (admesh.status != 0 && admesh.out.empty()) GTEST_SKIP() << "no admesh";
        const std::string& r = admesh.out;
        EXPECT_EQ(admesh_figure(r, "Number of parts"), 1) << r;
        EXPECT_EQ(admesh_figure(r, "Edges fixed"), 0) << r;
        EXPECT_EQ(admesh_figure(r, "Backwards edges"), 0) << r;
        EXPECT_EQ(admesh_figure(r, "Degenerate facets"), 0) << r;
        EXPECT_EQ(admesh_figure(r, "Facets reversed"), 0) << r;
        EXPECT_NEAR(admesh_figure(r, "Volume"), volume, 5e-3 * volume) << r;
        EXPECT_NEAR(admesh_figure(r, "Max X"), request.solid.outer_mouth_x, 1e-3);
        EXPECT_NEAR(admesh_figure(r, "Max Z"), request.solid.length, 1e-3);
        const double short_inside = -request.solid.plate_thickness - request.solid.feed_length;
        EXPECT_NEAR(admesh_figure(r, "Min Z"), short_inside - request.solid.wall, 1e-3);
        // The inside, from the STL's own corners: the mouth and the guide.
        const std::vector<std::array<float, 3>> corners = stl_corners(request.stl_path);
        EXPECT_EQ(unpaired_edges(corners), 0u);
        const std::array<double, 2> mouth = inside_at(corners, request.solid.length, c.solid.conical);
        const std::array<double, 2> guide = inside_at(corners, short_inside, c.solid.conical);
        EXPECT_NEAR(mouth[0], c.mouth_x, 1e-3);
        EXPECT_NEAR(mouth[1], c.mouth_y, 1e-3);
        EXPECT_NEAR(guide[0], c.short_x, 1e-3);
        EXPECT_NEAR(guide[1], c.short_y, 1e-3);
    }
}

// The print's cuts: the fewest parts that each stand within the printer's
// height, none on the joint plate, and no parts at all past the most.
TEST(HornSolid, APrintTallerThanThePrinterIsCut) {
    const HornSolid s = pyramid();  // from the short at -43.8 mm to the mouth at 36.4 mm: 80.2 mm
    EXPECT_TRUE(print_split(s, 250, 210, 210).cut_z.empty());
    const struct {
        double height;
        std::vector<double> cuts;
    } cases[] = {
        {40, {-43.8 + 80.2 / 3, -43.8 + 2 * 80.2 / 3}},  // three equal parts of 26.7 mm
        // Two of 40.1 would cut at -3.7, on the plate (-2 to 0): the cut
        // moves below it, 7 mm off (half a lug and a millimetre).
        {45, {-7}},
    };
    for (const auto& c : cases) {
        const PrintSplit split = print_split(s, 250, 210, c.height);
        ASSERT_EQ(split.cut_z.size(), c.cuts.size()) << c.height;
        for (std::size_t k = 0; k < c.cuts.size(); ++k) EXPECT_NEAR(split.cut_z[k], c.cuts[k], 1e-9) << c.height;
    }
    // The lugs stand out from the walls where they are cut, not at the
    // mouth: the cut 7 mm below the throat puts them round the guide, so
    // the widest part is the mouth's 2 x 39.70 = 79.4 mm, which fits a 90 mm
    // bed (it was said to be 95.4 mm, the lugs added to the mouth).
    const PrintSplit two = print_split(s, 90, 90, 45);
    EXPECT_NEAR(two.footprint_x, 2 * s.outer_mouth_x, 1e-9);
    EXPECT_TRUE(two.fits_bed);
    EXPECT_FALSE(print_split(s, 75, 75, 45).fits_bed);
    // A straight guide cut in its middle: there the lugs are the widest,
    // 2 x (11 + 8) by 2 x (6 + 8) mm.
    const PrintSplit straight = print_split(rectangular_solid(20, 10, 20, 10, 100, 1, 0, 0, 0, 0, 0, 0, {}), 250, 210, 60);
    ASSERT_EQ(straight.cut_z.size(), 1u);
    EXPECT_NEAR(straight.footprint_x, 38, 1e-9);
    EXPECT_NEAR(straight.footprint_y, 28, 1e-9);
    // A guide 2 m long in parts of 20 mm: more than the most.
    const PrintSplit long_one = print_split(rectangular_solid(20, 10, 20, 10, 2000, 1, 0, 0, 0, 0, 0, 0, {}), 250, 210, 20);
    EXPECT_TRUE(long_one.too_many_parts);
    EXPECT_TRUE(long_one.cut_z.empty());
}

// The parts OpenCascade cuts: each a closed solid by admesh, no higher than
// the cut, the pins' lugs across each cut adding their metal to the horn's.
TEST(HornSolid, ThePartsOfAPrintAreClosedAndKeyed) {
    ScratchFolder folder("vantorix-parts-");
    ModelRequest request;
    request.solid = pyramid();
    request.cut_z = print_split(request.solid, 250, 210, 40).cut_z;
    for (const char* name : {"part1.stl", "part2.stl", "part3.stl"}) request.part_paths.push_back(folder.file(name));
    const ModelResult result = write_horn_model(request);
    if (result.failure.find("not installed") != std::string::npos) GTEST_SKIP() << result.failure;
    ASSERT_EQ(result.failure, "");
    double volume = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const CommandRun admesh = run_command({"admesh", request.part_paths[k]});
        if (admesh.status != 0 && admesh.out.empty()) GTEST_SKIP() << "no admesh";
        const std::string& r = admesh.out;
        EXPECT_EQ(admesh_figure(r, "Number of parts"), 1) << r;
        EXPECT_EQ(admesh_figure(r, "Edges fixed"), 0) << r;
        EXPECT_EQ(admesh_figure(r, "Backwards edges"), 0) << r;
        EXPECT_NEAR(admesh_figure(r, "Min Z"), k == 0 ? -43.8 : request.cut_z[k - 1], 1e-3) << r;
        EXPECT_NEAR(admesh_figure(r, "Max Z"), k == 2 ? 36.4 : request.cut_z[k], 1e-3) << r;
        volume += admesh_figure(r, "Volume");
        EXPECT_EQ(unpaired_edges(stl_corners(request.part_paths[k])), 0u);
    }
    // The lugs, four at each of two cuts: 8 x 8 mm across, 8 mm high, 8 mm
    // out past the wall and up to 8 tan(flare) more (4.9 mm on the broad
    // walls' 31.6 degrees) where the wall leans away below, less a 3.2 mm
    // pin's hole of 64.3 mm^3.
    const double lugs = volume - solid_volume(request.solid);
    const double pin = std::numbers::pi * 1.6 * 1.6 * 8;
    EXPECT_GT(lugs, 8 * (8 * 8 * 8 - pin)) << volume;
    EXPECT_LT(lugs, 8 * (8 * 8 * 12.9 - pin)) << volume;
}

// The bodies of revolution: their volume by Pappus' rule against the
// rings their sections are made of, their outside at each height, and
// the choke printed in two parts, each closed, the lugs on the cup.
TEST(HornSolid, BodiesOfRevolutionByHand) {
    const double pi = std::numbers::pi;
    auto ring = [pi](double r0, double r1, double h) { return pi * (r1 * r1 - r0 * r0) * h; };
    const double hole = pi * 4.1 * 4.1 / 4 * 1;
    // The choke: guide 21.4 mm, 1 mm walls, cavity 7.5 deep and 13 wide,
    // its face 2.9 mm behind the guide's mouth, the short 35.5 mm below the floor.
    const HornSolid choke = choke_solid(21.4, 7.5, 13, 2.9, 1, 35.5, 11.8, 4.1);
    const double choke_metal = ring(0, 11.7, 1) + ring(10.7, 11.7, 35.5 + 10.4) + ring(11.7, 25.7, 1) + ring(24.7, 25.7, 7.5);
    EXPECT_NEAR(solid_volume(choke), choke_metal - hole, 1e-9 * choke_metal);
    EXPECT_NEAR(profile_outside(choke, 3), 25.7, 1e-12);
    EXPECT_NEAR(profile_outside(choke, 9), 11.7, 1e-12);
    EXPECT_NEAR(profile_outside(choke, -20), 11.7, 1e-12);
    EXPECT_NEAR(choke.probe.z, -35.5 + 11.8, 1e-12);
    EXPECT_NEAR(choke.length, 10.4, 1e-12);
    // Its cup ahead of the guide's mouth: the body ends at the cup's top.
    const HornSolid ahead = choke_solid(21.4, 7.5, 13, -1.5, 1, 35.5, 11.8, 4.1);
    const double ahead_metal = ring(0, 11.7, 1) + ring(10.7, 11.7, 35.5 + 6) + ring(11.7, 25.7, 1) + ring(24.7, 25.7, 7.5);
    EXPECT_NEAR(ahead.length, 7.5, 1e-12);
    EXPECT_NEAR(solid_volume(ahead), ahead_metal - hole, 1e-9 * ahead_metal);
    // The dual-mode horn's sheer step: a ring under the main guide, the
    // input guide up to its back.
    const HornSolid sheer = dual_mode_solid(20.5, 37.9, 0, 54.6, 1, 48.4, 12.8, 4.1);
    const double sheer_metal =
        ring(0, 11.25, 1) + ring(10.25, 11.25, 48.4 - 1) + ring(10.25, 19.95, 1) + ring(18.95, 19.95, 54.6);
    EXPECT_NEAR(solid_volume(sheer), sheer_metal - hole, 1e-9 * sheer_metal);
    EXPECT_NEAR(profile_outside(sheer, 20), 19.95, 1e-12);

    // The choke, 10.4 + 35.5 + 1 mm high, on a printer of 30; the
    // dual-mode horn with its taper, 15 + 54.6 + 48.4 + 2 mm, on one of 60,
    // cut 9.6 mm up its taper, the lugs standing on the sloping wall.
    const HornSolid tapered = dual_mode_solid(20.5, 37.9, 15, 54.6, 2, 48.4, 12.8, 4.1);
    for (const auto& [solid, height, parts] : {std::tuple{choke, 30.0, 2u}, std::tuple{tapered, 60.0, 2u}}) {
        ScratchFolder folder("vantorix-revolved-parts-");
        ModelRequest request;
        request.solid = solid;
        request.cut_z = print_split(solid, 250, 210, height).cut_z;
        ASSERT_EQ(request.cut_z.size() + 1, parts) << height;
        for (std::size_t k = 0; k < parts; ++k) request.part_paths.push_back(folder.file("part" + std::to_string(k) + ".stl"));
        request.step_path = folder.file("solid.step");
        const ModelResult result = write_horn_model(request);
        if (result.failure.find("not installed") != std::string::npos) GTEST_SKIP() << result.failure;
        ASSERT_EQ(result.failure, "") << height;
        EXPECT_TRUE(result.valid);
        EXPECT_TRUE(result.closed);
        EXPECT_NEAR(result.volume, solid_volume(solid), 0.01 * solid_volume(solid)) << height;
        for (std::size_t k = 0; k < parts; ++k) {
            const CommandRun admesh = run_command({"admesh", request.part_paths[k]});
            if (admesh.status != 0 && admesh.out.empty()) GTEST_SKIP() << "no admesh";
            EXPECT_EQ(admesh_figure(admesh.out, "Number of parts"), 1) << admesh.out;
            EXPECT_EQ(unpaired_edges(stl_corners(request.part_paths[k])), 0u);
        }
    }
}
