#include "calibration/analysis_correction.h"

#include <algorithm>
#include <cmath>

std::vector<double> correction_basis(std::string_view kind, const HornParameters& x) {
    const double h = x[0], e = x[1], s = x[2], t = x[3];
    // A flare's slant length in wavelengths is (B / lambda)^2 / (8 s).
    const double slant_e = s > 0 ? e * e / (8 * s) : 0.0, slant_h = t > 0 ? h * h / (8 * t) : 0.0;
    if (kind == "conical") return {1.0, 1 / h, 1 / (h * h), s, s * s, s / h};
    if (kind == "e-sectoral") return {1.0, 1 / e, 1 / (e * e), s, s * s, s / e, 1 / h, std::sqrt(slant_e), slant_e};
    if (kind == "h-sectoral") return {1.0, 1 / h, 1 / (h * h), t, t * t, t / h, 1 / e, std::sqrt(slant_h), slant_h};
    return {1.0, 1 / h, 1 / e, 1 / (h * h), 1 / (e * e), s, t, s * s, t * t, s * t, s / e, t / h};
}

namespace {

const CorrectionSpan* span_of(std::string_view kind) {
    for (const CorrectionSpan& span : correction_spans)
        if (kind == span.kind) return &span;
    return nullptr;
}

FigureCorrection corrected(std::string_view kind, std::string_view figure, const HornParameters& x,
                           const CorrectionSpan& span) {
    FigureCorrection out;
    for (const CorrectionFit& fit : correction_fits) {
        if (kind != fit.kind || figure != fit.figure || fit.held_out.empty()) continue;
        const std::vector<double> b = correction_basis(kind, x);
        if (b.size() != fit.coefficients.size()) return out;
        for (std::size_t i = 0; i < b.size(); ++i) out.value += b[i] * fit.coefficients[i];
        // The held-out residuals of the nearest runs, distances in the
        // parameters scaled by the library's span.
        std::vector<std::pair<double, double>> near;
        for (const HeldOutRun& run : fit.held_out) {
            double d = 0;
            for (std::size_t k = 0; k < x.size(); ++k) {
                const double width = span.high[k] - span.low[k];
                if (width > 0) d += std::pow((run.parameters[k] - x[k]) / width, 2);
            }
            near.push_back({d, std::fabs(run.residual)});
        }
        std::sort(near.begin(), near.end());
        const std::size_t n = std::min<std::size_t>(near.size(), uncertainty_neighbours);
        // Twice their root mean square: some 95 % of such residuals, were
        // they normal, lie within it.
        double sum = 0;
        for (std::size_t i = 0; i < n; ++i) sum += near[i].second * near[i].second;
        out.uncertainty = 2 * std::sqrt(sum / static_cast<double>(n));
        out.fitted = std::isfinite(out.value) && std::isfinite(out.uncertainty);
        if (!out.fitted) out = FigureCorrection{};
        return out;
    }
    return out;
}

}  // namespace

AnalysisCorrection analysis_correction(std::string_view kind, const HornParameters& x) {
    AnalysisCorrection out;
    const CorrectionSpan* span = span_of(kind);
    if (!span) return out;
    HornParameters held = x;
    out.within_span = true;
    for (std::size_t k = 0; k < x.size(); ++k) {
        // A tenth of the span's width beyond its ends still counts as within.
        const double margin = 0.1 * (span->high[k] - span->low[k]);
        if (!(x[k] >= span->low[k] - margin && x[k] <= span->high[k] + margin)) out.within_span = false;
        held[k] = std::clamp(x[k], span->low[k], span->high[k]);
    }
    out.directivity = corrected(kind, "directivity", held, *span);
    out.width_3db_e = corrected(kind, "width_3db_e", held, *span);
    out.width_3db_h = corrected(kind, "width_3db_h", held, *span);
    out.width_10db_e = corrected(kind, "width_10db_e", held, *span);
    out.width_10db_h = corrected(kind, "width_10db_h", held, *span);
    out.phase_centre_e = corrected(kind, "phase_centre_e", held, *span);
    out.phase_centre_h = corrected(kind, "phase_centre_h", held, *span);
    return out;
}
