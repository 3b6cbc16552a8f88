// Fuzzes the whole dialogue: the bytes are the keys of a piped run, the
// windows are pictures only. With VANTORIX_FUZZ_DRAWINGS=0 in the
// environment the run makes no drawings at all (the dialogue, the designs
// and the reports alone, many times as many runs a second); otherwise each
// design draws its two windows, which are then read back (so played
// through the rasteriser). After the fuzzed keys comes a fixed
// closing stream that leads any state of the dialogue to its end; every run
// must then reach the final ESC and return 0, in bounded time (libFuzzer's
// -timeout catches a run that does not end), without a sanitizer report.
//
// The closing block "\r16\rOPEY\r\x1b" ends a line being typed, answers a
// frequency or gain prompt (16 GHz lies in WG18's band) or a waveguide
// number (WG16), and its letters answer the menus: O at the title, P at P/C,
// E at E/H, any key at Y/n; the final ESC ends the run. Menus ignore the
// digits and Enter, number prompts read the letters as 0 and ask again; six
// blocks are more than any state needs.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/horn_design.h"
#include "core/program_end.h"
#include "dialogue/console.h"
#include "dialogue/program_flow.h"
#include "surface/drawing_surface.h"

namespace {

constexpr const char* closing_block = "\r16\rOPEY\r\x1b";
constexpr int closing_blocks = 6;

bool with_drawings = true;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* drawings = std::getenv("VANTORIX_FUZZ_DRAWINGS");
    with_drawings = drawings == nullptr || std::string(drawings) != "0";
    // The console ends the process when the keys run out before the final
    // ESC; make that a crash that libFuzzer records.
    at_program_end([] {
        std::fputs("dialogue_fuzz: the keys ran out before the run ended\n", stderr);
        std::abort();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string keys(reinterpret_cast<const char*>(data), size);
    for (int k = 0; k < closing_blocks; ++k) keys += closing_block;
    Console console = open_scripted_console(std::move(keys));
    DrawingSurface surface;  // never started: the windows are pictures only
    HornDesign design;
    if (run_dialogue_on(design, console, {with_drawings ? &surface : nullptr, nullptr}) != 0) std::abort();
    // Pictures are drawn when read: one pixel of each window plays its
    // whole record through the rasteriser.
    if (with_drawings)
        for (WindowHandle window = 1; picture_pixel(surface, window, 0, 0) != 0; ++window) {
        }
    return 0;
}
