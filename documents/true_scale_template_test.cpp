#include "documents/true_scale_template.h"

#include <chrono>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include <gtest/gtest.h>

#include "core/arithmetic.h"
#include "design/template_geometry.h"
#include "test_support/horn_records.h"

namespace {

// A rectangular horn given in millimetres, with the pyramidal summary.
HornDesign pyramidal_horn(float A_mm, float B_mm, float a_mm, float b_mm, float e_mm, float h_mm) {
    HornDesign design = rectangular_horn(A_mm, B_mm, a_mm, b_mm, e_mm, h_mm);
    design.summary_line = "Optimum Gain Pyramidal";
    design.input = horn_input(10.368L, 20);
    design.guide = wg16();
    return design;
}

// A half template worked by hand: A 100, B 80, WG16, slants 150
// and 140 mm.
HornDesign hundred_by_eighty() { return pyramidal_horn(100, 80, 22.86f, 10.16f, 150, 140); }

bool has_text(const TrueScaleDrawing& d, const std::string& text) {
    for (const ScaleText& t : d.texts)
        if (t.text == text) return true;
    return false;
}

int count_lines(const TrueScaleDrawing& d, ScaleLineKind kind) {
    int n = 0;
    for (const ScaleLine& line : d.lines) n += line.kind == kind;
    return n;
}

bool near(ScalePoint p, Real x, Real y, Real tolerance) {
    return std::fabs(p.x - x) <= tolerance && std::fabs(p.y - y) <= tolerance;
}

TEST(RectangularTrueScale, OnePieceAndItsFoldOfTheHundredByEightyHorn) {
    const HornDesign design = hundred_by_eighty();
    const HalfTemplateGeometry g = half_template_geometry(design);
    const TrueScaleDrawing d = rectangular_templates(design, {}).cutting;
    ASSERT_EQ(d.corners.size(), 6u);
    // Without thickness or tabs the piece is P0 P1 P4 P5 P2 P3, straight.
    ASSERT_EQ(d.pieces.size(), 1u);
    const int order[6] = {0, 1, 4, 5, 2, 3};
    ASSERT_EQ(d.pieces[0].corners.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(near(d.pieces[0].corners[k], 1000 * Real(g.corners[order[k]].x_m),
                         1000 * Real(g.corners[order[k]].y_m), 1e-9L));
        EXPECT_EQ(d.pieces[0].bulges[k], 0);
    }
    // The fold P1 P2 is a dashed line of its own, not part of the outline.
    ASSERT_EQ(count_lines(d, ScaleLineKind::fold), 1);
    EXPECT_EQ(count_lines(d, ScaleLineKind::outline), 6);
    // Its bend angle by hand: the axial length from the broad face,
    // L = sqrt(150^2 - ((80 - 10.16) / 2)^2) = 145.879 mm; the faces lean
    // against the axis by sin t_b = 34.92 / 150 = 0.23280 and
    // sin t_n = 38.57 / sqrt(145.879^2 + 38.57^2) = 0.25563, and the angle
    // between their normals is acos(sin t_b sin t_n) = acos(0.059511) =
    // 86.588 degrees: the bend, 93.412 inside.
    EXPECT_TRUE(has_text(d, "fold 86.6\xB0 (inside 93.4\xB0)"));
    EXPECT_TRUE(has_text(d, "join to P4-P5 of the other half"));
    EXPECT_TRUE(has_text(d, "join to P0-P3 of the other half"));
    EXPECT_TRUE(has_text(d, "P4 (38.1, 170.4)"));  // P4 as the window's leader writes it
}

TEST(RectangularTrueScale, TwoBarsOfOneHundredMillimetresOrFourInches) {
    for (const LengthUnit unit : {LengthUnit::mm, LengthUnit::inch}) {
        SCOPED_TRACE(unit == LengthUnit::mm ? "mm" : "in");
        WorkshopSettings settings;
        settings.unit = unit;
        const TrueScaleDrawing d = rectangular_templates(hundred_by_eighty(), settings).cutting;
        // The bars are the two longest scale-bar lines, one upright, one level.
        const Real length = unit == LengthUnit::mm ? 100 : 101.6L;
        int upright = 0, level = 0;
        for (const ScaleLine& line : d.lines) {
            if (line.kind != ScaleLineKind::scale_bar) continue;
            const Real dx = std::fabs(line.to.x - line.from.x), dy = std::fabs(line.to.y - line.from.y);
            upright += dx == 0 && std::fabs(dy - length) < 1e-9L;
            level += dy == 0 && std::fabs(dx - length) < 1e-9L;
        }
        EXPECT_EQ(upright, 1);
        EXPECT_EQ(level, 1);
        EXPECT_TRUE(has_text(d, unit == LengthUnit::mm ? scale_bar_words : scale_bar_words_inches));
    }
}

TEST(RectangularTrueScale, ScaleBarLength) {
    EXPECT_EQ(scale_bar_length_mm(LengthUnit::mm), 100);
    EXPECT_NEAR(scale_bar_length_mm(LengthUnit::inch), 101.6L, 1e-15L);
    EXPECT_EQ(inches_text(scale_bar_length_mm(LengthUnit::inch)), "4.000");
}

TEST(RectangularTrueScale, InchesWithThreeDecimals) {
    WorkshopSettings settings;
    settings.unit = LengthUnit::inch;
    const TemplateSet set = rectangular_templates(hundred_by_eighty(), settings);
    // P4 at (38.07, 170.36) mm (the window rounds it to 38.1, 170.4):
    // 1.499, 6.707 in; the mouth A = 100 mm = 3.937 in.
    EXPECT_TRUE(has_text(set.cutting, "P4 (1.499, 6.707)"));
    EXPECT_TRUE(has_text(set.cutting, "3.937"));
    EXPECT_NE(set.build_sheet[4].find("3.937 x 3.150 in"), std::string::npos) << set.build_sheet[4];
}

TEST(RectangularTrueScale, TabsAndSheetThicknessWidenThePiece) {
    // A tab adds its two outer corners to the joining edge P3 P0 and a
    // fold line; a 1 mm sheet moves the narrow face out by the fold's
    // extra width and the seam edge by t / sin(93.41 degrees) = 1.0018 mm.
    // By hand, for the bend of 86.588 degrees (1.51125 rad), inside radius
    // 1 mm, k = 0.33: BA = 1.51125 x 1.33 = 2.00996, SB = tan(43.294) =
    // 0.94216, extra = BA - 2 SB = 0.12564 mm. The tab's outer edge lies
    // 1.0018 + 0.12564 / 2 + 6 = 7.0646 mm beyond the inside edge P0 P3.
    WorkshopSettings settings;
    settings.tab_width_mm = 6;
    settings.sheet_thickness_mm = 1;
    const TemplateSet set = rectangular_templates(hundred_by_eighty(), settings);
    const TrueScaleDrawing& d = set.cutting;
    ASSERT_EQ(d.pieces.size(), 1u);
    // The fold's gap of micrometres at both ends of P1 P2 is no cut: one
    // corner at each end, 6 + 2.
    EXPECT_EQ(d.pieces[0].corners.size(), 8u);
    const std::vector<ScalePoint>& cut = d.pieces[0].corners;
    for (std::size_t i = 0; i < cut.size(); ++i)
        EXPECT_GT(std::hypot(cut[i].x - cut[(i + 1) % cut.size()].x, cut[i].y - cut[(i + 1) % cut.size()].y), 0.5L);
    // Each corner's label gives where it is cut: a corner of the outline,
    // not the inside surface's (P0 and P3 lie 1.06 mm out on the thick sheet).
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        char name_text[8];  // (a chain of + on std::string trips GCC 12's -Wrestrict)
        std::snprintf(name_text, sizeof name_text, "P%d (", k);
        const std::string name = name_text;
        const auto label = std::find_if(d.texts.begin(), d.texts.end(),
                                        [&](const ScaleText& t) { return t.text.starts_with(name); });
        ASSERT_NE(label, d.texts.end());
        double x = 0, y = 0;
        ASSERT_EQ(std::sscanf(label->text.c_str() + name.size(), "%lf, %lf", &x, &y), 2);
        const bool on_outline = std::any_of(cut.begin(), cut.end(), [&](const ScalePoint& c) {
            return std::fabs(double(c.x) - x) <= 0.05 + 1e-9 && std::fabs(double(c.y) - y) <= 0.05 + 1e-9;
        });
        EXPECT_TRUE(on_outline) << label->text;
    }
    EXPECT_EQ(count_lines(d, ScaleLineKind::fold), 2);
    EXPECT_TRUE(has_text(d, "tab: fold over P4-P5 of the other half"));
    const ScalePoint p3 = d.corners[3];
    const Real edge = std::hypot(p3.x, p3.y);
    Real farthest = 0;  // beyond the line P0 P3, away from the piece
    for (const ScalePoint& p : d.pieces[0].corners) farthest = std::max(farthest, (p.x * p3.y - p.y * p3.x) / edge);
    EXPECT_NEAR(double(farthest), 7.0646, 2e-4);
    bool stated = false;
    for (const std::string& line : set.build_sheet) stated = stated || line.find("6.0 mm wide on P0-P3") != std::string::npos;
    EXPECT_TRUE(stated);
}

