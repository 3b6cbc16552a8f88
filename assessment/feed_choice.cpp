#include "assessment/feed_choice.h"

#include <cmath>

#include "analysis/physical_constants.h"
#include "dishfeed/dish_budget.h"
#include "dishfeed/revolved_feed.h"

double analysed_feed_uncertainty_db(const FeedRequest& request, const DesignedFeed& feed) {
    const FeedEvaluation& best = feed.result.best;
    if (!std::isfinite(feed.analysis.directivity_uncertainty_db)) return 0;
    DishBudgetInput in;
    in.dish = request.dish;
    in.wavelength_m = wavelength_m(feed.dimensions);
    in.pattern = shifted(best.pattern, -best.focus_behind_mouth_m, in.wavelength_m);
    in.efficiency = best.efficiency;
    in.blocked_half_angle_rad = best.blocked_half_angle_rad;
    in.directivity_uncertainty_db = feed.analysis.directivity_uncertainty_db;
    return dish_budget(in).gain_uncertainty_db.value_or(0);
}

const char* feed_kind_name(FeedKind kind) {
    switch (kind) {
    case FeedKind::conical: return "conical";
    case FeedKind::dual_mode: return "dual-mode";
    case FeedKind::choke: return "choke";
    default: return "pyramidal";
    }
}

const KindFigure& kind_figure(const AutoFeedChoice& choice, FeedKind kind) {
    for (const KindFigure& k : choice.kinds)
        if (k.kind == kind) return k;
    return choice.kinds.front();
}

AutoFeedChoice choose_auto_feed(const FeedRequest& request, bool with_revolved) {
    AutoFeedChoice out;
    const bool has_guide = request.guide.wg_a_m > 0;
    // The plain kinds as design_feed tries them: the cone first, the pyramid
    // kept only where it is better.
    std::optional<DesignedFeed> cone, pyramid;
    {
        FeedRequest r = request;
        r.kind = FeedKind::conical;
        cone = design_feed(r);
    }
    if (has_guide) {
        FeedRequest r = request;
        r.kind = FeedKind::pyramidal;
        pyramid = design_feed(r);
    }
    out.plain = pyramid && pyramid->result.best.efficiency.aperture > cone->result.best.efficiency.aperture ? *pyramid : *cone;
    out.plain.result.evaluated = cone->result.evaluated + (pyramid ? pyramid->result.evaluated : 0);
    auto plain_figure = [&](FeedKind kind, const std::optional<DesignedFeed>& feed) {
        KindFigure k;
        k.kind = kind;
        if (feed) {
            k.offered = true;
            k.efficiency = feed->result.best.efficiency.aperture;
            k.uncertainty_db = analysed_feed_uncertainty_db(request, *feed);
        }
        return k;
    };
    out.kinds.push_back(plain_figure(FeedKind::pyramidal, pyramid));
    out.kinds.push_back(plain_figure(FeedKind::conical, cone));
    const double f = static_cast<double>(request.frequency_ghz) * 1e9;
    for (FeedKind kind : {FeedKind::dual_mode, FeedKind::choke}) {
        KindFigure k;
        k.kind = kind;
        if (with_revolved) {
            const RevolvedFeed revolved = kind == FeedKind::dual_mode ? RevolvedFeed::dual_mode : RevolvedFeed::choke;
            k.reference = revolved_reference_feed(revolved, f, request.dish);
            if (k.reference && k.reference->efficiency.aperture > 0 && std::isfinite(k.reference->uncertainty_db)) {
                k.offered = true;
                k.efficiency = k.reference->efficiency.aperture;
                k.uncertainty_db = k.reference->uncertainty_db;
            }
        }
        out.kinds.push_back(k);
    }
    // The highest wins (the plain kinds first, so that a tie keeps the
    // horn the program draws); those within the combined uncertainty of it
    // are close to it.
    const KindFigure* best = nullptr;
    for (const KindFigure& k : out.kinds)
        if (k.offered && (!best || k.efficiency > best->efficiency)) best = &k;
    out.best = best->kind;
    out.close.push_back(best->kind);
    for (const KindFigure& k : out.kinds) {
        if (!k.offered || k.kind == best->kind) continue;
        const double apart = 10 * std::log10(best->efficiency / k.efficiency);
        if (apart < std::hypot(best->uncertainty_db, k.uncertainty_db)) out.close.push_back(k.kind);
    }
    return out;
}
