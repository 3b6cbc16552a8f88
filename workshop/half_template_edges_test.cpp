#include "workshop/half_template_edges.h"

#include <cmath>

#include <gtest/gtest.h>

#include "workshop/fold_angles.h"

// The outline runs P0 P1 P4 P5 P2 P3 and closes; P1 P2 is the only fold;
// the two joins name each other, mouth corner to mouth corner; one of them
// carries the tab.
TEST(HalfTemplateEdges, OutlineFoldAndJoins) {
    const auto edges = half_template_edges();
    const int outline[] = {0, 1, 4, 5, 2, 3};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(edges[k].from, outline[k]);
        EXPECT_EQ(edges[k].to, outline[(k + 1) % 6]);
        EXPECT_NE(edges[k].role, EdgeRole::fold);
    }
    EXPECT_EQ(edges[6].role, EdgeRole::fold);
    EXPECT_EQ(edges[6].from, 1);
    EXPECT_EQ(edges[6].to, 2);

    int joins = 0, tabs = 0;
    for (const HalfTemplateEdge& e : edges) {
        if (e.carries_tab) ++tabs;
        if (e.role != EdgeRole::join) continue;
        ++joins;
        // The partner, whichever way it is stored, names the same corners
        // meeting: e.from on e.partner_from, e.to on e.partner_to.
        bool partner_found = false;
        for (const HalfTemplateEdge& p : edges) {
            if (p.role != EdgeRole::join) continue;
            if (p.from == e.partner_from && p.to == e.partner_to)
                partner_found = p.partner_from == e.from && p.partner_to == e.to;
            if (p.from == e.partner_to && p.to == e.partner_from)
                partner_found = p.partner_from == e.to && p.partner_to == e.from;
        }
        EXPECT_TRUE(partner_found) << e.from << "-" << e.to;
    }
    EXPECT_EQ(joins, 2);
    EXPECT_EQ(tabs, 1);
    // P0 and P4 are the mouth corners: they meet.
    EXPECT_EQ(edges[2].from, 4);
    EXPECT_EQ(edges[2].partner_from, 0);
}

// The joined edges are corners of the horn: on the 10 GHz, 20 dB pyramidal
// template (corners as the half template lays them out, mm) P0 P3, P4 P5 and
// the fold P1 P2 are all as long as the horn's corner edge in 3-D.
TEST(HalfTemplateEdges, JoinedEdgesHaveTheCornersLength) {
    const long double p[6][2] = {{0, 0},          {0, 134.2L},     {163.4L, 78.53L},
                                 {163.4L, 55.67L}, {59.20L, 219.95L}, {169.17L, 86.89L}};
    const long double corner =
        horn_corner_angles({22.86L, 10.16L, 134.2L, 104.2L, 156.5L}).corner_edge_mm;
    for (const HalfTemplateEdge& e : half_template_edges()) {
        if (e.role == EdgeRole::cut) continue;
        SCOPED_TRACE(e.text);
        EXPECT_NEAR(std::hypot(p[e.to][0] - p[e.from][0], p[e.to][1] - p[e.from][1]), corner, 0.05L);
    }
}

TEST(HalfTemplateEdges, Instructions) {
    const auto lines = half_template_instructions(84.4661L);
    EXPECT_EQ(lines[0], "fold P1-P2 of each half by 84.5\xB0 (faces 95.5\xB0 apart)");
    EXPECT_EQ(lines[1], "join P0-P3 of each half to P4-P5 of the other (P0 on P4, P3 on P5)");
    EXPECT_EQ(half_template_instructions(90)[0], "fold P1-P2 of each half by 90.0\xB0 (faces 90.0\xB0 apart)");
}
