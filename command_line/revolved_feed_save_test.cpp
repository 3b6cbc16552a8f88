// The saved folder of a dual-mode horn and of a choke feed, made as feed
// --save makes it from the horn its runs chose (here the published start
// for the dish, which needs no run), and read back with other tools: the
// PDFs with poppler, the DXF with Debian's python3-ezdxf, the STEP with
// FreeCAD when it is installed.

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command_line/feed_report.h"
#include "dishfeed/revolved_feed.h"
#include "documents/saved_drawings.h"
#include "documents/true_scale_template.h"
#include "test_support/file_text.h"
#include "test_support/program_run.h"
#include "test_support/text_lines.h"

namespace fs = std::filesystem;

namespace {

constexpr double pi_ = std::numbers::pi;

std::string debian_python() { return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

fs::path fresh_dir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("vantorix-revolved-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir);
    return dir;
}

// The published start for a 600 mm dish of the f/D at 10.368 GHz.
HornDimensions start(RevolvedFeed kind, double f_over_d) {
    return revolved_feed_start(kind, 10.368e9, prime_focus_dish(0.6, 0.6 * f_over_d));
}

// Each closed polyline on CUT: its arcs' radii and its vertices.
const char* ezdxf_pieces = R"py(
import sys, ezdxf
from ezdxf import bbox
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("AUDIT", len(auditor.fixes), len(auditor.errors))
for e in doc.modelspace():
    if e.dxftype() == "LWPOLYLINE":
        box = bbox.extents([e], fast=False)
        print("PIECE", e.dxf.layer, int(e.closed), len(e), "%.4f %.4f %.4f %.4f" % (box.size.x, box.size.y, box.extmin.x, box.extmin.y))
    elif e.dxftype() == "LINE":
        print("LINE", e.dxf.layer, "%.4f %.4f %.4f %.4f" % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
    elif e.dxftype() == "TEXT":
        print("TEXT", e.dxf.layer, e.dxf.text)
)py";

// The length of every line and outline of the DXF as ezdxf reads it, and
// as FreeCAD's importer does.
const char* ezdxf_length = R"py(
import sys, math, ezdxf
total = 0.0
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    parts = e.virtual_entities() if e.dxftype() == "LWPOLYLINE" else [e] if e.dxftype() == "LINE" else []
    for v in parts:
        if v.dxftype() == "LINE": total += (v.dxf.end - v.dxf.start).magnitude
        else: total += v.dxf.radius * math.radians((v.dxf.end_angle - v.dxf.start_angle) % 360)
print("%.3f" % total)
)py";
const char* freecad_length = R"py(
import os, FreeCAD, importDXF
doc = FreeCAD.newDocument("read")
importDXF.insert(os.environ["VANTORIX_DXF"], "read")
total = sum(e.Length for o in doc.Objects if o.TypeId.startswith("Part::") for e in o.Shape.Edges)
open(os.environ["VANTORIX_OUT"], "w").write("%.3f\n" % total)
)py";

// The STEP through FreeCAD: its solids, volume and bounds.
const char* freecad_step = R"py(
import os, Part
s = Part.read(os.environ["VANTORIX_STEP"])
b = s.BoundBox
open(os.environ["VANTORIX_OUT"], "w").write("%d %.3f %.4f %.4f %.4f %.4f %d\n" % (len(s.Solids), s.Volume, b.XLength, b.YLength, b.ZMin, b.ZMax, int(s.isValid())))
)py";

struct Saved {
    SaveRequest request;
    std::string stem;
    RevolvedFeedShape shape;
};

// The horn saved as feed --save saves the best of its runs: here a
// refinement of one run, the start, its focus 12.3 mm behind the mouth.
Saved save(const HornDimensions& horn, double f_over_d, const fs::path& dir, bool models) {
    FeedRequest command;
    command.frequency_ghz = 10.368L;
    command.dish = prime_focus_dish(0.6, 0.6 * f_over_d);
    RefinedRevolvedFeed feed;
    feed.start = horn;
    RefinementRun run;
    run.horn = horn;
    feed.refinement.runs = {run};
    feed.refinement.best = 0;
    feed.best.horn = horn;
    feed.best.focus_behind_mouth_m = 0.0123;
    feed.best.efficiency.aperture = 0.7;
    Saved s;
    s.shape = revolved_feed_shape(horn);
    s.request.directory = dir;
    s.request.model.step = s.request.model.stl = models;
    EXPECT_EQ(save_revolved_feed(command, feed, s.request), 0);
    s.stem = (dir / (s.request.stem_prefix + revolved_stem(s.shape))).string();
    return s;
}

}  // namespace