TEST(RectangularFeedPage, Wg16At10368MHz) {
    // lambda = 299.792458 / 10.368 = 28.915 mm, lambda_g = lambda /
    // sqrt(1 - (lambda / 45.72)^2) = 37.329 mm; the probe a quarter of it,
    // 9.332 mm, in front of the back short, a quarter wavelength (7.229 mm) long.
    const TemplateSet set = rectangular_templates(hundred_by_eighty(), {});
    ASSERT_TRUE(set.has_feed);
    const TrueScaleDrawing& f = set.feed;
    // The strip, the probe's hole, the socket's four screw holes, the back
    // short, the joining plate and its window.
    ASSERT_EQ(f.pieces.size(), 9u);
    auto centre = [](const CutPiece& c) {
        return ScalePoint{(c.corners[0].x + c.corners[1].x) / 2, (c.corners[0].y + c.corners[1].y) / 2};
    };
    const CutPiece& hole = f.pieces[1];
    ASSERT_EQ(hole.corners.size(), 2u);
    EXPECT_NEAR(double(centre(hole).x), 9.3322, 1e-3);
    EXPECT_NEAR(double(centre(hole).y), 22.86 / 2, 1e-4);
    // The screw holes on the 8.64 mm square of the socket's flange, 2.7 mm.
    for (int k = 2; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(double(std::fabs(centre(f.pieces[k]).x - centre(hole).x)), 4.32, 1e-9);
        EXPECT_NEAR(double(std::fabs(centre(f.pieces[k]).y - centre(hole).y)), 4.32, 1e-9);
        EXPECT_NEAR(double(f.pieces[k].corners[0].x - f.pieces[k].corners[1].x), 2.7, 1e-9);
    }
    // The joining plate: the window the guide's inside, 10 mm of rim round it.
    auto size = [](const CutPiece& c) {
        Real x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
        for (const ScalePoint& p : c.corners) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        return ScalePoint{x1 - x0, y1 - y0};
    };
    EXPECT_NEAR(double(size(f.pieces[7]).x), 42.86, 1e-4);
    EXPECT_NEAR(double(size(f.pieces[7]).y), 30.16, 1e-4);
    EXPECT_NEAR(double(size(f.pieces[8]).x), 22.86, 1e-4);
    EXPECT_NEAR(double(size(f.pieces[8]).y), 10.16, 1e-4);
    EXPECT_EQ(count_lines(f, ScaleLineKind::fold), 3);
    EXPECT_TRUE(has_text(f, "guide wavelength 37.3 mm, probe 9.3 mm from the short, 7.2 mm long (trim)"));
}

