/*
 * Fixed data and text for folding and joining the template: one function returns a constant edge
 * table, the other formats the caller's bend angle into the fold line.
 */
#include "workshop/half_template_edges.h"

#include <cstdio>

std::array<HalfTemplateEdge, 7> half_template_edges() {
    // The outline walk reaches the second join as P3 to P0, so its partner is stored as 5, 4,
    // keeping P3 on P5.
    return {{
        {0, 1, EdgeRole::cut, -1, -1, false, "mouth edge of the broad face"},
        {1, 4, EdgeRole::cut, -1, -1, false, "mouth edge of the narrow face"},
        {4, 5, EdgeRole::join, 0, 3, false, "joins P0-P3 of the other half"},
        {5, 2, EdgeRole::cut, -1, -1, false, "waveguide edge of the narrow face"},
        {2, 3, EdgeRole::cut, -1, -1, false, "waveguide edge of the broad face"},
        {3, 0, EdgeRole::join, 5, 4, true, "joins P5-P4 of the other half"},
        {1, 2, EdgeRole::fold, -1, -1, false, "fold between the broad and the narrow face"},
    }};
}

std::array<std::string, 2> half_template_instructions(long double bend_deg) {
    char fold[96];
    std::snprintf(fold, sizeof fold, "fold P1-P2 of each half by %.1Lf\xB0 (faces %.1Lf\xB0 apart)",
                  bend_deg, 180 - bend_deg);
    return {fold, "join P0-P3 of each half to P4-P5 of the other (P0 on P4, P3 on P5)"};
}
