#pragma once
// A dish feed as the program designs it: the best horn for the dish
// (dishfeed/), held to aperture theory like every horn, with the record its
// drawings are made from and the lines its build sheet ends with. The
// command line and the dialogue report the same feed.

#include <string>
#include <vector>

#include "analysis/horn_analysis.h"
#include "core/horn_design.h"
#include "dishfeed/feed_search.h"

// dual_mode and choke: the bodies of revolution (dishfeed/revolved_feed.h),
// designed on full-wave runs alone (refinement/feed_refinement.h).
enum class FeedKind { conical, pyramidal, automatic, dual_mode, choke };

struct FeedRequest {
    long double frequency_ghz = 0;
    DishGeometry dish;
    FeedKind kind = FeedKind::automatic;
    FeedWaveguide guide;  // the pyramidal horn's
    Metal metal = Metal::copper;
};

struct DesignedFeed {
    FeedResult result;           // the best of the kinds tried
    bool conical = false;
    HornDimensions dimensions;   // the best horn's
    HornAnalysis analysis;
    HornDesign record;           // for the drawings: its gain the analysed one, to a tenth
    std::vector<std::string> build_sheet;  // where the focus lies
    std::string stem_prefix;               // "feed-D600mm-F240mm-"
};

DesignedFeed design_feed(const FeedRequest& request);

// The feed of the request made of the horn a search found (result.best,
// its figures for the dish however they were found: by aperture theory, or
// from a full-wave run): its analysis, its record and its build sheet's lines.
DesignedFeed designed_feed_of(const FeedRequest& request, const FeedResult& result);

// The build sheet's lines on the dish and where the feed goes: the focus
// behind the mouth, an offset dish's placement and tapers (a round horn's
// polarisation by its probe when conical).
std::vector<std::string> dish_feed_lines(const FeedRequest& request, const FeedEvaluation& best, bool conical);

// The dish's part of a feed's file names: "feed-D600mm-F240mm-".
std::string dish_stem_prefix(const DishGeometry& dish);

// "a prime-focus dish of 600 mm" or "an offset dish of 600 x 550 mm".
std::string dish_phrase(const DishGeometry& dish);

// The f/D of the dish, the offset dish's equivalent.
double dish_f_over_d(const DishGeometry& dish);

// Which way the horn lies for a polarisation on an offset dish standing
// upright (its long axis vertical): "the broad walls level (E-plane top to
// bottom)" for a pyramid's vertical polarisation; a cone by its probe.
std::string polarisation_phrase(bool conical, bool vertical);

// The sentence's end that says how an offset dish's feed is placed.
extern const char offset_placement_note[];

// The build sheet's lines on how an offset dish is measured, with what this
// dish measures each way, and a sketch.
std::vector<std::string> offset_dish_measuring_lines(const DishGeometry& dish);