TEST(RectangularFeedPage, CoverFlangeDrilledToTheStandard) {
    // --flange cover on WG16: the joining plate gives way to the UG-39/U
    // flange, 41.28 mm square, its window a x b and four holes of 4.29 mm
    // 30.98 mm apart across the broad side and 32.52 mm across the narrow.
    WorkshopSettings settings;
    settings.joint = FeedJoint::cover;
    const TemplateSet set = rectangular_templates(hundred_by_eighty(), settings);
    const std::vector<CutPiece>& p = set.feed.pieces;
    ASSERT_EQ(p.size(), 13u);  // strip, probe, 4 socket holes, back short, flange, window, 4 bolt holes
    EXPECT_NEAR(double(p[7].corners[2].x - p[7].corners[0].x), 41.28, 1e-9);
    EXPECT_NEAR(double(p[8].corners[2].x - p[8].corners[0].x), 22.86, 1e-4);
    auto centre = [](const CutPiece& c) {
        return ScalePoint{(c.corners[0].x + c.corners[1].x) / 2, (c.corners[0].y + c.corners[1].y) / 2};
    };
    EXPECT_NEAR(double(centre(p[11]).x - centre(p[9]).x), 30.98, 1e-9);
    EXPECT_NEAR(double(centre(p[11]).y - centre(p[9]).y), 32.52, 1e-9);
    EXPECT_NEAR(double(p[9].corners[0].x - p[9].corners[1].x), 4.29, 1e-9);
    bool said = false;
    for (const std::string& line : set.build_sheet) said = said || line.starts_with("JOINT  two UG-39/U cover flanges");
    EXPECT_TRUE(said);
}

