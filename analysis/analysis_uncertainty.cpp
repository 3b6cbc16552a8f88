#include "analysis/analysis_uncertainty.h"

#include <algorithm>

double directivity_uncertainty_db(const HornDimensions& horn) {
    switch (horn.kind) {
        case HornKind::pyramidal: {
            const HornGeometry g = horn_geometry(horn);
            const double widest = std::max(g.flare_half_angle_e_deg, g.flare_half_angle_h_deg);
            const double mouth = std::max(horn.mouth_a_m, horn.mouth_b_m) / wavelength_m(horn);
            if (widest <= validated_flare_half_angle_deg && mouth >= validated_mouth_wavelengths)
                return validated_directivity_db;
            if (widest <= 36) return 0.5;
            return widest <= 55 ? 1.0 : 1.7;
        }
        case HornKind::e_sectoral: return 1.0;
        case HornKind::h_sectoral: return 2.3;
        case HornKind::conical:
            return horn.mouth_diameter_m / wavelength_m(horn) >= validated_mouth_wavelengths ? validated_directivity_db
                                                                                           : 0.5;
    }
    return 1.5;
}
