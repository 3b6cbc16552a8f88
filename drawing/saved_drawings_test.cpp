// The saved drawings of the four designs, made in-process on an off-screen
// surface the way a run makes them, and read back with independent tools:
// the PDF's MediaBox from the file, its pages with poppler's pdfinfo, the
// SVG's size and path coordinates from its text, the DXF with Debian's
// python3-ezdxf, and the PNGs against the window pictures.

#include "documents/saved_drawings.h"

#include <cairo.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/arithmetic.h"
#include "design/conical.h"
#include "design/pyramidal.h"
#include "design/sectoral.h"
#include "design/template_geometry.h"
#include "documents/true_scale_template.h"
#include "drawing/conical_drawings.h"
#include "drawing/rectangular_drawings.h"
#include "surface/drawing_surface.h"
#include "test_support/escape_sequences.h"
#include "test_support/file_text.h"
#include "test_support/horn_records.h"
#include "test_support/program_run.h"
#include "test_support/text_lines.h"

namespace fs = std::filesystem;

namespace {

constexpr double mm_per_point = 25.4 / 72;

// Debian's Python, where python3-ezdxf is installed.
std::string debian_python() { return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// A fresh folder for one test.
fs::path fresh_dir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() /
                   ("vantorix-saved-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir);
    return dir;
}

enum class Design { pyramidal, e_sectoral, h_sectoral, conical };

const char* design_name(Design design) {
    switch (design) {
        case Design::pyramidal: return "pyramidal";
        case Design::e_sectoral: return "e_sectoral";
        case Design::h_sectoral: return "h_sectoral";
        case Design::conical: break;
    }
    return "conical";
}

void PrintTo(Design design, std::ostream* out) { *out << design_name(design); }

// One design computed and drawn as its run draws it, then saved as --save's
// request asks.
struct SavedRun {
    HornDesign design;
    DrawingSurface surface;
    SaveRequest request;
    std::string kind;
    std::string stem;  // KIND-FGHz-GdB[-WGn]
    DrawnWindows windows;
};

// gain_db 0 is the design's usual gain: 20 dB, 17 dB for the E-plane and
// 12 dB for the H-plane sectoral horn (all at 10 GHz).
void make_run(SavedRun& run, Design which, const fs::path& dir, Paper paper = Paper::a4, Real gain_db = 0,
              Real ghz = 10, WorkshopSettings workshop = {}) {
    run.request.directory = dir;
    run.request.paper = paper;
    run.request.workshop = workshop;
    HornDesign& d = run.design;
    d.guide = wg16();
    if (ghz > 12.4L) d.guide = guide_in_inches(24, 0.188f, 0.094f);  // WG24, 40 to 60 GHz
    if (ghz < 2.6L) d.guide = guide_in_inches(8, 4.3f, 2.15f);       // WG8, 1.7 to 2.6 GHz
    d.input = horn_input(ghz, gain_db != 0                     ? gain_db
                             : which == Design::e_sectoral ? 17
                             : which == Design::h_sectoral ? 12
                                                           : 20);
    d.horn_family = which == Design::pyramidal || which == Design::conical ? HornFamily::optimum_gain
                                                                           : HornFamily::sectoral;
    switch (which) {
        case Design::pyramidal:
            fill_record(d, design_pyramidal_horn(d.input, d.guide));
            break;
        case Design::e_sectoral:
            d.sectoral_choice = SectoralChoice::e_plane;
            fill_record(d, design_e_sectoral_horn(d.input, d.guide));
            break;
        case Design::h_sectoral:
            d.sectoral_choice = SectoralChoice::h_plane;
            fill_record(d, design_h_sectoral_horn(d.input, d.guide));
            break;
        case Design::conical:
            fill_record(d, design_conical_horn(d.input));
            break;
    }
    if (which == Design::conical) {
        run.windows = {draw_conical_3d_view(d, run.surface), draw_conical_template(d, run.surface)};
        run.kind = "conical";
        run.stem = saved_stem(d, SavedTemplate::conical);
        save_run_drawings(d, run.surface, SavedTemplate::conical, run.windows, run.request);
    } else {
        const RectangularKind kind = which == Design::pyramidal    ? RectangularKind::pyramidal
                                     : which == Design::e_sectoral ? RectangularKind::e_sectoral
                                                                   : RectangularKind::h_sectoral;
        run.windows = {draw_rectangular_3d_view(d, kind, run.surface), draw_half_cutting_template(d, run.surface)};
        run.kind = which == Design::pyramidal ? "pyramidal" : which == Design::e_sectoral ? "e-sectoral" : "h-sectoral";
        run.stem = saved_stem(d, SavedTemplate::half_cutting);
        save_run_drawings(d, run.surface, SavedTemplate::half_cutting, run.windows, run.request);
    }
}

// The set of pages the run saved, made again from its record.
TemplateSet run_templates(const SavedRun& run) {
    return run.kind == "conical" ? conical_templates(run.design, run.request.workshop)
                                 : rectangular_templates(run.design, run.request.workshop);
}

// Every (x, y) pair of the SVG's path data (found without std::regex over
// a whole path: libstdc++'s matcher recurses once a character, and a
// cone's path is long enough to overflow the stack under AddressSanitizer).
std::vector<std::pair<double, double>> svg_path_points(const std::string& svg) {
    std::vector<std::pair<double, double>> points;
    for (std::size_t at = svg.find(" d=\""); at != std::string::npos; at = svg.find(" d=\"", at)) {
        at += 4;
        const std::size_t end = svg.find('"', at);
        std::istringstream data(svg.substr(at, end - at));
        std::string command;
        double x = 0, y = 0;
        while (data >> command) {
            if ((command == "M" || command == "L") && data >> x >> y) points.push_back({x, y});
        }
        at = end;
    }
    return points;
}

bool has_point_near(const std::vector<std::pair<double, double>>& points, std::pair<double, double> p,
                    double tolerance) {
    for (auto [x, y] : points)
        if (std::fabs(x - p.first) <= tolerance && std::fabs(y - p.second) <= tolerance) return true;
    return false;
}

// The DXF read back by ezdxf: "INSUNITS n", then per entity its type, layer
// and what the checks need: "LWPOLYLINE CUT closed n_arcs x y ..." (the
// corners), "LINE FOLD linetype", "TEXT TEXT", "ARC r" for every arc of
// the polylines (ezdxf's own reading of their bulges); "LTYPE DASHED n"
// with its dashes and gaps; "AUDIT fixes errors" of ezdxf's audit; "NAMED
// n", how many of the corners P0 to P5 a TEXT names.
const char* ezdxf_dump = R"py(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("INSUNITS", doc.header.get("$INSUNITS"))
lt = doc.linetypes.get("DASHED")
print("LTYPE DASHED", " ".join("%g" % t.value for t in lt.pattern_tags.tags if t.code == 49))
print("FOLDLAYER", doc.layers.get("FOLD").dxf.linetype)
auditor = doc.audit()
print("AUDIT", len(auditor.fixes), len(auditor.errors))
labels = [e.dxf.text for e in doc.modelspace() if e.dxftype() == "TEXT"]
print("NAMED", sum(any(l.startswith("P%d " % k) for l in labels) for k in range(6)))
for e in doc.modelspace():
    t = e.dxftype()
    if t == "LWPOLYLINE":
        arcs = [v for v in e.virtual_entities() if v.dxftype() == "ARC"]
        print("LWPOLYLINE", e.dxf.layer, int(e.closed), len(arcs),
              " ".join("%.6f %.6f" % (p[0], p[1]) for p in e.get_points("xy")))
        for a in arcs:
            print("ARC %.6f" % a.dxf.radius)
    elif t == "LINE":
        print("LINE", e.dxf.layer, e.dxf.linetype)
    elif t == "TEXT":
        print("TEXT", e.dxf.layer)
    else:
        print("OTHER", t, e.dxf.layer)
)py";

class SavedDrawings : public ::testing::TestWithParam<Design> {};

TEST_P(SavedDrawings, FilesAtTrueScaleAndWindowPictures) {
    const fs::path dir = fresh_dir("all-" + std::to_string(int(GetParam()))) / "made" / "here";
    SavedRun run;
    make_run(run, GetParam(), dir);
    SCOPED_TRACE(run.kind);
    const TemplateSet set = run_templates(run);
    const TrueScaleDrawing& page = set.cutting;
    const std::string stem = (dir / run.stem).string();

    // All seven written under the design's name, the folder made with its
    // parents, nothing failed.
    EXPECT_TRUE(run.request.failures.empty()) << run.request.failures.front().reason;
    ASSERT_EQ(run.request.written.size(), 7u);
    for (const char* suffix : saved_suffixes) EXPECT_TRUE(fs::is_regular_file(stem + suffix)) << suffix;
    EXPECT_TRUE(run.stem.starts_with(run.kind + "-10GHz-"));

    // The true-scale PDF: the template's page, the feed's, the build sheet.
    const std::string pdf = file_text(stem + "-template.pdf");
    const std::vector<double> box = numbers_after(pdf, "/MediaBox [", 4);
    ASSERT_EQ(box.size(), 4u);
    EXPECT_EQ(box[0], 0);
    EXPECT_EQ(box[1], 0);
    EXPECT_NEAR(box[2] * mm_per_point, double(page.page_width_mm), 0.01);
    EXPECT_NEAR(box[3] * mm_per_point, double(page.page_height_mm), 0.01);
    const std::string info = run_command({"pdfinfo", stem + "-template.pdf"}).out_and_err;
    EXPECT_NE(info.find("Pages:           3\n"), std::string::npos)
        << info;
    // Its texts are text: poppler reads them back.
    const std::string pdf_text = run_command({"pdftotext", stem + "-template.pdf", "-"}).out_and_err;
    EXPECT_NE(pdf_text.find("this bar must measure 100 mm"), std::string::npos) << pdf_text;
    EXPECT_NE(pdf_text.find("Minimum sheet size"), std::string::npos);
    EXPECT_NE(pdf_text.find("BUILD SHEET"), std::string::npos);
    EXPECT_EQ(file_text(stem + "-build.txt").substr(0, 11), "BUILD SHEET");

    // The SVG: its size in millimetres, and every corner of the pieces in
    // its path data within 0.01 mm; texts as <text> elements.
    const std::string svg = file_text(stem + "-template.svg");
    const std::size_t root = svg.find("<svg");
    ASSERT_NE(root, std::string::npos);
    const std::vector<double> width = numbers_after(std::string_view(svg).substr(root), " width=\"", 1);
    const std::vector<double> height = numbers_after(std::string_view(svg).substr(root), " height=\"", 1);
    ASSERT_EQ(width.size(), 1u);
    ASSERT_EQ(height.size(), 1u);
    EXPECT_NE(svg.find("mm\" height=\"", root), std::string::npos);
    EXPECT_NEAR(width[0], double(page.page_width_mm), 0.01);
    EXPECT_NEAR(height[0], double(page.page_height_mm), 0.01);
    const auto points = svg_path_points(svg);
    for (const ScalePoint& corner : page.pieces.at(0).corners) {
        const ScalePoint p = page_point(page, corner);
        EXPECT_TRUE(has_point_near(points, {double(p.x), double(p.y)}, 0.01)) << p.x << ", " << p.y;
    }
    EXPECT_NE(svg.find(">Minimum sheet size"), std::string::npos);
    EXPECT_NE(svg.find("this bar must measure 100 mm</text>"), std::string::npos);
    EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos);  // the fold or the chord

