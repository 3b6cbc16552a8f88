/*
 * Places labels greedily in one pass: place_labels asks Placement::find for each label in turn,
 * find proposes centres, at turns a centre into a box with its leader, and free tests that against
 * what is already on the page. The shared state is placed_boxes and lines, which only grow as
 * labels are settled, so an earlier label does not shift for a later one.
 */
#include "workshop/label_placement.h"

#include <cmath>

namespace {

bool inside_box(FlatPoint p, FlatBox b) {
    return p.x_mm > b.x_min_mm && p.x_mm < b.x_max_mm && p.y_mm > b.y_min_mm && p.y_mm < b.y_max_mm;
}

struct Placement {
    const std::vector<LabelRequest>& labels;
    const LabelPage& page;
    std::vector<PageLine> lines;        // the page's and the placed labels' leaders
    std::vector<FlatBox> placed_boxes;  // of the labels placed so far

    // Builds a candidate without testing it; fits stays false until place_labels sets it. The
    // exact comparison for moved works because the preferred centre is passed in unchanged.
    PlacedLabel at(std::size_t label, FlatPoint centre) const {
        const LabelRequest& r = labels[label];
        PlacedLabel p;
        p.centre = centre;
        p.box = box_around(centre, r.width_mm, r.height_mm);
        p.moved = centre.x_mm != r.preferred_centre.x_mm || centre.y_mm != r.preferred_centre.y_mm;
        const FlatPoint end = nearest_box_point(p.box, r.anchor);
        p.has_leader = p.moved && distance_mm(r.anchor, end) > page.leader_from_mm;
        p.leader = {r.anchor, end};
        return p;
    }

    bool free(std::size_t label, const PlacedLabel& p) const {
        // Only the new box is grown, so neighbours are kept one gap apart, not two.
        const FlatBox grown = grown_box(p.box, page.gap_mm);
        const long double c = page.edge_clearance_mm;
        // The negated form makes a NaN coordinate count as not free, since its comparisons are
        // false.
        if (!(grown.x_min_mm >= c && grown.y_min_mm >= c && grown.x_max_mm <= page.width_mm - c &&
              grown.y_max_mm <= page.height_mm - c))
            return false;
        for (const FlatBox& other : placed_boxes)
            if (boxes_overlap(grown, other)) return false;
        for (const PageLine& line : lines)
            if (line.owner != static_cast<int>(label) && segment_enters_box(line.from, line.to, grown))
                return false;
        // Anchors of labels still to be placed count too; one exactly on the grown border does not
        // block.
        for (std::size_t k = 0; k < labels.size(); ++k)
            if (k != label && inside_box(labels[k].anchor, grown)) return false;
        if (p.has_leader)
            for (const FlatBox& other : placed_boxes)
                if (segment_enters_box(p.leader.from, p.leader.to, grown_box(other, page.gap_mm))) return false;
        return true;
    }

    // The first free place in the order of the header, or none.
    bool find(std::size_t label, PlacedLabel& found) const {
        const LabelRequest& r = labels[label];
        auto try_at = [&](FlatPoint centre) {
            const PlacedLabel p = at(label, centre);
            if (!free(label, p)) return false;
            found = p;
            return true;
        };
        // The defaults give 40 / 0.5 = 80 steps. A zero step makes the quotient infinite or NaN;
        // then, as with a negative or huge count, only the preferred place is tried, which keeps
        // the loops bounded.
        const long double steps = std::floor(page.reach_mm / page.step_mm);
        if (!(steps >= 0 && steps < 1e6L)) return try_at(r.preferred_centre);

        // 1. and 2. The preferred place, then along the leader.
        if (try_at(r.preferred_centre)) return true;
        const FlatPoint along = unit_vector(r.preferred_centre - r.anchor);
        const long double to_anchor = distance_mm(r.anchor, r.preferred_centre);
        if (along.x_mm != 0 || along.y_mm != 0) {
            for (long double k = 1; k <= steps; ++k) {
                const long double s = k * page.step_mm;
                if (try_at(r.preferred_centre + s * along)) return true;
                // With the anchor 3 mm away and steps of 0.5, inward tries end at k = 6, centred
                // on the anchor, while outward tries go on.
                if (s <= to_anchor && try_at(r.preferred_centre - s * along)) return true;
            }
        }

        // 3. The free sides of the anchor, nearest first.
        const long double hw = r.width_mm / 2 + page.gap_mm, hh = r.height_mm / 2 + page.gap_mm;
        const FlatPoint sides[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
        for (long double k = 0; k <= steps; ++k) {
            for (const FlatPoint& side : sides) {
                // For a 10 by 2 label and a gap of 0.4 the offsets are 5.4 and 1.4, so at k = 0
                // the grown box just touches the anchor.
                const FlatPoint beside{side.x_mm * hw, side.y_mm * hh};
                if (try_at(r.anchor + beside + (k * page.step_mm) * unit_vector(side))) return true;
            }
        }
        return false;
    }
};

}  // namespace

FlatBox box_around(FlatPoint centre, long double width_mm, long double height_mm) {
    return {centre.x_mm - width_mm / 2, centre.y_mm - height_mm / 2, centre.x_mm + width_mm / 2,
            centre.y_mm + height_mm / 2};
}

std::vector<PlacedLabel> place_labels(const std::vector<LabelRequest>& labels,
                                      const std::vector<PageLine>& lines, const LabelPage& page) {
    Placement placement{labels, page, lines, {}};
    std::vector<PlacedLabel> result;
    for (std::size_t label = 0; label < labels.size(); ++label) {
        PlacedLabel p;
        if (placement.find(label, p)) {
            p.fits = true;
        } else {
            // Nothing was free, so fits stays false, but the box is still recorded below and later
            // labels must avoid it.
            p = placement.at(label, labels[label].preferred_centre);
        }
        placement.placed_boxes.push_back(p.box);
        if (p.has_leader)
            placement.lines.push_back({p.leader.from, p.leader.to, static_cast<int>(label)});
        result.push_back(p);
    }
    return result;
}
