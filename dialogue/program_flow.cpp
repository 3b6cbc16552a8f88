#include "dialogue/program_flow.h"

#include <optional>

#include "design/conical.h"
#include "design/pyramidal.h"
#include "design/sectoral.h"
#include "design/template_geometry.h"
#include "dialogue/console.h"
#include "dialogue/questions.h"
#include "dialogue/reports.h"
#include "dialogue/waveguide_choice.h"
#include "drawing/run_drawings.h"

namespace {

// What follows a rectangular horn's report: the half template's corners,
// the 3D view and the template, the files when they are asked for, and the
// closing rule.
void finish_rectangular(const HornDesign& design, RectangularKind kind, Console& console,
                        const RunOutputs& outputs) {
    print_corner_listing(console, half_template_geometry(design));
    if (outputs.surface) draw_and_save_rectangular_horn(design, kind, *outputs.surface, outputs.save_request);
    print_closing_rule(console);
}

// The conical horn's 3D view and cutting template, then the files.
void draw_conical_horn(const HornDesign& design, const RunOutputs& outputs) {
    if (outputs.surface) draw_and_save_conical_horn(design, *outputs.surface, outputs.save_request);
}

// The waveguide for the record's frequency, kept in the record; false when
// none covers it.
bool take_waveguide(HornDesign& design, Console& console) {
    const std::optional<FeedWaveguide> guide = choose_waveguide(console, design.input.freq_mhz);
    if (!guide) return false;
    design.guide = *guide;
    return true;
}

// The pyramidal design; false when no waveguide covers the frequency.
bool run_pyramidal(HornDesign& design, Console& console, const RunOutputs& outputs) {
    if (!take_waveguide(design, console)) return false;
    const PyramidalHorn horn = design_pyramidal_horn(design.input, design.guide);
    fill_record(design, horn);
    print_pyramidal_report(console, horn);
    finish_rectangular(design, RectangularKind::pyramidal, console, outputs);
    return true;
}

void run_conical(HornDesign& design, Console& console, const RunOutputs& outputs) {
    const ConicalHorn horn = design_conical_horn(design.input);
    fill_record(design, horn);
    print_conical_report(console, horn);
    draw_conical_horn(design, outputs);
}

// The sectoral design of the chosen plane; false when no waveguide covers
// the frequency.
bool run_sectoral(HornDesign& design, Console& console, const RunOutputs& outputs) {
    design.sectoral_choice = ask_sectoral_plane(console);
    if (!take_waveguide(design, console)) return false;
    if (design.sectoral_choice == SectoralChoice::h_plane) {
        const SectoralHorn horn = design_h_sectoral_horn(design.input, design.guide);
        fill_record(design, horn);
        print_h_sectoral_report(console, horn);
        finish_rectangular(design, RectangularKind::h_sectoral, console, outputs);
    } else {
        const SectoralHorn horn = design_e_sectoral_horn(design.input, design.guide);
        fill_record(design, horn);
        print_e_sectoral_report(console, horn);
        finish_rectangular(design, RectangularKind::e_sectoral, console, outputs);
        print_line(console, "Any key to continue");
    }
    return true;
}

}  // namespace

int run_dialogue(Console& console, const RunOutputs& outputs) {
    HornDesign design;
    return run_dialogue_on(design, console, outputs);
}

int run_dialogue_on(HornDesign& design, Console& console, const RunOutputs& outputs) {
    // 1. Start-up: an empty record, a blank screen.
    design = HornDesign{};
    clear_screen(console);

    // 2. The title screen and the family, chosen once for the whole run.
    design.horn_family = ask_horn_family(console);

    // 3. Frequency and gain, then the design of the family, which computes,
    //    reports, draws and saves. A design that finds no waveguide for the
    //    frequency brings the dialogue back here.
    for (;;) {
        apply_frequency_ghz(design.input, ask_frequency_ghz(console));
        apply_gain_db(design.input, ask_gain_db(console));
        bool completed = true;
        if (design.horn_family == HornFamily::sectoral)
            completed = run_sectoral(design, console, outputs);
        else if (ask_optimum_shape(console) == OptimumShape::conical)
            run_conical(design, console, outputs);
        else
            completed = run_pyramidal(design, console, outputs);
        if (completed) break;
    }

    // 4. The end of the run.
    end_of_run(console);
    return 0;
}

void end_of_run(Console& console) {
    print_line(console, "  [esc] to end");
    allow_input_end(console);
    while (wait_key(console) != "\x1b") {
    }
}