    // The DXF through ezdxf: millimetres; each piece one closed polyline on
    // CUT with its corners; nothing else on CUT; the folds on FOLD, dashed;
    // the cone's two arcs true arcs of its radii.
    const auto dump = lines_of(run_command({debian_python(), "-c", ezdxf_dump, stem + "-template.dxf"}).out_and_err);
    ASSERT_GE(dump.size(), 5u);
    EXPECT_EQ(dump[0], "INSUNITS 4");
    EXPECT_EQ(dump[1], "LTYPE DASHED 3 -1.5");
    EXPECT_EQ(dump[2], "FOLDLAYER DASHED");
    EXPECT_EQ(dump[3], "AUDIT 0 0");  // nothing for a reader to repair
    EXPECT_EQ(dump[4], run.kind == "conical" ? "NAMED 0" : "NAMED 6");
    int polylines = 0, folds = 0, texts = 0;
    std::vector<double> arc_radii;
    for (const std::string& line : dump) {
        if (line.starts_with("LWPOLYLINE")) {
            EXPECT_TRUE(line.starts_with("LWPOLYLINE CUT 1 ")) << line;
            ++polylines;
        }
        if (line.starts_with("LINE")) {
            EXPECT_EQ(line, "LINE FOLD BYLAYER");
            ++folds;
        }
        if (line.starts_with("ARC ")) arc_radii.push_back(std::stod(line.substr(4)));
        texts += line == "TEXT TEXT";
        EXPECT_FALSE(line.starts_with("OTHER")) << line;
    }
    // The half template's first polyline lists P0 P1 P4 P5 P2 P3 of the page.
    std::istringstream first_piece;
    for (const std::string& line : dump)
        if (line.starts_with("LWPOLYLINE")) {
            first_piece.str(line.substr(std::string("LWPOLYLINE CUT 1 n ").size()));
            break;
        }
    for (const ScalePoint& corner : page.pieces[0].corners) {
        double x = 0, y = 0;
        first_piece >> x >> y;
        EXPECT_NEAR(x, double(corner.x), 1e-5);
        EXPECT_NEAR(y, double(corner.y), 1e-5);
    }
    if (run.kind == "conical") {
        // The sector; the throat guide's strip, probe hole, back short,
        // the joining plate's ring and window, and the socket's pad with
        // its hole and four tapping holes (each circle two arcs).
        EXPECT_EQ(polylines, 12);
        EXPECT_EQ(folds, 0);
        ASSERT_EQ(arc_radii.size(), 20u);
        EXPECT_NEAR(arc_radii[0], 1000.0 * run.design.cone_slant_length_m, 1e-3);
        EXPECT_LT(arc_radii[1], arc_radii[0] / 3);  // the throat's
    } else {
        // The half template; the section's strip, the probe's hole, the
        // socket's four screw holes, the back short, the joining plate and
        // its window.
        EXPECT_EQ(polylines, 10);
        EXPECT_EQ(folds, 4);      // P1 P2 and the section's three
        EXPECT_EQ(arc_radii.size(), 10u);  // the five holes
    }
    EXPECT_GE(texts, 5);

