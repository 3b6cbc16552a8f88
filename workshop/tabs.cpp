#include "workshop/tabs.h"

#include <algorithm>

EdgeSide side_away_from(FlatPoint p, FlatPoint q, FlatPoint inside) {
    return cross(q - p, inside - p) > 0 ? EdgeSide::right : EdgeSide::left;
}

FlatPolygon tab_outline(FlatPoint p, FlatPoint q, long double width_mm, EdgeSide side) {
    const long double length = distance_mm(p, q);
    if (!(width_mm > 0) || !(length > 0)) return {p, q};
    const FlatPoint t = unit_vector(q - p);
    const FlatPoint n = side == EdgeSide::left ? left_normal(t) : -1 * left_normal(t);
    // A 45-degree end runs as far along the edge as it runs out from it.
    const long double depth = std::min(width_mm, length / 2);
    if (depth < width_mm || length == 2 * width_mm)
        return {p, q, (1 / 2.0L) * (p + q) + depth * n};
    return {p, q, q + width_mm * (n - t), p + width_mm * (t + n)};
}

FlatPolygon outline_with_tab(const FlatPolygon& outline, std::size_t edge, long double width_mm) {
    if (outline.size() < 3 || edge >= outline.size()) return outline;
    const FlatPoint p = outline[edge], q = outline[(edge + 1) % outline.size()];
    // Outside a counter-clockwise outline is right of each edge.
    const EdgeSide outside = signed_area_mm2(outline) > 0 ? EdgeSide::right : EdgeSide::left;
    const FlatPolygon tab = tab_outline(p, q, width_mm, outside);
    FlatPolygon result(outline.begin(), outline.begin() + edge + 1);
    // The tab's outer corners from p's end to q's end.
    for (std::size_t k = tab.size(); k-- > 2;) result.push_back(tab[k]);
    result.insert(result.end(), outline.begin() + edge + 1, outline.end());
    return result;
}