// The dual-mode horn at f/D 0.5 and the choke at 0.35: every file written,
// the PDF's three pages, the DXF's pieces as cut (the strips pi times their
// mean diameter wide, the rings' two circles, the back short's disc), the
// build sheet's focus and assembly.
TEST(RevolvedFeedSave, FoldersOfBothKinds) {
    for (const auto& [kind, f_over_d] : {std::pair{RevolvedFeed::dual_mode, 0.5}, std::pair{RevolvedFeed::choke, 0.35}}) {
        const HornDimensions horn = start(kind, f_over_d);
        SCOPED_TRACE(revolved_feed_name(kind));
        const fs::path dir = fresh_dir(revolved_feed_name(kind));
        const Saved s = save(horn, f_over_d, dir, false);
        EXPECT_TRUE(s.request.failures.empty()) << s.request.failures.front().reason;
        ASSERT_EQ(s.request.written.size(), std::size(revolved_saved_suffixes));
        for (const char* suffix : revolved_saved_suffixes) EXPECT_TRUE(fs::is_regular_file(s.stem + suffix)) << suffix;
        // Named after the dish and the kind.
        EXPECT_TRUE(s.stem.ends_with(std::string(f_over_d == 0.5 ? "feed-D600mm-F300mm-" : "feed-D600mm-F210mm-") +
                                     revolved_feed_name(kind) + "-10.368GHz"))
            << s.stem;

        const std::string info = run_command({"pdfinfo", s.stem + "-template.pdf"}).out_and_err;
        EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
        const std::string tiled = run_command({"pdftotext", s.stem + "-template-tiled.pdf", "-"}).out_and_err;
        EXPECT_NE(tiled.find("ASSEMBLY MAP"), std::string::npos);

        // The pieces in the DXF, in mm, each its width and height.
        const auto dump = lines_of(run_command({debian_python(), "-c", ezdxf_pieces, s.stem + "-template.dxf"}).out_and_err);
        ASSERT_FALSE(dump.empty());
        EXPECT_EQ(dump[0], "AUDIT 0 0");
        std::vector<std::pair<double, double>> boxes;  // of the pieces on CUT
        std::vector<std::pair<double, double>> corners;  // their lower left
        std::vector<std::string> marks;                  // the lines on TEXT
        for (const std::string& line : dump) {
            if (line.starts_with("LINE TEXT")) marks.push_back(line.substr(10));
            if (!line.starts_with("PIECE")) continue;
            std::istringstream in(line.substr(6));
            std::string layer;
            int closed = 0, points = 0;
            double w = 0, h = 0, x = 0, y = 0;
            in >> layer >> closed >> points >> w >> h >> x >> y;
            EXPECT_EQ(layer, "CUT");
            EXPECT_EQ(closed, 1);
            boxes.push_back({w, h});
            corners.push_back({x, y});
        }
        auto has_box = [&](double w, double h) {
            for (const auto& [bw, bh] : boxes)  // either way up
                if ((std::fabs(bw - w) < 0.01 && std::fabs(bh - h) < 0.01) ||
                    (std::fabs(bw - h) < 0.01 && std::fabs(bh - w) < 0.01))
                    return true;
            return false;
        };
        const double d = horn.throat_diameter_m * 1000, lambda = 299.792458 / 10.368;
        const double fc = 1.8412 * 299.792458 / (pi_ * d), lg = lambda / std::sqrt(1 - fc / 10.368 * fc / 10.368);
        if (kind == RevolvedFeed::dual_mode) {
            // Thin sheet: the input guide lg / 4 + lg / 2 + 10 mm long, pi d1
            // round; the main guide pi d2 round, the phasing length long; the
            // rings 10 mm of rim round their windows.
            const double d2 = horn.mouth_diameter_m * 1000;
            EXPECT_TRUE(has_box(0.75 * lg + 10, pi_ * d)) << 0.75 * lg + 10;
            EXPECT_TRUE(has_box(horn.phasing_length_m * 1000, pi_ * d2));
            EXPECT_TRUE(has_box(d + 20, d + 20));
            EXPECT_TRUE(has_box(d2 + 20, d2 + 20));
        } else {
            // The walls lambda / 30: the guide's strip pi (d + t) round and
            // from the short to its mouth; the cup's pi (Dc + t), the depth
            // high; the floor ring's outside Dc + 2t; the back short d + 2t.
            const double t = lambda / 30, w = horn.choke_width_m * 1000, dc = d + 2 * t + 2 * w;
            const double length = 0.75 * lg + (horn.choke_depth_m + horn.choke_setback_m) * 1000;
            EXPECT_TRUE(has_box(length, pi_ * (d + t))) << length;
            EXPECT_TRUE(has_box(horn.choke_depth_m * 1000, pi_ * (dc + t)));
            EXPECT_TRUE(has_box(dc + 2 * t, dc + 2 * t));
            EXPECT_TRUE(has_box(d + 2 * t, d + 2 * t));
            EXPECT_NEAR(dc + 2 * t, horn.mouth_diameter_m * 1000, 1e-6);
            // The floor ring's face scribed across the guide's strip, three
            // quarters of a guide wavelength from its short end.
            ASSERT_EQ(marks.size(), 1u);
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            std::istringstream(marks[0]) >> x0 >> y0 >> x1 >> y1;
            std::size_t strip = 0;
            while (strip < boxes.size() && std::fabs(boxes[strip].first - length) > 0.01) ++strip;
            ASSERT_LT(strip, boxes.size());
            EXPECT_NEAR(x0, x1, 1e-9);
            EXPECT_NEAR(x0 - corners[strip].first, 0.75 * lg, 1e-3);
            EXPECT_NEAR(std::fabs(y1 - y0), boxes[strip].second, 1e-3);
        }

        // FreeCAD's importer finds every line that ezdxf does.
        if (run_command({"sh", "-c", "command -v freecadcmd"}).status == 0) {
            const double by_ezdxf = std::stod(run_command({debian_python(), "-c", ezdxf_length, s.stem + "-template.dxf"}).out);
            const fs::path script = dir / "read.py", out = dir / "length";
            { std::ofstream(script) << freecad_length; }
            const CommandRun read = run_command({"env", "VANTORIX_DXF=" + s.stem + "-template.dxf",
                                                 "VANTORIX_OUT=" + out.string(), "freecadcmd", script.string()});
            ASSERT_TRUE(fs::exists(out)) << read.out_and_err;
            EXPECT_NEAR(std::stod(file_text(out.string())), by_ezdxf, 0.01);
        }

        const std::string sheet = file_text(s.stem + "-build.txt");
        EXPECT_TRUE(sheet.starts_with("BUILD SHEET")) << sheet;
        EXPECT_NE(sheet.find("ASSEMBLY  (in this order)"), std::string::npos);
        EXPECT_NE(sheet.find(kind == RevolvedFeed::choke ? "The focus lies 12.3 mm behind the guide's mouth, on the horn's axis."
                                                         : "The focus lies 12.3 mm behind the mouth, on the horn's axis."),
                  std::string::npos);
        EXPECT_NE(sheet.find("Connector              SMA"), std::string::npos);
        // The probe's hole where the sheet says: its line's two lengths are
        // the hole's centre from the strip's short end and from its seam.
        const std::size_t at = sheet.find("  Probe hole ");
        ASSERT_NE(at, std::string::npos);
        const std::size_t next = sheet.find('\n', at) + 1;
        double from_short = 0, from_seam = 0;
        ASSERT_EQ(std::sscanf(sheet.c_str() + next, " %lf mm from the strip's short end, %lf mm", &from_short, &from_seam), 2)
            << sheet.substr(next, 80);
        const TemplateSet set = revolved_templates(s.shape, {});
        ASSERT_GE(set.feed.pieces.size(), 2u);
        const CutPiece& strip = set.feed.pieces[0];
        const CutPiece& hole = set.feed.pieces[1];  // a circle: its two ends across
        EXPECT_EQ(strip.corners[0].x, 0);
        EXPECT_EQ(strip.corners[0].y, 0);
        EXPECT_NEAR(double(hole.corners[0].x - hole.corners[1].x), 4.1, 1e-9);
        EXPECT_NEAR(double(hole.corners[0].x + hole.corners[1].x) / 2, from_short, 0.05);
        EXPECT_NEAR(double(hole.corners[0].y), from_seam, 0.05);
        EXPECT_NEAR(from_short, lg / 4, 0.05);
        EXPECT_NEAR(from_seam, double(strip.corners[2].y) / 2, 0.05);
        if (kind == RevolvedFeed::choke) {  // the floor's face where the assembly says
            const std::size_t floor = sheet.find("(the cavity's side) ");
            ASSERT_NE(floor, std::string::npos);
            EXPECT_NEAR(std::stod(sheet.substr(floor + 20)), 0.75 * lg, 0.05);
        }
        if (!std::getenv("VANTORIX_KEEP")) fs::remove_all(dir);
    }
}