    // The tiled PDF: the assembly map and the sheets, all A4.
    const std::string tiled = run_command({"pdfinfo", "-f", "1", "-l", "1", stem + "-template-tiled.pdf"}).out_and_err;
    EXPECT_TRUE(tiled.find("595.276 x 841.89 pts (A4)") != std::string::npos ||
                tiled.find("841.89 x 595.276 pts (A4)") != std::string::npos) << tiled;
    const std::string map = run_command({"pdftotext", "-f", "1", "-l", "1", stem + "-template-tiled.pdf", "-"}).out_and_err;
    EXPECT_NE(map.find("ASSEMBLY MAP"), std::string::npos) << map;
    // The map counts every sheet that follows it, the feed's too, and each
    // sheet's caption numbers it among them all.
    const std::string pages = run_command({"pdfinfo", stem + "-template-tiled.pdf"}).out_and_err;
    const int sheets = std::stoi(pages.substr(pages.find("Pages:") + 6)) - 1;
    EXPECT_NE(map.find(std::to_string(sheets) + " sheets of a4 ("), std::string::npos) << map;
    const std::string last = run_command({"pdftotext", "-f", std::to_string(sheets + 1), "-l",
                                          std::to_string(sheets + 1), stem + "-template-tiled.pdf", "-"}).out_and_err;
    EXPECT_NE(last.find("sheet " + std::to_string(sheets) + " of " + std::to_string(sheets) + " (feed"),
              std::string::npos) << last;

