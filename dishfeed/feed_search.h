#pragma once
// The horn that feeds a dish best: the one whose patterns, by the analysis
// (analysis/), give the dish the highest aperture efficiency
// (dish_efficiency.h) with the focus at the best point on the horn's axis.
// The mouth and the length are free, not those of the optimum-gain family:
// a pyramidal horn's A, B and axial length on its waveguide, a cone's mouth
// diameter and length on its throat guide (workshop/conical_throat.h).

#include "analysis/far_field_cut.h"
#include <vector>

#include "analysis/horn_dimensions.h"
#include "dishfeed/dish_efficiency.h"
#include "dishfeed/dish_geometry.h"

struct FeedEvaluation {
    HornDimensions horn;
    FeedPattern pattern;             // phase referred to the mouth's centre
    DishEfficiency efficiency;       // with the focus at focus_behind_mouth_m
    double phase_centre_e_m = 0;     // behind the mouth, fitted over the dish's half-angle
    double phase_centre_h_m = 0;
    double focus_behind_mouth_m = 0; // the compromise: where the focus gives the most
    double blocked_half_angle_rad = 0;
};

// The feed's figures for the dish: 1 degree cuts from 0 to 180 degrees;
// an offset dish by its own integral (offset_dish_efficiency), its weights
// `model` when given for the cuts' samples, else found for the call.
FeedEvaluation evaluate_feed(const HornDimensions& horn, const DishGeometry& dish, const OffsetDishModel* model = nullptr);

// The same from the horn's two cuts however they were found (aperture
// theory, a full-wave run): from theta = 0 to 180 degrees at one step, the
// levels of the two on one scale and the phases referred to the mouth's
// centre. None (an efficiency of 0) without two such cuts.
FeedEvaluation evaluate_feed_cuts(const HornDimensions& horn, const FarFieldCuts& cuts, const DishGeometry& dish,
                                  const OffsetDishModel* model = nullptr);

struct FeedSearch {
    HornKind kind = HornKind::conical;   // pyramidal or conical
    RevolvedFeed revolved = RevolvedFeed::none;  // a conical kind's dual-mode or choke feed (revolved_feed.h)
    double frequency_hz = 0;
    double waveguide_a_m = 0, waveguide_b_m = 0;  // the pyramidal horn's feed
    DishGeometry dish;
    // The longest horn the search may give (0: no limit but its range's):
    // the dish's focal length, as a horn longer than that hangs far out
    // behind the focus on the dish's arm.
    double max_length_m = 0;
};

struct FeedResult {
    FeedEvaluation best;
    int evaluated = 0;  // the horns tried
    bool length_limited = false;  // the best horn lies at the search's max_length_m
};

// The horn of the search's kind from its free dimensions in metres: a
// pyramid's A, B and axial length on the search's waveguide, a cone's mouth
// diameter and length on its throat guide.
HornDimensions feed_search_horn(const FeedSearch& search, const std::vector<double>& dimensions_m);

// The free dimensions of the search's kind, in wavelengths: where the
// search looks (the guide's or the throat's size up to 5 wavelengths, the
// length from a tenth to 8).
struct FeedSearchRange {
    std::vector<double> low, high;
};
FeedSearchRange feed_search_range(const FeedSearch& search);

// The free dimensions of a horn of the search's kind, in metres.
std::vector<double> feed_search_dimensions(const HornDimensions& horn);

// A coarse grid over the free dimensions, then a pattern search from its
// best point, halving the steps to a thousandth of a wavelength, then the
// shortest horn within 0.01 dB of the best (past a few wavelengths a flare
// that has all but stopped opening gains nothing but length).
FeedResult best_feed(const FeedSearch& search);
