// The loader of the full-wave module: found from the program's own file,
// as the window module is, so that no variable can make the program load
// other code.
#include <dlfcn.h>
#include <unistd.h>


#include "core/program_module.h"
#include "fullwave/full_wave_run.h"

namespace {

constexpr const char* module_from_program = "../lib/vantorix/vantorix-fullwave.so";

}  // namespace

bool openems_installed(const FullWaveJob& job) {
    return access(job.openems.c_str(), X_OK) == 0 && access(job.nf2ff.c_str(), X_OK) == 0;
}

namespace {

// The module, loaded once (it stays loaded: a run's strings and vectors
// are made by it); none, with the reason, when it cannot be.
void* full_wave_module(std::string& failure) {
    const std::optional<std::filesystem::path> path = program_module_path(module_from_program);
    if (!path) {
        failure = "the program cannot find its own file";
        return nullptr;
    }
    void* module = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        failure = "the full-wave module cannot be loaded (" + std::string(why ? why : path->string()) + ")";
    }
    return module;
}

}  // namespace

FullWaveRun run_full_wave(const FullWaveJob& job) {
    FullWaveRun run;
    void* module = full_wave_module(run.failure);
    if (!module) return run;
    auto entry = reinterpret_cast<RunFullWave*>(dlsym(module, run_full_wave_symbol));
    if (!entry) run.failure = "the full-wave module has no entry";
    else entry(&job, &run);
    return run;
}

FullWaveRun read_full_wave_far_field(const std::filesystem::path& folder) {
    FullWaveRun run;
    void* module = full_wave_module(run.failure);
    if (!module) return run;
    auto entry = reinterpret_cast<ReadFarField*>(dlsym(module, read_far_field_symbol));
    if (!entry) run.failure = "the full-wave module has no reader of far fields";
    else entry(folder.c_str(), &run);
    return run;
}
