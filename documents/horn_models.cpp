#include "documents/horn_models.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/arithmetic.h"
#include "core/program_end.h"
#include "documents/file_output.h"
#include "documents/true_scale_template.h"
#include "solid/horn_solid.h"
#include "text/wrapped_words.h"
#include "workshop/conical_throat.h"
#include "workshop/cover_flanges.h"
#include "workshop/rectangular_feed.h"

namespace {

HornSolid solid_of(const HornDesign& r, bool conical, const ModelChoice& choice, const WorkshopSettings& workshop) {
    const FeedJoint joint = workshop.joint;
    const double t = choice.wall_mm;
    // The probe's hole, the socket's bore; none for a guide fed from a flange.
    const std::optional<CoaxConnector> connector = feed_connector(r, workshop);
    const double probe_hole = connector ? static_cast<double>(connector->bore_mm) : 0;
    const double f_ghz = static_cast<double>(Real(r.input.freq_mhz) / 1000);
    if (conical) {
        const double D = 1000 * Real(r.aperture_diameter_m), slant = 1000 * Real(r.cone_slant_length_m);
        CircularThroat throat = circular_throat(f_ghz);
        if (workshop.matched_probe) throat.probe_from_short_mm = workshop.matched_probe->short_distance_mm;
        const ConeSector sector = truncated_cone_sector(D, slant, throat.diameter_mm);
        const double feed =
            static_cast<double>(throat.probe_from_short_mm + throat.guide_wavelength_mm / 2 + section_margin_mm);
        return conical_solid(static_cast<double>(throat.diameter_mm), D, static_cast<double>(sector.axial_length_mm), t,
                             feed, static_cast<double>(throat.probe_from_short_mm), probe_hole,
                             static_cast<double>(throat.diameter_mm + 2 * joining_plate_rim_mm), t);
    }
    const double a = 1000 * Real(r.guide.wg_a_m), b = 1000 * Real(r.guide.wg_b_m);
    const double A = 1000 * Real(r.aperture_a_m), B = 1000 * Real(r.aperture_b_m);
    const double e = 1000 * Real(r.e_flare_slant_m), rise = (B - b) / 2;
    const double length = std::sqrt(e * e - rise * rise);
    RectangularFeed feed = rectangular_feed(f_ghz, a, b);
    if (workshop.matched_probe) feed.probe_from_short_mm = workshop.matched_probe->short_distance_mm;
    const double feed_length =
        static_cast<double>(feed.probe_from_short_mm + feed.guide_wavelength_mm / 2 + section_margin_mm);
    double plate_x = a + 2 * static_cast<double>(joining_plate_rim_mm), plate_y = b + 2 * static_cast<double>(joining_plate_rim_mm);
    double plate_t = t;
    std::vector<SolidHole> holes;
    if (const std::optional<CoverFlange> flange = joint == FeedJoint::cover ? cover_flange(r.guide.wg_number) : std::nullopt) {
        // The two flanges bolted face to face, the section's and the horn's.
        plate_x = plate_y = static_cast<double>(flange->side_mm);
        plate_t = 2 * static_cast<double>(flange->thickness_mm);
        const FlangeDrilling drilling = flange_drilling(*flange, a, b);
        for (const FlatPoint& c : drilling.hole_centres)
            holes.push_back({static_cast<double>(c.x_mm) - plate_x / 2, static_cast<double>(c.y_mm) - plate_y / 2,
                             -plate_t - 0.01, 0, 0, 1, static_cast<double>(flange->hole_mm), plate_t + 0.02});
    }
    // The socket's four screw holes round the probe's, through the broad
    // wall, where the template drills them (its flange clear of the wall's edges).
    WaveguideSectionInput section;
    section.frequency_ghz = static_cast<Real>(f_ghz);
    section.a_mm = a;
    section.b_mm = b;
    section.connector = connector;
    if (workshop.matched_probe) section.matched_short_mm = workshop.matched_probe->short_distance_mm;
    const WaveguideSection drilled = waveguide_section(section);
    if (drilled.socket_fits) {
        const double short_z = -plate_t - feed_length;
        for (const FlatPoint& q : drilled.socket_holes)
            holes.push_back({static_cast<double>(q.y_mm) - a / 2, b / 2 - 0.01, short_z + static_cast<double>(q.x_mm), 0, 1,
                             0, static_cast<double>(drilled.socket_hole_diameter_mm), t + 0.02});
    }
    return rectangular_solid(a, b, A, B, length, t, feed_length, static_cast<double>(feed.probe_from_short_mm), probe_hole,
                             plate_x, plate_y, plate_t, holes);
}

// The printed horn's split: only for the STL, the print's file.
PrintSplit split_of(const HornSolid& solid, const ModelChoice& choice) {
    if (!choice.stl) return {};
    return print_split(solid, choice.printer_mm[0], choice.printer_mm[1], choice.printer_mm[2]);
}

std::string part_suffix(std::size_t k) { return "-model-part" + std::to_string(k + 1) + ".stl"; }

}  // namespace

