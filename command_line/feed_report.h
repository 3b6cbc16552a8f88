#pragma once
// `vantorix feed`: the report of a designed dish feed (assessment/
// designed_feed.h): the horn as `analyse` reports it, the dish, the
// efficiencies and where the focus lies; its templates through --save.

#include "assessment/designed_feed.h"
#include "assessment/feed_choice.h"
#include "command_line/figure_report.h"
#include "documents/saved_drawings.h"
#include "refinement/feed_refinement.h"

FigureReport feed_report(const FeedRequest& request, const DesignedFeed& feed);

// The report of a feed refined full-wave (refinement/feed_refinement.h):
// the refined horn as feed_report gives it, its dish figures from its own
// run, beside the fast choice (its figures by aperture theory and by its
// run), what the search gained, and the table of runs.
FigureReport refined_feed_report(const FeedRequest& request, const DesignedFeed& fast, const DesignedFeed& refined,
                                 const FeedRefinement& refinement, int fast_run);

// A dual-mode or choke feed's report (refine_revolved_feed): the horn's
// dimensions, the dish and its figures from the best run, the run's own
// figures, the band, the published start beside it and the table of runs.
FigureReport revolved_feed_report(const FeedRequest& request, const RefinedRevolvedFeed& feed);

// The section of a dual-mode or choke horn's dimensions under the title.
FigureReport revolved_horn_report(const std::string& title, const HornDimensions& horn);

// A dual-mode or choke horn's dimensions as the workshop's pieces take them (mm).
RevolvedFeedShape revolved_feed_shape(const HornDimensions& horn);

// Saves a dual-mode or choke feed's files (documents/saved_drawings.h)
// under the dish's name: the best run's horn, the build sheet ending on
// where its focus lies; says the files on standard error, and returns
// their status.
int save_revolved_feed(const FeedRequest& command, const RefinedRevolvedFeed& feed, SaveRequest& request);
// The same for a horn with its dish figures: the stored reference's design.
int save_revolved_feed(const FeedRequest& command, const HornDimensions& horn, const FeedEvaluation& figures,
                       SaveRequest& request);
// The reference design's dish figures as a run's.
FeedEvaluation reference_evaluation(const ReferenceFeed& ref);

// Auto's comparison of the four kinds (assessment/feed_choice.h): a
// section of each kind's efficiency and uncertainty, and a note.
void add_auto_choice(FigureReport& report, const AutoFeedChoice& choice);

// The report of a dual-mode or choke feed given by the stored reference,
// with no run: the horn of the reference's dimensions, the dish's figures
// from the reference, and auto's comparison when auto chose it.
FigureReport reference_feed_report(const FeedRequest& request, const ReferenceFeed& feed, const AutoFeedChoice* choice);

// Draws the feed horn's two windows off-screen and saves them under the
// dish's name with the build sheet's lines on the focus; the saved files'
// status.
int save_feed_drawings(const DesignedFeed& feed, SaveRequest& request);
