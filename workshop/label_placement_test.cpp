#include "workshop/label_placement.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// A text as the true-scale page sets it: 2.5 mm em, the box from the cap
// height (0.75 em) above the baseline to the descenders (0.2 em) below,
// placed by its anchor (start, middle or end of the baseline); widths as
// the page font measures them.
enum class Align { start, middle, end };
constexpr long double em_mm = 2.5L;

struct PageText {
    std::string text;
    int anchor;  // index into the points below
    Align align;
    long double x_mm, baseline_mm, width_mm;
};

LabelRequest request(const PageText& t, FlatPoint anchor) {
    const long double left = t.align == Align::start  ? t.x_mm
                           : t.align == Align::middle ? t.x_mm - t.width_mm / 2
                                                      : t.x_mm - t.width_mm;
    const long double top = t.baseline_mm - 0.75L * em_mm, bottom = t.baseline_mm + 0.2L * em_mm;
    return {anchor, {left + t.width_mm / 2, (top + bottom) / 2}, t.width_mm, bottom - top};
}

// The H-plane sectoral horn for 47 GHz, 11.986 dB, on WG24: its true-scale
// page (122.05 x 130 mm, y down), the half template's corners P0 to P5 and
// the middles of P0 P3, P0 P1 and P1 P4 where the edge lengths sit, and the
// texts where the page puts them today. "(47.5, 19)" and "(47.5, 14.2)"
// lie 0.5 mm apart; "2.4" lies over "(.7, 35.6)" and across P1 P2.
struct HPlane47GHz : testing::Test {
    const std::vector<FlatPoint> points{
        {15, 50.5586L},      {15, 17.2852L},       {62.4570L, 31.5352L}, {62.4570L, 36.3086L},
        {15.6875L, 15},      {63.1406L, 29.25L},   {38.7285L, 43.4336L}, {15, 33.9219L},
        {15.3438L, 16.1426L}};
    const std::vector<PageText> texts{
        {"(0, 0)",       0, Align::middle, 19.1779L, 45.6296L, 5.8350L},
        {"(0, 33.3)",    1, Align::middle, 20.9684L, 25.9979L, 9.3103L},
        {"(47.5, 19)",   2, Align::end,    61.2556L, 34.6101L, 10.7007L},
        {"(47.5, 14.2)", 3, Align::end,    61.2556L, 35.1103L, 12.7856L},
        {"(.7, 35.6)",   4, Align::start,  16.8866L, 18.0750L, 10.0049L},
        {"(48.1, 21.3)", 5, Align::end,    61.9422L, 28.0483L, 12.7856L},
        {"49.5",         6, Align::start,  39.3278L, 45.9094L, 4.8657L},
        {"33.3",         7, Align::start,  15.6000L, 36.3977L, 4.8657L},
        {"2.4",          8, Align::start,  15.9433L, 18.6184L, 3.4753L}};
    const LabelPage page{122.0459L, 130};

    std::vector<LabelRequest> labels() const {
        std::vector<LabelRequest> r;
        for (const PageText& t : texts) r.push_back(request(t, points[t.anchor]));
        return r;
    }
    // The outline: the broad face and the narrow face, no label's own.
    std::vector<PageLine> outline() const {
        const auto& p = points;
        return {{p[0], p[1]}, {p[1], p[2]}, {p[2], p[3]}, {p[3], p[0]},
                {p[1], p[4]}, {p[4], p[5]}, {p[5], p[2]}};
    }
    int index(const std::string& text) const {
        for (std::size_t k = 0; k < texts.size(); ++k)
            if (texts[k].text == text) return static_cast<int>(k);
        return -1;
    }
};

bool overlap(const LabelRequest& a, const LabelRequest& b) {
    return boxes_overlap(box_around(a.preferred_centre, a.width_mm, a.height_mm),
                         box_around(b.preferred_centre, b.width_mm, b.height_mm));
}

}  // namespace

// The page as it is drawn today has the collisions.
TEST_F(HPlane47GHz, FixtureCollides) {
    const auto r = labels();
    EXPECT_TRUE(overlap(r[index("(47.5, 19)")], r[index("(47.5, 14.2)")]));
    EXPECT_TRUE(overlap(r[index("2.4")], r[index("(.7, 35.6)")]));
    const LabelRequest& small = r[index("2.4")];
    const auto& p = points;
    EXPECT_TRUE(segment_enters_box(p[1], p[2], box_around(small.preferred_centre, small.width_mm, small.height_mm)));
}