    // The PNGs are the window pictures, pixel for pixel.
    const std::pair<const char*, WindowHandle> pictures[] = {{"-3d-view.png", run.windows.view},
                                                             {"-template.png", run.windows.cutting_template}};
    for (auto [suffix, window] : pictures) {
        SCOPED_TRACE(suffix);
        cairo_surface_t* png = cairo_image_surface_create_from_png((stem + suffix).c_str());
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_width(png), 500);
        ASSERT_EQ(cairo_image_surface_get_height(png), 500);
        const unsigned char* data = cairo_image_surface_get_data(png);
        const int stride = cairo_image_surface_get_stride(png);
        int differing = 0;
        for (int y = 0; y < 500; ++y) {
            for (int x = 0; x < 500; ++x) {
                const std::uint32_t bits = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
                const Color color = Color(((bits >> 16) & 0xFF) | (bits & 0xFF00) | ((bits & 0xFF) << 16));
                if (color != picture_pixel(run.surface, window, x, y)) ++differing;
            }
        }
        EXPECT_EQ(differing, 0);
        cairo_surface_destroy(png);
    }

    // The report after the run lists the seven files on one line.
    const std::string report = saved_drawings_report(run.request);
    EXPECT_TRUE(report.starts_with("vantorix: wrote " + stem + "-3d-view.png, ")) << report;
    EXPECT_TRUE(report.ends_with(stem + "-build.txt\n")) << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1);
    fs::remove_all(dir.parent_path().parent_path());
}

// The length of all the DXF's lines and outlines as a reader finds them:
// ezdxf, and FreeCAD's importer (0.20 dropped every polyline that followed
// a TEXT ending in its 73 group: the feed section's strip, the tube's).
const char* ezdxf_length = R"py(
import sys, ezdxf
total = 0.0
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    parts = e.virtual_entities() if e.dxftype() == "LWPOLYLINE" else [e] if e.dxftype() == "LINE" else []
    for v in parts:
        if v.dxftype() == "LINE": total += (v.dxf.end - v.dxf.start).magnitude
        else:
            import math
            span = (v.dxf.end_angle - v.dxf.start_angle) % 360
            total += v.dxf.radius * math.radians(span)
print("%.3f" % total)
)py";
const char* freecad_length = R"py(
import os, FreeCAD, importDXF
doc = FreeCAD.newDocument("read")
importDXF.insert(os.environ["VANTORIX_DXF"], "read")
total = sum(e.Length for o in doc.Objects if o.TypeId.startswith("Part::") for e in o.Shape.Edges)
open(os.environ["VANTORIX_LENGTH"], "w").write("%.3f\n" % total)
)py";