// The solids of revolution as STEP and STL: FreeCAD reads one valid solid
// from the STEP, of the volume the section gives by Pappus' rule and of the
// heights and the width it has (the back short's outside to the mouth, the
// widest outside), and the print fits in one part.
TEST(RevolvedFeedSave, SolidsReadBackInFreeCad) {
    if (run_command({"sh", "-c", "command -v freecadcmd"}).status != 0) GTEST_SKIP() << "no freecadcmd";
    for (const auto& [kind, f_over_d] : {std::pair{RevolvedFeed::dual_mode, 0.5}, std::pair{RevolvedFeed::choke, 0.35}}) {
        const HornDimensions horn = start(kind, f_over_d);
        SCOPED_TRACE(revolved_feed_name(kind));
        const fs::path dir = fresh_dir(std::string("model-") + revolved_feed_name(kind));
        const Saved s = save(horn, f_over_d, dir, true);
        if (!s.request.failures.empty() && s.request.failures.front().reason.find("not installed") != std::string::npos)
            GTEST_SKIP() << s.request.failures.front().reason;
        ASSERT_TRUE(s.request.failures.empty()) << s.request.failures.front().reason;
        ASSERT_TRUE(fs::is_regular_file(s.stem + "-model.step"));
        ASSERT_TRUE(fs::is_regular_file(s.stem + "-model.stl"));
        const fs::path script = dir / "read.py", out = dir / "solid";
        { std::ofstream(script) << freecad_step; }
        const CommandRun read = run_command(
            {"env", "VANTORIX_STEP=" + s.stem + "-model.step", "VANTORIX_OUT=" + out.string(), "freecadcmd", script.string()});
        ASSERT_TRUE(fs::exists(out)) << read.out_and_err;
        std::istringstream in(file_text(out.string()));
        int solids = 0, valid = 0;
        double volume = 0, x = 0, y = 0, z0 = 0, z1 = 0;
        in >> solids >> volume >> x >> y >> z0 >> z1 >> valid;
        EXPECT_EQ(solids, 1);
        EXPECT_EQ(valid, 1);
        // The model's walls are 2 mm; the guide's probe a quarter guide
        // wavelength from the short, the short half a guide wavelength
        // more below the step or the floor (the input guide 10 mm more).
        const double t = 2, d = horn.throat_diameter_m * 1000, lambda = 299.792458 / 10.368;
        const double fc = 1.8412 * 299.792458 / (pi_ * d), lg = lambda / std::sqrt(1 - fc / 10.368 * fc / 10.368);
        const double below = 0.75 * lg + (kind == RevolvedFeed::dual_mode ? 10 : 0) + t;
        EXPECT_NEAR(z0, -below, 1e-3);
        const double top = kind == RevolvedFeed::dual_mode ? (horn.step_length_m + horn.phasing_length_m) * 1000
                                                           : (horn.choke_depth_m + std::max(0.0, horn.choke_setback_m)) * 1000;
        EXPECT_NEAR(z1, top, 1e-3);
        const double outside = kind == RevolvedFeed::dual_mode ? horn.mouth_diameter_m * 1000 + 2 * t
                                                               : d + 4 * t + 2 * horn.choke_width_m * 1000;
        EXPECT_NEAR(x, outside, 1e-3);
        EXPECT_NEAR(y, outside, 1e-3);
        // Pappus, by hand from the section's rectangles (and the taper's
        // parallelogram), less the probe's hole.
        auto ring = [](double r0, double r1, double h) { return pi_ * (r1 * r1 - r0 * r0) * h; };
        const double r = d / 2, hole = pi_ * 4.1 * 4.1 / 4 * t;
        double expected = 0;
        if (kind == RevolvedFeed::dual_mode) {
            const double r2 = horn.mouth_diameter_m * 500, s_len = horn.step_length_m * 1000;
            const double slant = std::hypot(r2 - r, s_len);
            // The taper's wall: its slant times t round its centroid's radius, the corners' wedges aside.
            expected = ring(0, r + t, t) + ring(r, r + t, below - 2 * t) + ring(r2, r2 + t, horn.phasing_length_m * 1000) +
                       2 * pi_ * (r + r2) / 2 * slant * t;
            EXPECT_NEAR(volume, expected - hole, 0.03 * expected);
        } else {
            const double cup = r + t + horn.choke_width_m * 1000, depth = horn.choke_depth_m * 1000;
            expected = ring(0, r + t, t) + ring(r, r + t, below - t + (horn.choke_depth_m + horn.choke_setback_m) * 1000) +
                       ring(r + t, cup + t, t) + ring(cup, cup + t, depth);
            EXPECT_NEAR(volume, expected - hole, 0.002 * expected);
        }
        const std::string sheet = file_text(s.stem + "-build.txt");
        EXPECT_NE(sheet.find("THE PRINT"), std::string::npos);
        EXPECT_NE(sheet.find("  One part, "), std::string::npos) << sheet;
        if (!std::getenv("VANTORIX_KEEP")) fs::remove_all(dir);
    }
}
