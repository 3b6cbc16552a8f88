#pragma once
// What a run asks to be saved and what became of it: the folder, the paper,
// the workshop's settings, the solid's files, and the files written or
// failed, with the stem every file's name begins with. The saver of the
// drawings (saved_drawings.h) and the writer of the solid (horn_models.h)
// both take it; neither includes the other's header for it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/horn_design.h"
#include "documents/true_scale_template.h"

// --model step,stl: the horn as a solid too (documents/horn_models.h).
struct ModelChoice {
    bool step = false, stl = false;
    double wall_mm = 2;  // the walls' thickness: --wall, else --sheet, else 2 mm for a print
    // The printer's build volume (--printer-volume, mm): a print taller
    // than it is saved in parts too.
    double printer_mm[3] = {250, 210, 210};
};

struct SaveFailure {
    std::filesystem::path path;
    std::string reason;
};

struct SaveRequest {
    std::filesystem::path directory;  // created when missing
    Paper paper = Paper::a4;          // of the tiled PDF and the build sheet
    WorkshopSettings workshop;        // tabs, sheet thickness, units
    // The analysis's failed checks of the design, one sentence each, for the
    // build sheet; empty when it passed them all, none when not analysed.
    std::optional<std::vector<std::string>> analysis_checks;
    // What the analysis says the horn will give (its gain, widths and
    // phase centres), for the build sheet before its checks; empty when
    // not analysed.
    std::vector<std::string> analysis_figures;
    // Put before the stem of every file name ("feed-D600mm-F240mm-" for a
    // dish feed, whose horn is no design of the dialogue's); empty for a design.
    std::string stem_prefix;
    // Lines the build sheet ends with (a dish feed's: where the focus lies).
    std::vector<std::string> build_sheet_notes;
    // The solid's files, when asked for.
    ModelChoice model;
    // Why the horn cannot be built, when it cannot: then nothing is saved,
    // and the report says so.
    std::string unbuildable;
    // What became of the files, in the order they were written.
    std::vector<std::filesystem::path> written;
    std::vector<SaveFailure> failures;
};

inline constexpr int save_failure_status = 3;

// Which template the run has drawn.
enum class SavedTemplate { half_cutting, conical };

// "pyramidal", "e-sectoral", "h-sectoral" or "conical": the half-cutting
// template of the optimum-gain family is the pyramidal horn's, that of the
// sectoral family the E-plane or H-plane horn's as chosen.
const char* saved_kind_name(const HornDesign& design, SavedTemplate shape);

// The stem of the run's file names: KIND-FGHz-GdB[-WGn].
std::string saved_stem(const HornDesign& design, SavedTemplate shape);