TEST_P(SavedDrawings, EveryReaderFindsEveryPiece) {
    const fs::path dir = fresh_dir("readers-" + std::to_string(int(GetParam())));
    SavedRun run;
    make_run(run, GetParam(), dir);
    const std::string dxf = (dir / (run.stem + "-template.dxf")).string();
    const double by_ezdxf = std::stod(run_command({debian_python(), "-c", ezdxf_length, dxf}).out);
    // What was drawn: every piece's outline and every fold.
    double drawn = 0;
    const TemplateSet set = run_templates(run);
    for (const TrueScaleDrawing* d : {&set.cutting, &set.feed}) {
        if (d == &set.feed && !set.has_feed) continue;
        for (const CutPiece& piece : d->pieces) {
            const std::vector<ScalePoint> path = piece_path(piece);
            for (std::size_t i = 0; i + 1 < path.size(); ++i)
                drawn += static_cast<double>(std::hypot(path[i + 1].x - path[i].x, path[i + 1].y - path[i].y));
            drawn += static_cast<double>(std::hypot(path.front().x - path.back().x, path.front().y - path.back().y));
        }
        for (const ScaleLine& line : d->lines)
            if (line.kind == ScaleLineKind::fold)
                drawn += static_cast<double>(std::hypot(line.to.x - line.from.x, line.to.y - line.from.y));
    }
    EXPECT_NEAR(by_ezdxf, drawn, 0.01 * drawn);
    if (run_command({"sh", "-c", "command -v freecadcmd"}).status != 0) GTEST_SKIP() << "no freecadcmd";
    const fs::path script = dir / "read.py", out = dir / "length";
    { std::ofstream(script) << freecad_length; }
    const CommandRun read =
        run_command({"env", "VANTORIX_DXF=" + dxf, "VANTORIX_LENGTH=" + out.string(), "freecadcmd", script.string()});
    ASSERT_TRUE(fs::exists(out)) << read.out_and_err;
    EXPECT_NEAR(std::stod(file_text(out.string())), by_ezdxf, 0.01) << run.kind;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(FourDesigns, SavedDrawings,
                         ::testing::Values(Design::pyramidal, Design::e_sectoral, Design::h_sectoral,
                                           Design::conical),
                         [](const ::testing::TestParamInfo<Design>& info) { return design_name(info.param); });

TEST(SavedDrawingsDxf, InchesAreInches) {
    // --units in: $INSUNITS 1, every coordinate the millimetres / 25.4.
    const fs::path dir = fresh_dir("dxf-inches");
    SavedRun run;
    WorkshopSettings inches;
    inches.unit = LengthUnit::inch;
    make_run(run, Design::pyramidal, dir, Paper::a4, 0, 10, inches);
    const auto dump =
        lines_of(run_command({debian_python(), "-c", ezdxf_dump, (dir / (run.stem + "-template.dxf")).string()}).out_and_err);
    ASSERT_GE(dump.size(), 4u);
    EXPECT_EQ(dump[0], "INSUNITS 1");
    EXPECT_EQ(dump[1], "LTYPE DASHED 0.11811 -0.0590551");  // 3 and 1.5 mm
    const TrueScaleDrawing page = run_templates(run).cutting;
    for (const std::string& line : dump) {
        if (!line.starts_with("LWPOLYLINE")) continue;
        std::istringstream corners(line.substr(std::string("LWPOLYLINE CUT 1 0 ").size()));
        for (const ScalePoint& corner : page.pieces[0].corners) {
            double x = 0, y = 0;
            corners >> x >> y;
            EXPECT_NEAR(x, double(corner.x) / 25.4, 1e-6);
            EXPECT_NEAR(y, double(corner.y) / 25.4, 1e-6);
        }
        break;
    }
    fs::remove_all(dir);
}

// ---- the pages' texts --------------------------------------------------------------

struct WordBox {
    int page = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // points, y down
    std::string text;
};

// Every word of the PDF with its box, as poppler's pdftotext -bbox finds
// it, and the pages' sizes.
std::vector<WordBox> pdf_words(const std::string& path, std::vector<std::pair<double, double>>& pages) {
    const std::string html = run_command({"pdftotext", "-bbox", path, "-"}).out_and_err;
    std::vector<WordBox> words;
    // Its lines: <page width=".." height=".."> and <word xMin=".." yMin=".."
    // xMax=".." yMax="..">text</word>, one tag to a line.
    std::istringstream lines(html);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("<page width=\"") != std::string::npos) {
            const std::vector<double> size = numbers_after(line, "<page width=\"", 1);
            const std::vector<double> height = numbers_after(line, "height=\"", 1);
            if (size.size() == 1 && height.size() == 1) pages.push_back({size[0], height[0]});
            continue;
        }
        const std::size_t open = line.find("<word xMin=\"");
        if (open == std::string::npos) continue;
        const std::vector<double> x0 = numbers_after(line, "xMin=\"", 1), y0 = numbers_after(line, "yMin=\"", 1);
        const std::vector<double> x1 = numbers_after(line, "xMax=\"", 1), y1 = numbers_after(line, "yMax=\"", 1);
        const std::size_t text_at = line.find('>', open) + 1, text_end = line.find("</word>", text_at);
        if (x0.empty() || y0.empty() || x1.empty() || y1.empty() || text_end == std::string::npos) continue;
        words.push_back({static_cast<int>(pages.size()), x0[0], y0[0], x1[0], y1[0], line.substr(text_at, text_end - text_at)});
    }
    return words;
}

// The four designs over frequencies and gains, 47 GHz among them: on every
// page of the template PDF (the template, the feed's section, the build
// sheet) and on the tiled PDF's assembly map no word covers another, and
// every word keeps 10 mm from the page's edges.
TEST(SavedDrawingsPages, TextsApartAndTenMillimetresFromTheEdges) {
    const struct Case {
        Design design;
        Real ghz, gain_db;
    } cases[] = {
        {Design::pyramidal, 10.368L, 20}, {Design::pyramidal, 2.45L, 15}, {Design::pyramidal, 47, 20},
        {Design::pyramidal, 10, 12},      {Design::e_sectoral, 10, 17},   {Design::e_sectoral, 47, 10},
        {Design::h_sectoral, 10, 12},     {Design::h_sectoral, 47, 15},   {Design::h_sectoral, 2.45L, 10},
        {Design::conical, 10, 20},        {Design::conical, 47, 25},      {Design::conical, 2.45L, 12},
    };
    const double edge_pt = 10 / mm_per_point, tolerance_pt = 0.05;
    for (const Case& c : cases) {
        for (const LengthUnit unit : {LengthUnit::mm, LengthUnit::inch}) {
            const fs::path dir = fresh_dir("words");
            SavedRun run;
            WorkshopSettings workshop;
            workshop.unit = unit;
            make_run(run, c.design, dir, Paper::a4, c.gain_db, c.ghz, workshop);
            SCOPED_TRACE(run.stem + (unit == LengthUnit::inch ? " in" : " mm"));
            ASSERT_TRUE(run.request.failures.empty()) << run.request.failures.front().reason;
            for (const char* file : {"-template.pdf", "-template-tiled.pdf"}) {
                std::vector<std::pair<double, double>> pages;
                std::vector<WordBox> words = pdf_words((dir / (run.stem + file)).string(), pages);
                if (std::string(file) == "-template-tiled.pdf")  // the map; the sheets cut the drawing
                    std::erase_if(words, [](const WordBox& w) { return w.page != 1; });
                ASSERT_GT(words.size(), 10u) << file;
                for (std::size_t i = 0; i < words.size(); ++i) {
                    const WordBox& w = words[i];
                    const auto [width, height] = pages.at(w.page - 1);
                    EXPECT_TRUE(w.x0 >= edge_pt - tolerance_pt && w.y0 >= edge_pt - tolerance_pt &&
                                w.x1 <= width - edge_pt + tolerance_pt && w.y1 <= height - edge_pt + tolerance_pt)
                        << file << " page " << w.page << ": \"" << w.text << "\" at " << w.x0 << ", " << w.y0;
                    for (std::size_t j = i + 1; j < words.size(); ++j) {
                        const WordBox& v = words[j];
                        const double across = std::min(w.x1, v.x1) - std::max(w.x0, v.x0);
                        const double down = std::min(w.y1, v.y1) - std::max(w.y0, v.y0);
                        EXPECT_FALSE(v.page == w.page && across > tolerance_pt && down > tolerance_pt)
                            << file << " page " << w.page << ": \"" << w.text << "\" over \"" << v.text << "\"";
                    }
                }
            }
            fs::remove_all(dir);
        }
    }
}

