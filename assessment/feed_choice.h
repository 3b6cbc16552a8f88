#pragma once
// `feed --kind auto` over the four kinds: the pyramidal and conical horns by
// their analysed (calibrated) figures for the dish, the dual-mode and choke
// feeds by the stored reference of their full-wave optima
// (dishfeed/revolved_reference.h), each with its uncertainty; the highest
// efficiency wins, and the kinds that lie within the combined uncertainty
// of the winner are named (a full-wave refinement runs them all).

#include <optional>
#include <string>
#include <vector>

#include "assessment/designed_feed.h"
#include "dishfeed/revolved_reference.h"

struct KindFigure {
    FeedKind kind = FeedKind::pyramidal;
    bool offered = false;     // a figure is known for the dish
    double efficiency = 0;    // the dish's aperture efficiency
    double uncertainty_db = 0;
    std::optional<ReferenceFeed> reference;  // the revolved kinds'
};

struct AutoFeedChoice {
    std::vector<KindFigure> kinds;  // pyramidal, conical, dual-mode, choke
    FeedKind best = FeedKind::pyramidal;
    std::vector<FeedKind> close;    // within the uncertainty of the best, the best first
    DesignedFeed plain;             // the better of the pyramid and the cone, as design_feed gives it
};

// The dish's gain uncertainty of a horn designed by the analysis (the
// budget's: its directivity's held-out uncertainty carried through its
// beam's widths), dB.
double analysed_feed_uncertainty_db(const FeedRequest& request, const DesignedFeed& feed);

// The four kinds compared for the request (its kind is not looked at);
// with_revolved false keeps to the pyramid and the cone. The pyramid is
// tried only where the request has a guide.
AutoFeedChoice choose_auto_feed(const FeedRequest& request, bool with_revolved);

// The kind's figure of the choice.
const KindFigure& kind_figure(const AutoFeedChoice& choice, FeedKind kind);

// "pyramidal", "conical", "dual-mode", "choke".
const char* feed_kind_name(FeedKind kind);