namespace {

// The print's lines of the solid; its cuts' heights from the datum's plane z = 0.
std::vector<std::string> print_lines(const HornSolid& solid, const SaveRequest& request, const char* datum) {
    const ModelChoice& choice = request.model;
    const PrintSplit split = split_of(solid, choice);
    const LengthUnit unit = request.workshop.unit;
    auto length = [unit](double mm) { return length_with_unit(static_cast<Real>(mm), unit); };
    const std::string volume = length_text(static_cast<Real>(choice.printer_mm[0]), unit) + " x " +
                               length_text(static_cast<Real>(choice.printer_mm[1]), unit) + " x " +
                               length_with_unit(static_cast<Real>(choice.printer_mm[2]), unit);
    std::vector<std::string> lines = {"", "THE PRINT  (" + volume + " printer)"};
    const double bottom = -solid.plate_thickness - solid.feed_length - solid.wall;
    if (split.too_many_parts) {
        lines.push_back("  The horn, " + length(solid.length - bottom) + " long, would need more than " +
                        std::to_string(max_print_parts) + " parts: no parts are saved.");
        return lines;
    }
    if (split.cut_z.empty()) {
        lines.push_back("  One part, " + length(solid.length - bottom) + " high standing on its mouth or back short.");
    } else {
        // "at 20.1 mm below and 12.5 and 83.5 mm above the throat"
        auto listed = [&](bool above) {
            std::vector<double> at;
            for (const double z : split.cut_z)
                if ((z >= 0) == above) at.push_back(std::abs(z));
            std::string text;
            for (std::size_t k = 0; k < at.size(); ++k)
                text += (k == 0 ? "" : k + 1 == at.size() ? " and " : ", ") +
                        (k + 1 == at.size() ? length(at[k]) : length_text(static_cast<Real>(at[k]), unit));
            return text.empty() ? text : text + (above ? " above" : " below");
        };
        const std::string below = listed(false), above = listed(true);
        lines.push_back("  " + std::to_string(split.cut_z.size() + 1) +
                        " parts, model-part1.stl from the back short up, cut across the axis");
        // The cuts in lines of at most 76 characters, broken at blanks.
        const std::string where =
            "at " + below + (below.empty() || above.empty() ? "" : " and ") + above + " " + datum + ".";
        const std::vector<std::string> wrapped = wrapped_words(where, 76, " ", " ");
        lines.insert(lines.end(), wrapped.begin(), wrapped.end());
        lines.push_back("  Each cut is keyed by four lugs on the walls' outside, each with a " + length(lug_hole));
        lines.push_back("  hole through both halves: push a 3 mm pin (or an M3 bolt) " + length(lug_height) + " long");
        lines.push_back("  through each, glue the faces, sand the seams flush inside, then");
        lines.push_back("  metallise the inside over them.");
    }
    if (!split.fits_bed)
        lines.push_back("  The widest part (" + length_text(static_cast<Real>(split.footprint_x), unit) + " x " +
                        length(split.footprint_y) + ") is wider than the bed.");
    return lines;
}

}  // namespace

std::vector<std::string> print_notes(const HornDesign& design, SavedTemplate shape, const SaveRequest& request) {
    const ModelChoice& choice = request.model;
    if (!choice.stl || !request.unbuildable.empty()) return {};
    return print_lines(solid_of(design, shape == SavedTemplate::conical, choice, request.workshop), request, "the throat");
}

