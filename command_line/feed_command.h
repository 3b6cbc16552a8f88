#pragma once
// `vantorix feed`: the horn that feeds a given dish best (dishfeed/), its
// report (the horn as `analyse` reports it, the dish, the efficiencies and
// where the focus lies) and its templates through --save.

#include <optional>
#include <string>

#include "analysis/wall_loss.h"
#include "command_line/figure_report.h"
#include "dishfeed/feed_search.h"
#include "documents/saved_drawings.h"
#include "waveguide/waveguide_table.h"

enum class FeedKind { conical, pyramidal, automatic };

struct FeedCommand {
    long double frequency_ghz = 0;
    DishGeometry dish;
    FeedKind kind = FeedKind::automatic;
    FeedWaveguide guide;  // the pyramidal horn's, the recommended one unless named
    Metal metal = Metal::copper;
};

struct FeedOutcome {
    FeedResult result;         // the best of the kinds tried
    FigureReport report;
    HornDesign record;         // for the drawings
    bool conical = false;
    std::vector<std::string> build_sheet;  // where the focus lies, for the build sheet
    std::string stem_prefix;                // "feed-D600mm-F240mm-"
};

FeedOutcome design_feed(const FeedCommand& command);

// Draws the feed horn's two windows off-screen and saves them with the
// build sheet's lines on the focus; the saved files' status.
int save_feed_drawings(const FeedOutcome& outcome, SaveRequest& request);