TEST(SavedDrawingsFailure, FolderThatCannotBeMadeIsReportedOnce) {
    // A folder below a plain file cannot be made, whoever runs the test.
    const fs::path base = fresh_dir("blocked");
    fs::create_directories(base);
    std::ofstream(base / "file") << "not a folder";
    const fs::path dir = base / "file" / "sub";
    SavedRun run;
    make_run(run, Design::pyramidal, dir);
    EXPECT_TRUE(run.request.written.empty());
    ASSERT_EQ(run.request.failures.size(), 7u);
    const std::string report = saved_drawings_report(run.request);
    EXPECT_TRUE(report.starts_with("vantorix: could not write " + (dir / (run.stem + "-3d-view.png")).string() +
                                   ": cannot make the folder " + dir.string() + ": "))
        << report;
    EXPECT_TRUE(report.ends_with(" (and 6 more files)\n")) << report;
    // The windows were drawn all the same.
    EXPECT_NE(run.windows.cutting_template, 0);
    fs::remove_all(base);
}

TEST(SavedDrawingsFailure, OneFileThatCannotBeWrittenLeavesTheOthers) {
    // A folder in the place of the DXF: only that file fails.
    const fs::path dir = fresh_dir("one-blocked");
    fs::create_directories(dir / "conical-10GHz-20dB-template.dxf");
    SavedRun run;
    make_run(run, Design::conical, dir);
    ASSERT_EQ(run.request.failures.size(), 1u);
    EXPECT_EQ(run.request.failures[0].path, dir / "conical-10GHz-20dB-template.dxf");
    EXPECT_EQ(run.request.failures[0].reason, "Is a directory");
    EXPECT_EQ(run.request.written.size(), 6u);
    const auto report = lines_of(saved_drawings_report(run.request));
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0], "vantorix: could not write " + (dir / "conical-10GHz-20dB-template.dxf").string() +
                             ": Is a directory");
    EXPECT_TRUE(report[1].starts_with("vantorix: wrote "));
    fs::remove_all(dir);
}

TEST(SavedDrawingsFailure, PagesLargerThanAPdfPageAreNotWritten) {
    // Horns metres to kilometres long: the PDF and SVG pages are refused
    // before anything is drawn, and so are the thousands of sheets of the
    // tiled PDF; the pictures and the DXF (which has no page) are written.
    struct Case {
        Design design;
        Real gain_db;
    } cases[] = {
        {Design::h_sectoral, 32},  // 3.3 km
        {Design::e_sectoral, 40},  // 39 km
        {Design::pyramidal, 50},   // 190 m
        {Design::conical, 50},     // 194 m
    };
    // "the page would be W x H mm, larger than ...", W and H with one decimal.
    auto page_reason = [](const std::string& reason) {
        const std::string start = "the page would be ", end = " mm, larger than a PDF page can be (5080 mm on a side)";
        if (!reason.starts_with(start) || !reason.ends_with(end)) return false;
        const std::string sizes = reason.substr(start.size(), reason.size() - start.size() - end.size());
        const std::size_t x = sizes.find(" x ");
        auto one_decimal = [](const std::string& n) {
            const std::size_t point = n.find('.');
            return point != std::string::npos && point > 0 && point + 2 == n.size() &&
                   n.find_first_not_of("0123456789.") == std::string::npos;
        };
        return x != std::string::npos && one_decimal(sizes.substr(0, x)) && one_decimal(sizes.substr(x + 3));
    };
    for (const Case& c : cases) {
        const fs::path dir = fresh_dir("huge-" + std::to_string(int(c.design)));
        SavedRun run;
        make_run(run, c.design, dir, Paper::a4, c.gain_db);
        SCOPED_TRACE(run.kind);
        const std::string stem = (dir / run.stem).string();
        ASSERT_EQ(run.request.failures.size(), 3u);
        EXPECT_EQ(run.request.failures[0].path, stem + "-template.pdf");
        EXPECT_EQ(run.request.failures[1].path, stem + "-template.svg");
        EXPECT_EQ(run.request.failures[2].path, stem + "-template-tiled.pdf");
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(page_reason(run.request.failures[i].reason))
                << run.request.failures[i].reason;
            EXPECT_FALSE(fs::exists(run.request.failures[i].path));
        }
        EXPECT_TRUE(run.request.failures[2].reason.starts_with("the template would take "));
        const std::vector<fs::path> written = {stem + "-3d-view.png", stem + "-template.png",
                                               stem + "-template.dxf", stem + "-build.txt"};
        EXPECT_EQ(run.request.written, written);
        const auto dump = lines_of(run_command({debian_python(), "-c", ezdxf_dump, stem + "-template.dxf"}).out_and_err);
        ASSERT_FALSE(dump.empty());
        EXPECT_EQ(dump.front(), "INSUNITS 4");
        fs::remove_all(dir);
    }
}