TEST(ConicalTrueScale, AnnularSectorFromTheThroatToTheMouth) {
    // 10 GHz, 20 dB: D 132.0 mm, L 193.8 mm. The throat: d = c sqrt(x'11 x01)
    // / (pi f) = 299.792458 x 2.10417 / (pi x 10) = 20.080 mm; the sector
    // runs from L d / D = 29.48 mm to L, over 180 D / L = 122.6 degrees,
    // its arcs bulges of tan(122.6 / 4).
    HornDesign design = conical_horn(20);
    design.input = horn_input(10, 20);
    const Real D = 1000 * Real(design.aperture_diameter_m), L = 1000 * Real(design.cone_slant_length_m);
    const TemplateSet set = conical_templates(design, {});
    ASSERT_EQ(set.cutting.pieces.size(), 1u);
    const CutPiece& piece = set.cutting.pieces[0];
    ASSERT_EQ(piece.corners.size(), 4u);
    const Real angle_deg = 180 * D / L;
    EXPECT_NEAR(double(angle_deg), 122.6, 0.05);
    const Real bulge = std::tan(angle_deg / 4 * M_PIl / 180);
    const Real expected_bulges[4] = {bulge, 0, -bulge, 0};
    const Real inner = L * 20.0801L / D;
    const Real radii[4] = {L, L, inner, inner};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(double(piece.bulges[k]), double(expected_bulges[k]), 1e-12);
        EXPECT_NEAR(double(std::hypot(piece.corners[k].x, piece.corners[k].y)), double(radii[k]), 2e-3);
    }
    EXPECT_NEAR(double(inner), 29.48, 0.01);
    // The arcs traced for the page keep to the radii.
    for (const ScalePoint& p : piece_path(piece)) {
        const Real r = std::hypot(p.x, p.y);
        EXPECT_TRUE(std::fabs(r - L) < 2e-3L || std::fabs(r - inner) < 2e-3L || p.x != 0) << r;
    }
    // The throat guide: a strip of pi d = 63.08 mm rolled into the tube of
    // lambda_g (3/4) + 10 mm, lambda_g = 29.979 / sqrt(1 - (8.750 / 10)^2) =
    // 61.92 mm: 56.44 mm; the probe's hole lambda_g / 4 = 15.48 mm from
    // the short, half way round; the back short a disc of d, the joining
    // plate a ring from d to d + 20 mm; the socket's pad a 12.7 mm square
    // with the probe's hole and four tapping holes on an 8.64 mm square.
    ASSERT_TRUE(set.has_feed);
    const std::vector<CutPiece>& tube = set.feed.pieces;
    ASSERT_EQ(tube.size(), 11u);
    EXPECT_NEAR(double(tube[0].corners[2].x), 56.44, 0.01);
    EXPECT_NEAR(double(tube[0].corners[2].y), M_PI * 20.0801, 1e-3);
    EXPECT_NEAR(double((tube[1].corners[0].x + tube[1].corners[1].x) / 2), 15.48, 0.01);
    EXPECT_NEAR(double(tube[1].corners[0].y), M_PI * 20.0801 / 2, 1e-3);
    const Real diameters[5] = {0, 4.1L, 20.0801L, 40.0801L, 20.0801L};
    for (int k = 1; k < 5; ++k)
        EXPECT_NEAR(double(tube[k].corners[0].x - tube[k].corners[1].x), double(diameters[k]), 1e-3) << k;
    EXPECT_NEAR(double(tube[5].corners[1].x - tube[5].corners[0].x), 12.7, 1e-9);
    EXPECT_NEAR(double(tube[6].corners[0].x - tube[6].corners[1].x), 4.1, 1e-9);
    const ScalePoint pad_centre{(tube[6].corners[0].x + tube[6].corners[1].x) / 2, tube[6].corners[0].y};
    for (int k = 7; k < 11; ++k) {
        const Real x = (tube[k].corners[0].x + tube[k].corners[1].x) / 2 - pad_centre.x;
        EXPECT_NEAR(double(std::fabs(x)), 4.32, 1e-9) << k;
        EXPECT_NEAR(double(std::fabs(tube[k].corners[0].y - pad_centre.y)), 4.32, 1e-9) << k;
    }
}

