// Benchmarks of the horn analysis (Google Benchmark): the whole analysis of
// one design, directivity, loss, both cuts at 0.1 degree from 0 to 90
// degrees, beamwidths, side lobes and phase centres; and its parts.
#include "analysis/aperture_directivity.h"
#include "analysis/horn_analysis.h"
#include "analysis/horn_directivity.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double inch = 0.0254;

// The program's 10 GHz designs with WG16 (its figures, metres).
HornDimensions pyramidal_20db() {
    return horn_from_design(RectangularDesignFigures{HornKind::pyramidal, 10e9, 0.9 * inch, 0.4 * inch, 0.134170,
                                                     0.104179, 0.181015, 0.200159, 0.156451});
}
HornDimensions pyramidal_30db() {
    return horn_from_design(RectangularDesignFigures{HornKind::pyramidal, 10e9, 0.9 * inch, 0.4 * inch, 0.416612,
                                                     0.335511, 1.877438, 1.929853, 1.813303});
}
HornDimensions e_sectoral_17db() {
    return horn_from_design(RectangularDesignFigures{HornKind::e_sectoral, 10e9, 0.9 * inch, 0.4 * inch, 0.9 * inch,
                                                     0.243533, 0.989166, 0.0, 0.940689});
}
HornDimensions h_sectoral_12db() {
    return horn_from_design(RectangularDesignFigures{HornKind::h_sectoral, 10e9, 0.9 * inch, 0.4 * inch, 0.173277,
                                                     0.4 * inch, 0.0, 0.333843, 0.279871});
}
HornDimensions conical_20db() { return horn_from_design(ConicalDesignFigures{10e9, 0.132028, 0.193819}); }
HornDimensions conical_30db() { return horn_from_design(ConicalDesignFigures{10e9, 0.417510, 1.938189}); }

void whole_analysis(benchmark::State& state, HornDimensions (*horn)()) {
    const HornDimensions dimensions = horn();
    AnalysisOptions options;
    options.limits.required_gain_db = 20;
    for (auto _ : state) benchmark::DoNotOptimize(analyse_horn(dimensions, options));
}

// The same by aperture theory alone, beside it: what the calibration costs.
void uncalibrated_analysis(benchmark::State& state, HornDimensions (*horn)()) {
    const HornDimensions dimensions = horn();
    AnalysisOptions options;
    options.limits.required_gain_db = 20;
    options.calibrated = false;
    for (auto _ : state) benchmark::DoNotOptimize(analyse_horn(dimensions, options));
}

// The correction alone: the horn's parameters, the fit and the nearest held-out runs.
void calibration_only(benchmark::State& state, HornDimensions (*horn)()) {
    const HornDimensions dimensions = horn();
    AnalysisOptions options;
    options.calibrated = false;
    const HornAnalysis analysis = analyse_horn(dimensions, options);
    for (auto _ : state) {
        HornAnalysis a = analysis;
        calibrate(a, dimensions);
        benchmark::DoNotOptimize(a);
    }
}

void cuts_only(benchmark::State& state, HornDimensions (*horn)()) {
    const HornDimensions dimensions = horn();
    for (auto _ : state) benchmark::DoNotOptimize(far_field_cuts(dimensions, CutOptions{}));
}

void directivity_only(benchmark::State& state, HornDimensions (*horn)()) {
    const HornDimensions dimensions = horn();
    for (auto _ : state) benchmark::DoNotOptimize(aperture_directivity(dimensions));
}

}  // namespace

// The analysis's directivity: the exact mouth phase and the power over the sphere.
void radiated_directivity(benchmark::State& state, HornDimensions (*horn)()) {
    const HornDimensions dimensions = horn();
    for (auto _ : state) benchmark::DoNotOptimize(horn_directivity(dimensions));
}

BENCHMARK_CAPTURE(whole_analysis, pyramidal_20db, pyramidal_20db)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(whole_analysis, pyramidal_30db, pyramidal_30db)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(whole_analysis, e_sectoral_17db, e_sectoral_17db)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(whole_analysis, h_sectoral_12db, h_sectoral_12db)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(whole_analysis, conical_20db, conical_20db)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(whole_analysis, conical_30db, conical_30db)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(uncalibrated_analysis, pyramidal_20db, pyramidal_20db)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(uncalibrated_analysis, conical_20db, conical_20db)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(calibration_only, pyramidal_20db, pyramidal_20db)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(calibration_only, conical_20db, conical_20db)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(cuts_only, pyramidal_20db, pyramidal_20db)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cuts_only, conical_20db, conical_20db)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(directivity_only, pyramidal_20db, pyramidal_20db)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(directivity_only, conical_20db, conical_20db)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(radiated_directivity, pyramidal_20db, pyramidal_20db)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(radiated_directivity, h_sectoral_12db, h_sectoral_12db)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(radiated_directivity, conical_20db, conical_20db)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