TEST(SavedDrawingsPage, TwoHundredInchesOnASideAtMost) {
    // A page of 5080 mm (14400 points) is the largest written, on either side.
    struct Case {
        Real width_mm, height_mm;
        const char* reason;  // empty: written
    } cases[] = {
        {5080, 130, ""},
        {130, 5080, ""},
        {5080.1L, 130, "the page would be 5080.1 x 130.0 mm, larger than a PDF page can be (5080 mm on a side)"},
        {130, 6000, "the page would be 130.0 x 6000.0 mm, larger than a PDF page can be (5080 mm on a side)"},
        {1e33L, 1e31L, "the page would be 1.000e+33 x 1.000e+31 mm, larger than a PDF page can be (5080 mm on a side)"},
        {NAN, 130, "the page would be nan x 130.0 mm, larger than a PDF page can be (5080 mm on a side)"},
    };
    const fs::path dir = fresh_dir("page-limit");
    fs::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(double(c.width_mm)) + " x " + std::to_string(double(c.height_mm)));
        TrueScaleDrawing d;
        d.page_width_mm = c.width_mm;
        d.page_height_mm = c.height_mm;
        const fs::path pdf = dir / "page.pdf", svg = dir / "page.svg";
        fs::remove(pdf);
        fs::remove(svg);
        TemplateSet set;
        set.cutting = d;
        EXPECT_EQ(write_template_pdf(set, Paper::a4, pdf), c.reason);
        EXPECT_EQ(write_template_svg(d, svg), c.reason);
        EXPECT_EQ(fs::exists(pdf), *c.reason == '\0');
        EXPECT_EQ(fs::exists(svg), *c.reason == '\0');
        if (*c.reason == '\0' && c.width_mm == 5080) {
            const std::string info = run_command({"pdfinfo", pdf.string()}).out_and_err;
            EXPECT_NE(info.find("Page size:       14400 x 368.504 pts"), std::string::npos) << info;
        }
    }
    fs::remove_all(dir);
}

TEST(SavedDrawingsKind, FromTheFamilyAndTheChoice) {
    HornDesign design;
    design.horn_family = HornFamily::optimum_gain;
    EXPECT_STREQ(saved_kind_name(design, SavedTemplate::half_cutting), "pyramidal");
    EXPECT_STREQ(saved_kind_name(design, SavedTemplate::conical), "conical");
    design.horn_family = HornFamily::sectoral;
    design.sectoral_choice = SectoralChoice::e_plane;
    EXPECT_STREQ(saved_kind_name(design, SavedTemplate::half_cutting), "e-sectoral");
    design.sectoral_choice = SectoralChoice::h_plane;
    EXPECT_STREQ(saved_kind_name(design, SavedTemplate::half_cutting), "h-sectoral");
}

// ---- the report ---------------------------------------------------------------------

TEST(SavedDrawingsReport, ControlCharactersOfPathsAreEscaped) {
    struct Case {
        const char* path;
        const char* shown;
    } cases[] = {
        {"/tmp/plain name/a.png", "/tmp/plain name/a.png"},
        {"/tmp/\x1b[31m\x07/a.png", "/tmp/\\x1B[31m\\x07/a.png"},          // C0
        {"/tmp/\x7f/a.png", "/tmp/\\x7F/a.png"},                            // DEL
        {"/tmp/\xC2\x9B" "31m/a.png", "/tmp/\\xC2\\x9B31m/a.png"},          // U+009B, CSI
        {"/tmp/\xC2\x9D" "0;t/a.png", "/tmp/\\xC2\\x9D0;t/a.png"},          // U+009D, OSC
        {"/tmp/\xC2\x80\xC2\x9F/a.png", "/tmp/\\xC2\\x80\\xC2\\x9F/a.png"}, // the ends of C1
        {"/tmp/\xC2\xA0\xC3\xA9/a.png", "/tmp/\xC2\xA0\xC3\xA9/a.png"},     // U+00A0 and é stay
        {"/tmp/\xC8\x9B/a.png", "/tmp/\xC8\x9B/a.png"},                     // U+021B: 0x9B inside a character
        {"/tmp/\xE2\x82\xAC\xF0\x9F\x98\x80/a.png", "/tmp/\xE2\x82\xAC\xF0\x9F\x98\x80/a.png"},  // € and an emoji
        // Not UTF-8: a byte 0x80 to 0x9F alone is C1 on an 8-bit terminal,
        // others (Latin-1 letters) stay as they were.
        {"/tmp/\x9B" "31m\xE9/a.png", "/tmp/\\x9B31m\xE9/a.png"},
        {"/tmp/\xE2\x82/a.png", "/tmp/\xE2\\x82/a.png"},                    // a cut-off €
        {"/tmp/\xC0\x9B/a.png", "/tmp/\xC0\\x9B/a.png"},                    // an overlong form
        {"/tmp/\xED\xA0\x80/a.png", "/tmp/\xED\xA0\\x80/a.png"},            // a surrogate
        {"/tmp/\xC2", "/tmp/\xC2"},                                          // a lead byte at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        SaveRequest written;
        written.written = {c.path};
        EXPECT_EQ(saved_drawings_report(written), std::string("vantorix: wrote ") + c.shown + "\n");
        SaveRequest failed;
        failed.failures = {{c.path, "No space left on device"}};
        EXPECT_EQ(saved_drawings_report(failed),
                  std::string("vantorix: could not write ") + c.shown + ": No space left on device\n");
    }
}