TEST(TrueScaleLayout, NoCuttingLineThroughAText) {
    // A label printed over a cutting line would be cut in two: no edge of a
    // piece enters the box of any text, on the pages of a large and a small
    // horn of each kind.
    HornDesign cone = conical_horn(20);
    cone.input = horn_input(10, 20);
    HornDesign small = pyramidal_horn(8.3f, 6.1f, 4.78f, 2.39f, 9.1f, 9.3f);  // about a 47 GHz horn
    const TemplateSet sets[] = {rectangular_templates(hundred_by_eighty(), {}), rectangular_templates(small, {}),
                                conical_templates(cone, {})};
    for (const TemplateSet& set : sets) {
        for (const TrueScaleDrawing* d : {&set.cutting, &set.feed}) {
            for (const ScaleText& t : d->texts) {
                if (t.text.empty()) continue;
                const FlatBox box = text_box_on_page(*d, t);
                for (const ScaleLine& line : d->lines) {
                    if (line.kind != ScaleLineKind::outline) continue;
                    const ScalePoint from = page_point(*d, line.from), to = page_point(*d, line.to);
                    EXPECT_FALSE(segment_enters_box({from.x, from.y}, {to.x, to.y}, box)) << t.text;
                }
            }
        }
    }
}

// Each corner's label names its own corner unambiguously: placed nearer
// its corner than any other (with 2 mm to spare), or, on a small template
// where that cannot be, the corner named "P4" on the outline and its
// coordinates listed in the top band.
TEST(TrueScaleLayout, EachCornersLabelIsNearItsOwnCornerOrListed) {
    HornDesign small = pyramidal_horn(28.9f, 21.3f, 22.86f, 10.16f, 16.8f, 16.2f);  // a 9 dB dish feed on WG16
    for (const HornDesign& design : {hundred_by_eighty(), small}) {
        const TrueScaleDrawing& d = rectangular_templates(design, {}).cutting;
        int tags = 0;
        for (const ScaleText& t : d.texts) {
            if (t.text.size() < 2 || t.text[0] != 'P' || !std::isdigit(static_cast<unsigned char>(t.text[1])) ||
                t.text.find("   ") != std::string::npos)  // the top band's listing
                continue;
            const int corner = t.text[1] - '0';
            if (t.text.size() == 2) {
                ++tags;
                bool listed = false;
                for (const ScaleText& u : d.texts) listed = listed || u.text.find(t.text + " (") != std::string::npos;
                EXPECT_TRUE(listed) << t.text;
                continue;
            }
            const FlatBox box = text_box_on_page(d, t);
            auto reach = [&](ScalePoint p) {
                const ScalePoint q = page_point(d, p);
                return std::hypot(std::max(0.0L, std::max(box.x_min_mm - q.x, q.x - box.x_max_mm)),
                                  std::max(0.0L, std::max(box.y_min_mm - q.y, q.y - box.y_max_mm)));
            };
            for (int j = 0; j < 6; ++j) {
                if (j == corner) continue;
                EXPECT_GE(reach(d.corners[j]) + 2, reach(d.corners[corner])) << t.text << " nearer P" << j;
            }
        }
        if (&design == &small) {
            EXPECT_GT(tags, 0);
        }
    }
}

