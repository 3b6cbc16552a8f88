// The dish-feed search (Google Benchmark): the best horn of each kind for
// the dishes of the closing examples, one search per iteration.
#include "dishfeed/feed_search.h"

#include <benchmark/benchmark.h>

namespace {

void search(benchmark::State& state, HornKind kind, DishGeometry dish, double frequency_hz) {
    FeedSearch s;
    s.kind = kind;
    s.frequency_hz = frequency_hz;
    s.dish = dish;
    const bool x_band = frequency_hz > 5e9;
    s.waveguide_a_m = x_band ? 22.86e-3 : 109.22e-3;
    s.waveguide_b_m = x_band ? 10.16e-3 : 54.61e-3;
    for (auto _ : state) benchmark::DoNotOptimize(best_feed(s));
}

}  // namespace

BENCHMARK_CAPTURE(search, cone_60cm_fd04, HornKind::conical, prime_focus_dish(0.6, 0.24), 10.368e9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, pyramid_60cm_fd04, HornKind::pyramidal, prime_focus_dish(0.6, 0.24), 10.368e9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, cone_offset_60x55, HornKind::conical, offset_dish(0.60, 0.55, 0.45), 10.368e9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, pyramid_offset_60x55, HornKind::pyramidal, offset_dish(0.60, 0.55, 0.45), 10.368e9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(search, cone_1m_fd035_2g45, HornKind::conical, prime_focus_dish(1.0, 0.35), 2.45e9)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