// After placement: every label has a free place; no two boxes overlap; no
// box meets a line that is not its own (the outline and the other labels'
// leaders), each kept the gap away; every box at least 10 mm from the edges;
// the labels that were free stay where they were.
TEST_F(HPlane47GHz, PlacedLabelsAreClear) {
    const auto r = labels();
    const auto lines = outline();
    const std::vector<PlacedLabel> placed = place_labels(r, lines, page);
    ASSERT_EQ(placed.size(), r.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(texts[i].text);
        const PlacedLabel& l = placed[i];
        EXPECT_TRUE(l.fits);
        const FlatBox grown = grown_box(l.box, page.gap_mm);
        EXPECT_GE(l.box.x_min_mm, 10);
        EXPECT_GE(l.box.y_min_mm, 10);
        EXPECT_LE(l.box.x_max_mm, page.width_mm - 10);
        EXPECT_LE(l.box.y_max_mm, page.height_mm - 10);
        for (std::size_t j = 0; j < placed.size(); ++j) {
            if (j == i) continue;
            EXPECT_FALSE(boxes_overlap(grown, placed[j].box)) << texts[j].text;
            if (placed[j].has_leader) {
                EXPECT_FALSE(segment_enters_box(placed[j].leader.from, placed[j].leader.to, grown))
                    << texts[j].text;
            }
        }
        for (const PageLine& line : lines) EXPECT_FALSE(segment_enters_box(line.from, line.to, grown));
    }
    // "(0, 0)" sits 5 mm in from its corner, as the layout put it: no leader.
    EXPECT_FALSE(placed[index("(0, 0)")].moved);
    EXPECT_FALSE(placed[index("(0, 0)")].has_leader);
    EXPECT_FALSE(placed[index("(0, 33.3)")].moved);
    EXPECT_TRUE(placed[index("(47.5, 14.2)")].moved);
    EXPECT_TRUE(placed[index("2.4")].moved);
}

// The first of two labels keeps its place; the second, whose box would
// cover the first's end, slides out along its leader (the line from its
// point (100, 100) up through its preferred place (100, 103)) until its box
// clears the first's by the gap: its lower edge at 104 + 0.4 or more,
// reached in steps of 0.5 at the centre 105.5. Sliding in would need as
// long a step, and outward is tried first. At 4.5 mm from its point it
// needs a leader, which passes the first box.
TEST(LabelPlacement, OrderAndLeader) {
    const LabelPage page{200, 200};
    const std::vector<LabelRequest> labels{{{91, 106}, {91, 103}, 10, 2},
                                           {{100, 100}, {100, 103}, 10, 2}};
    const auto placed = place_labels(labels, {}, page);
    EXPECT_FALSE(placed[0].moved);
    EXPECT_FALSE(placed[0].has_leader);
    ASSERT_TRUE(placed[1].fits);
    EXPECT_TRUE(placed[1].moved);
    EXPECT_NEAR(placed[1].centre.x_mm, 100, 1e-12L);
    EXPECT_NEAR(placed[1].centre.y_mm, 105.5L, 1e-12L);
    EXPECT_TRUE(placed[1].has_leader);
    EXPECT_NEAR(placed[1].leader.to.y_mm, 104.5L, 1e-12L);
}

// When the box in the way (y 100 to 106) covers the leader from just above
// the point (100, 99) to past the preferred place, sliding out would carry
// the leader through it and sliding in cannot clear it; the label takes a
// free side of its point: right, left and above still touch the box in the
// way, below is free, the box clear of the point by the gap: centre
// 99 - 1 - 0.4.
TEST(LabelPlacement, FreeSide) {
    const LabelPage page{200, 200};
    const std::vector<LabelRequest> labels{{{80, 103}, {100, 103}, 10, 6},
                                           {{100, 99}, {100, 103}, 10, 2}};
    const auto placed = place_labels(labels, {}, page);
    EXPECT_FALSE(placed[0].moved);
    ASSERT_TRUE(placed[1].fits);
    EXPECT_NEAR(placed[1].centre.x_mm, 100, 1e-12L);
    EXPECT_NEAR(placed[1].centre.y_mm, 97.6L, 1e-12L);
    EXPECT_FALSE(placed[1].has_leader);
}

// A line through the preferred place pushes the label off it; its own line
// does not.
TEST(LabelPlacement, ForeignAndOwnLines) {
    const LabelPage page{200, 200};
    const std::vector<LabelRequest> labels{{{100, 100}, {120, 100}, 10, 2}};
    const std::vector<PageLine> foreign{{{120, 50}, {120, 150}, -1}};
    const std::vector<PageLine> own{{{120, 50}, {120, 150}, 0}};
    const auto moved = place_labels(labels, foreign, page);
    ASSERT_TRUE(moved[0].fits);
    EXPECT_TRUE(moved[0].moved);
    EXPECT_FALSE(segment_enters_box({120, 50}, {120, 150}, grown_box(moved[0].box, page.gap_mm)));
    EXPECT_FALSE(place_labels(labels, own, page)[0].moved);
}

// The edge clearance: a label pushed towards the edge comes back inside;
// one that cannot fit the page at all says so and keeps its place.
TEST(LabelPlacement, PageEdges) {
    const LabelPage page{100, 100};
    const auto inside = place_labels({{{95, 50}, {97, 50}, 12, 3}}, {}, page);
    ASSERT_TRUE(inside[0].fits);
    EXPECT_LE(inside[0].box.x_max_mm, 90);
    const LabelPage tiny{25, 25};
    const auto none = place_labels({{{12, 12}, {12, 12}, 12, 3}}, {}, tiny);
    EXPECT_FALSE(none[0].fits);
    EXPECT_FALSE(none[0].moved);
}