TEST(TrueScaleLayout, EndsPromptlyWhateverTheSize) {
    // An H-plane sectoral horn of 41 dB at 10 GHz is 210 km long. Every
    // layout takes moments, whatever the size, undefined sizes included,
    // and holds only finite lines and texts.
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float length_mm, mouth_mm;  // slant lengths and broad mouth; the cone's radius
    } cases[] = {
        {"1 km", 1e6f, 17327.7f},
        {"210 km", 2.10606e8f, 137638.7f},
        {"1e30 m", 1e33f, 1e31f},
        {"infinite", inf, inf},
        {"undefined", nan, nan},
    };
    using Clock = std::chrono::steady_clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HornDesign horn = rectangular_horn(c.mouth_mm, 10.16f, 22.86f, 10.16f, c.length_mm, c.length_mm);
        horn.input = horn_input(10, 20);
        HornDesign cone = horn;
        cone.aperture_diameter_m = store(Real(c.mouth_mm) / 1000);
        cone.cone_slant_length_m = store(Real(c.length_mm) / 1000);
        const Clock::time_point start = Clock::now();
        const TemplateSet rectangular = rectangular_templates(horn, {});
        const TemplateSet conical = conical_templates(cone, {});
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 2.0);
        for (const TrueScaleDrawing* d : {&rectangular.cutting, &rectangular.feed, &conical.cutting}) {
            EXPECT_TRUE(std::isfinite(d->page_width_mm) && std::isfinite(d->page_height_mm));
            for (const ScaleLine& line : d->lines)
                EXPECT_TRUE(std::isfinite(line.from.x + line.from.y + line.to.x + line.to.y));
            for (const ScaleText& t : d->texts) EXPECT_TRUE(std::isfinite(t.at.x + t.at.y)) << t.text;
        }
        if (std::isfinite(c.length_mm)) {
            EXPECT_GE(std::max(rectangular.cutting.page_width_mm, rectangular.cutting.page_height_mm), c.length_mm);
        }
    }
}

}  // namespace

// The band's top picks the probe's socket: SMA to 18 GHz, the 2.92 mm to
// 40 GHz (its 2.92 mm bore drawn as the probe's hole), and above that no
// probe: the strip, the joining plate and its window alone, no back short.
// The cover flange's screws say where their nuts go.
TEST(RectangularFeedPage, TheBandPicksTheSocket) {
    const struct {
        Real low_ghz, high_ghz;
        std::size_t pieces;
        Real hole_mm;
        const char* said;
    } cases[] = {
        {0, 0, 9, 4.1L, "  Connector              SMA flange socket, rated to 18 GHz, its pin 1.27 mm across,"},
        {9, 12, 9, 4.1L, "  Band                   9.000 to 12.000 GHz; the probe's length and place are the rule's,"},
        {20, 30, 9, 2.92L, "  Connector              2.92 mm (K) flange socket, rated to 40 GHz, its pin 1.27 mm across,"},
        {50, 60, 3, 0, "FEED  WG16 (22.9 x 10.2 mm), TE10, from a waveguide flange  (template page 2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        WorkshopSettings settings;
        settings.band_low_ghz = c.low_ghz;
        settings.band_high_ghz = c.high_ghz;
        const TemplateSet set = rectangular_templates(hundred_by_eighty(), settings);
        EXPECT_EQ(set.feed.pieces.size(), c.pieces);
        if (c.hole_mm > 0) {
            EXPECT_NEAR(double(set.feed.pieces[1].corners[0].x - set.feed.pieces[1].corners[1].x), double(c.hole_mm), 1e-9);
        }
        EXPECT_NE(std::find(set.build_sheet.begin(), set.build_sheet.end(), c.said), set.build_sheet.end());
    }
    // A probe matched on full-wave runs: the build sheet gives its pin to
    // cut, the short's distance and the return loss; the hole moves with it.
    WorkshopSettings matched;
    matched.matched_probe = MatchedProbe{6.1L, 11.2L, 17.5L, 23.0L, 10};
    const TemplateSet m = rectangular_templates(hundred_by_eighty(), matched);
    for (const char* said : {"  Probe from back short  11.2 mm (matched over the band), mid broad wall",
                             "  Probe length           6.1 mm from the inside wall (matched: cut it to this)",
                             "                         return loss 17.5 dB or better over the band, 23.0 dB at 10 GHz"})
        EXPECT_NE(std::find(m.build_sheet.begin(), m.build_sheet.end(), said), m.build_sheet.end()) << said;
    EXPECT_NEAR(double((m.feed.pieces[1].corners[0].x + m.feed.pieces[1].corners[1].x) / 2), 11.2, 1e-9);
    WorkshopSettings cover;
    cover.joint = FeedJoint::cover;
    cover.sheet_thickness_mm = 1;
    const TemplateSet set = rectangular_templates(hundred_by_eighty(), cover);
    EXPECT_NE(std::find_if(set.build_sheet.begin(), set.build_sheet.end(),
                           [](const std::string& line) {
                               return line.starts_with("  Screws                 4 x #8-32 with hex nuts: the nuts on the section's side");
                           }),
              set.build_sheet.end());
}
