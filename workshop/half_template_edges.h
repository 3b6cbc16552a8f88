#pragma once
// What becomes of each edge of the half template: cut free, folded, or
// joined to the other half. The corners are those of the half-cutting
// template, P0 to P5:
//
//          P4 ______ P5        broad face  P0 P1 P2 P3 (mouth edge P0 P1,
//            /      /                      waveguide edge P3 P2)
//           /      /           narrow face P1 P4 P5 P2 (mouth edge P1 P4,
//       P1 /......./ P2                    waveguide edge P2 P5)
//          |      |
//          |      | P3         the dotted P1 P2 is folded; P0 P3 of one
//       P0 |_____/             half is joined to P4 P5 of the other.
//
// The horn is made of two equal halves, each cut from this template. Each
// half is folded along P1 P2 (by the bend angle of fold_angles.h); then
// the broad face's free side P0 P3 of each half meets the narrow face's free
// side P4 P5 of the other half, mouth corner on mouth corner (P0 on P4) and
// waveguide corner on waveguide corner (P3 on P5). Those two joins are
// corners of the horn too, with the same angle as the fold. The tab, when
// there is one, is on P0 P3: so both halves stay alike, each with one tabbed
// and one plain joining edge.

#include <array>
#include <string>

enum class EdgeRole {
    cut,   // a free edge: the mouth or the waveguide end
    fold,  // bent, not cut
    join,  // cut, then joined to an edge of the other half
};

struct HalfTemplateEdge {
    int from = 0, to = 0;      // corners P<from> and P<to>
    EdgeRole role = EdgeRole::cut;
    // A joined edge's partner on the other half, from meeting from.
    int partner_from = -1, partner_to = -1;
    bool carries_tab = false;  // the tab of the join, when tabs are made
    const char* text = "";     // what the edge is, for the builder (ASCII)
};

// The seven edges in the order of the piece's outline P0 P1 P4 P5 P2 P3,
// then the fold P1 P2 inside it.
std::array<HalfTemplateEdge, 7> half_template_edges();

// The builder's instructions for the fold and the two joins, one line each,
// the bend angle to one decimal (Windows-1252, the degree sign 0xB0):
//   "fold P1-P2 of each half by 84.5° (faces 95.5° apart)"
//   "join P0-P3 of each half to P4-P5 of the other (P0 on P4, P3 on P5)"
std::array<std::string, 2> half_template_instructions(long double bend_deg);
