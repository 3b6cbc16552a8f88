#include "calibration/analysis_correction.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

// The table the fit wrote agrees with the functions the program evaluates,
// and every held-out run lies in its kind's span.
TEST(AnalysisCorrection, TheTableFitsTheBasisAndItsSpans) {
    ASSERT_FALSE(correction_fits.empty());
    for (const CorrectionFit& fit : correction_fits) {
        SCOPED_TRACE(std::string(fit.kind) + " " + fit.figure);
        EXPECT_EQ(fit.coefficients.size(), correction_basis(fit.kind, {1, 1, 0.1, 0.1}).size());
        if (fit.held_out.empty()) continue;  // too few runs of the kind: no correction
        const CorrectionSpan* span = nullptr;
        for (const CorrectionSpan& s : correction_spans)
            if (std::string(s.kind) == fit.kind) span = &s;
        ASSERT_NE(span, nullptr);
        for (const HeldOutRun& run : fit.held_out) {
            for (std::size_t k = 0; k < run.parameters.size(); ++k) {
                EXPECT_GE(run.parameters[k], span->low[k] - 1e-5);
                EXPECT_LE(run.parameters[k], span->high[k] + 1e-5);
            }
            EXPECT_TRUE(std::isfinite(run.residual));
        }
    }
}

// Within the span: a finite correction and an uncertainty from the nearest
// held-out runs; beyond it the edge's correction, said to lie beyond.
TEST(AnalysisCorrection, WithinAndBeyondTheLibrarysSpan) {
    for (const CorrectionSpan& span : correction_spans) {
        SCOPED_TRACE(span.kind);
        HornParameters middle;
        for (std::size_t k = 0; k < middle.size(); ++k) middle[k] = (span.low[k] + span.high[k]) / 2;
        const AnalysisCorrection inside = analysis_correction(span.kind, middle);
        EXPECT_TRUE(inside.within_span);
        if (!inside.directivity.fitted) continue;
        EXPECT_TRUE(std::isfinite(inside.directivity.value));
        EXPECT_GT(inside.directivity.uncertainty, 0);
        EXPECT_LT(inside.directivity.uncertainty, 3);
        HornParameters far = span.high;
        far[0] *= 3;
        const AnalysisCorrection beyond = analysis_correction(span.kind, far);
        EXPECT_FALSE(beyond.within_span);
        EXPECT_DOUBLE_EQ(beyond.directivity.value, analysis_correction(span.kind, span.high).directivity.value);
    }
    EXPECT_FALSE(analysis_correction("no such kind", {1, 1, 0, 0}).directivity.fitted);
}
