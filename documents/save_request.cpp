#include "documents/save_request.h"

#include "workshop/saved_names.h"

const char* saved_kind_name(const HornDesign& design, SavedTemplate shape) {
    if (shape == SavedTemplate::conical) return "conical";
    if (design.horn_family == HornFamily::sectoral) {
        if (design.sectoral_choice == SectoralChoice::e_plane) return "e-sectoral";
        if (design.sectoral_choice == SectoralChoice::h_plane) return "h-sectoral";
    }
    return "pyramidal";
}

std::string saved_stem(const HornDesign& design, SavedTemplate shape) {
    const bool conical = shape == SavedTemplate::conical;
    return design_stem(saved_kind_name(design, shape), design.input.freq_mhz, design.input.gain_db,
                       conical ? 0 : design.guide.wg_number, conical ? 0.0f : design.guide.wg_a_m,
                       conical ? 0.0f : design.guide.wg_b_m);
}