TEST(SavedDrawingsReport, CountsTheFailuresAfterTheFirst) {
    const struct {
        std::size_t failures;
        const char* ending;
    } cases[] = {{1, ": full\n"}, {2, ": full (and 1 more file)\n"}, {3, ": full (and 2 more files)\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failures);
        SaveRequest request;
        for (std::size_t i = 0; i < c.failures; ++i) request.failures.push_back({"/tmp/a.pdf", "full"});
        EXPECT_EQ(saved_drawings_report(request), std::string("vantorix: could not write /tmp/a.pdf") + c.ending);
    }
}

}  // namespace
namespace {

// The sheets of the tiled PDF, worked by hand. A4 frames less the band:
// portrait 190 x 263 mm (297 - 20 - 14), steps 180 x 253; landscape
// 277 x 176, steps 267 x 166. What is tiled is the outline and its labels,
// grown by 1 mm.
TEST(SavedDrawingsTiles, SheetsWorkedByHand) {
    // 10.368 GHz, 20 dB on WG16: the outline is 162.4 x 212.1 mm (the
    // window's minimum sheet, 167 x 217, less its 5 mm), all labels inside
    // it: 164.4 x 214.1 fits one portrait frame. The PDF: the map, the
    // sheet, the feed's one sheet.
    {
        const fs::path dir = fresh_dir("tiles-10368");
        SavedRun run;
        make_run(run, Design::pyramidal, dir, Paper::a4, 20, 10.368L);
        const TiledDrawing t = tile_drawing_on_paper(rectangular_templates(run.design, {}).cutting, Paper::a4);
        EXPECT_NEAR(double(t.extent.x_max_mm - t.extent.x_min_mm), 164.446, 1e-3);
        EXPECT_NEAR(double(t.extent.y_max_mm - t.extent.y_min_mm), 214.138, 1e-3);
        EXPECT_EQ(t.tiling.orientation, PaperOrientation::portrait);
        EXPECT_EQ(t.tiling.sheets.size(), 1u);
        const std::string info = run_command({"pdfinfo", (dir / (run.stem + "-template-tiled.pdf")).string()}).out_and_err;
        EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
        fs::remove_all(dir);
    }
    // 2.45 GHz, 15 dB on WG8: 218.3 x 441.6 mm. Portrait: columns
    // 1 + ceil((218.3 - 190) / 180) = 2, rows 1 + ceil((441.6 - 263) / 253)
    // = 2, of which the bottom right (x from 180, y from 253) holds nothing:
    // the outline passes x = 180 only above y = 200 (P4, P5): 3 sheets.
    // Landscape: one column, rows 1 + ceil((441.6 - 176) / 166) = 3: 3
    // sheets, a tie, and portrait is kept. Before, 4 sheets were printed.
    {
        SavedRun run;
        make_run(run, Design::pyramidal, fresh_dir("tiles-2450"), Paper::a4, 15, 2.45L);
        const TemplateSet set = rectangular_templates(run.design, {});
        const TiledDrawing t = tile_drawing_on_paper(set.cutting, Paper::a4);
        EXPECT_NEAR(double(t.extent.x_max_mm - t.extent.x_min_mm), 218.323, 1e-3);
        EXPECT_NEAR(double(t.extent.y_max_mm - t.extent.y_min_mm), 441.632, 1e-3);
        EXPECT_EQ(t.tiling.orientation, PaperOrientation::portrait);
        EXPECT_EQ(t.tiling.columns * t.tiling.rows, 4);
        ASSERT_EQ(t.tiling.sheets.size(), 3u);
        EXPECT_EQ(t.tiling.sheets[2].row, 1);
        EXPECT_EQ(t.tiling.sheets[2].column, 0);
        const SheetTiling landscape = tile_in_orientation(
            t.extent.x_max_mm - t.extent.x_min_mm, t.extent.y_max_mm - t.extent.y_min_mm, t.outlines,
            {a4_paper.width_mm - tile_band_mm, a4_paper.height_mm}, PaperOrientation::landscape);
        EXPECT_EQ(landscape.columns, 1);
        EXPECT_EQ(landscape.sheets.size(), 3u);
        fs::remove_all(run.request.directory);
    }
}

}  // namespace