namespace {

// Writes the solid's files under the stem, noting each in the request.
void write_model_files(const HornSolid& solid, const std::string& stem, Real wavelength_mm, SaveRequest& request) {
    const ModelChoice& choice = request.model;
    ModelRequest model;
    model.solid = solid;
    model.chord_mm = facet_deviation_mm(static_cast<double>(wavelength_mm));
    // Each file written as every saved file is (a hidden temporary name,
    // renamed once whole): the module writes to it through /proc. The
    // files in order: the STEP, the STL, the print's parts when it does
    // not fit the printer.
    std::vector<OutputFile> files;
    auto opened = [&](const std::string& suffix) {
        const OutputFile& out = files.emplace_back(open_output_file(request.directory / (stem + suffix)));
        return out.failure.empty() ? "/proc/self/fd/" + std::to_string(fileno(out.file)) : std::string();
    };
    if (choice.step) model.step_path = opened("-model.step");
    if (choice.stl) model.stl_path = opened("-model.stl");
    model.cut_z = split_of(model.solid, choice).cut_z;
    // A part whose file could not be made is written nowhere, the others all the same.
    for (std::size_t k = 0; k < model.cut_z.size() + (model.cut_z.empty() ? 0 : 1); ++k) {
        const std::string path = opened(part_suffix(k));
        model.part_paths.push_back(path.empty() ? "/dev/null" : path);
    }
    ModelResult result = write_horn_model(model);
    // The writers name themselves, not the cause: a full disk said as such.
    if (!result.failure.empty()) {
        struct statvfs disk {};
        if (statvfs(request.directory.c_str(), &disk) == 0 && disk.f_bavail == 0)
            result.failure += std::string(" (") + std::strerror(ENOSPC) + ")";
    }
    // The parts of an earlier save of this design beyond this one's: a
    // re-save leaves exactly the current parts (the name itself removed,
    // never what a link there points to).
    if (choice.stl && result.failure.empty())
        for (std::size_t k = model.part_paths.size(); k <= static_cast<std::size_t>(max_print_parts); ++k) {
            std::error_code ignored;
            std::filesystem::remove(request.directory / (stem + part_suffix(k)), ignored);
        }
    for (OutputFile& out : files) {
        if (!result.failure.empty() && out.failure.empty()) out.failure = result.failure;
        // The module wrote past the stream: it is closed (and renamed) as it stands.
        if (out.file) std::fseek(out.file, 0, SEEK_END);
        const std::filesystem::path path = out.path;
        const std::string failure = close_output_file(out);
        if (failure.empty()) request.written.push_back(path);
        else request.failures.push_back({path, failure});
    }
    if (!request.failures.empty()) raise_exit_status(save_failure_status);
}

}  // namespace

void save_horn_models(const HornDesign& design, SavedTemplate shape, SaveRequest& request) {
    const ModelChoice& choice = request.model;
    if ((!choice.step && !choice.stl) || !request.unbuildable.empty()) return;
    write_model_files(solid_of(design, shape == SavedTemplate::conical, choice, request.workshop),
                      request.stem_prefix + saved_stem(design, shape),
                      light_speed_mm_ghz / (Real(design.input.freq_mhz) / 1000), request);
}

namespace {

// The dual-mode horn's or the choke feed's solid, its walls the model's.
HornSolid revolved_solid_of(const RevolvedFeedShape& f, const ModelChoice& choice, const WorkshopSettings& workshop) {
    const std::optional<CoaxConnector> connector = probe_connector(revolved_feed_band(f, workshop).high_ghz);
    const double probe_hole = connector ? static_cast<double>(connector->bore_mm) : 0;
    const CircularThroat g = circular_guide(f.frequency_ghz, f.throat_mm);
    const double t = choice.wall_mm, probe = static_cast<double>(g.probe_from_short_mm);
    const double feed = static_cast<double>(g.probe_from_short_mm + g.guide_wavelength_mm / 2);
    if (f.choke)
        return choke_solid(static_cast<double>(f.throat_mm), static_cast<double>(f.depth_mm),
                           static_cast<double>(f.width_mm), static_cast<double>(f.setback_mm), t, feed, probe, probe_hole);
    return dual_mode_solid(static_cast<double>(f.throat_mm), static_cast<double>(f.mouth_mm),
                           static_cast<double>(f.step_mm), static_cast<double>(f.phasing_mm), t,
                           feed + static_cast<double>(section_margin_mm), probe, probe_hole);
}

}  // namespace

std::vector<std::string> revolved_print_notes(const RevolvedFeedShape& shape, const SaveRequest& request) {
    if (!request.model.stl) return {};
    return print_lines(revolved_solid_of(shape, request.model, request.workshop), request,
                       shape.choke ? "the cavity's floor" : "the step");
}

void save_revolved_models(const RevolvedFeedShape& shape, const std::string& stem, SaveRequest& request) {
    const ModelChoice& choice = request.model;
    if (!choice.step && !choice.stl) return;
    write_model_files(revolved_solid_of(shape, choice, request.workshop), stem, light_speed_mm_ghz / shape.frequency_ghz,
                      request);
}
