#pragma once
// Running a model through openEMS and nf2ff: the full-wave module's one
// entry (built as lib/vantorix/vantorix-fullwave.so, with tinyxml2 and
// libhdf5, and loaded only by `vantorix verify`), and its loader.

#include <csignal>
#include <filesystem>
#include <string>

#include "fullwave/full_wave_result.h"
#include "fullwave/horn_model.h"

struct FullWaveJob {
    FullWaveModel model;
    std::filesystem::path folder;       // the run's files; made by the caller, empty
    std::filesystem::path openems = "/usr/bin/openEMS";
    std::filesystem::path nf2ff = "/usr/bin/nf2ff";
    bool progress = false;              // a line of progress on standard error, redrawn
    int threads = 0;                    // 0: the machine's processors
    // Set by a signal handler: the solver is stopped and the run returns.
    const volatile std::sig_atomic_t* cancel = nullptr;
};

// The entry of the module, extern "C" so that the loader finds it by name.
extern "C" void vantorix_run_full_wave(const FullWaveJob* job, FullWaveRun* run);
using RunFullWave = void(const FullWaveJob*, FullWaveRun*);
inline constexpr const char* run_full_wave_symbol = "vantorix_run_full_wave";

// Loads the module from beside the program (../lib/vantorix/ from its
// file, never from the environment) and runs the job; the run's failure
// says when the module cannot be loaded.
FullWaveRun run_full_wave(const FullWaveJob& job);

// The far field a run kept in its folder (far_cuts.h5, nf2ff's file of the
// two plane cuts): the run's e_plane and h_plane, or its failure. Through
// the module, which alone links libhdf5.
extern "C" void vantorix_read_far_field(const char* folder, FullWaveRun* run);
using ReadFarField = void(const char*, FullWaveRun*);
inline constexpr const char* read_far_field_symbol = "vantorix_read_far_field";
FullWaveRun read_full_wave_far_field(const std::filesystem::path& folder);

// True when the solver and the far-field tool are installed.
bool openems_installed(const FullWaveJob& job);
