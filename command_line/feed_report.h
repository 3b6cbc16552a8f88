#pragma once
// `vantorix feed`: the report of a designed dish feed (assessment/
// designed_feed.h): the horn as `analyse` reports it, the dish, the
// efficiencies and where the focus lies; its templates through --save.

#include "assessment/designed_feed.h"
#include "command_line/figure_report.h"
#include "documents/saved_drawings.h"

FigureReport feed_report(const FeedRequest& request, const DesignedFeed& feed);

// Draws the feed horn's two windows off-screen and saves them under the
// dish's name with the build sheet's lines on the focus; the saved files'
// status.
int save_feed_drawings(const DesignedFeed& feed, SaveRequest& request);
