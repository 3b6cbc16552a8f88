#include "drawing/sweep_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "test_support/scratch_folder.h"

namespace {

// Ticks at 1, 2 or 5 times a power of ten that cover the range, at both
// ends of the scales a sweep meets (a tenth of a dB, hundreds of degrees).
TEST(SweepPlot, AxisTicksAreRoundStepsThatCoverTheRange) {
    struct Case {
        double low, high;
        int ticks;
        double first, step, last;
    };
    const Case cases[] = {
        {6, 13, 8, 6, 1, 13},          {16.5, 20.54, 6, 16, 1, 21},  {0, 151, 6, 0, 50, 200},
        {8.2, 12.4, 8, 8, 1, 13},      {19.81, 19.83, 6, 19.81, 0.005, 19.83}, {5, 5, 6, 5, 0.2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        const AxisTicks t = axis_ticks(c.low, c.high, c.ticks);
        EXPECT_NEAR(t.first, c.first, 1e-12);
        EXPECT_NEAR(t.step, c.step, 1e-12);
        EXPECT_NEAR(t.last, c.last, 1e-12);
        EXPECT_LE(t.first, c.low);
        EXPECT_GE(t.last, std::max(c.high, c.low));
    }
}

TEST(SweepPlot, WritesPngOrSvgByTheNamesEndingAndNothingElse) {
    ScratchFolder folder("vantorix-plot-");
    SweepPlot plot;
    plot.title = "A horn & its band";
    plot.frequency_ghz = {8, 9, 10, 11, 12};
    plot.gain_db = {18, 19, NAN, 20, 20.5};  // a gap where the horn gives none
    plot.beamwidth_e_deg = {20, 18, 16, 15, 14};
    plot.beamwidth_h_deg = {22, 20, 18, 17, 16};
    plot.band_low_ghz = 8.2;
    plot.band_high_ghz = 12.4;
    plot.cutoff_ghz = 6.557;
    plot.cutoff_label = "TE10 cut-off";
    EXPECT_EQ(write_sweep_plot(plot, folder.file("plot.PNG")), "");
    EXPECT_EQ(write_sweep_plot(plot, folder.file("plot.svg")), "");
    EXPECT_EQ(write_sweep_plot(plot, folder.file("plot.pdf")), "the plot's name must end in .svg or .png");
    EXPECT_NE(write_sweep_plot(plot, folder.file("missing/plot.svg")), "");

    std::ifstream png(folder.file("plot.PNG"), std::ios::binary);
    const std::string head(std::istreambuf_iterator<char>(png), {});
    EXPECT_EQ(head.substr(0, 8), "\x89PNG\r\n\x1a\n");
    std::ifstream svg_file(folder.file("plot.svg"));
    const std::string svg(std::istreambuf_iterator<char>(svg_file), {});
    EXPECT_NE(svg.find(">A horn &amp; its band</text>"), std::string::npos);
    // The cut-off lies left of the sweep: named, with its frequency, not drawn.
    EXPECT_NE(svg.find(">TE10 cut-off 6.557 GHz (off the plot)</text>"), std::string::npos);
}

}  // namespace
