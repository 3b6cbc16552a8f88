#include "command_line/probe_cache.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "documents/file_output.h"

namespace {

// The key's file name: FNV-1a (64 bits) of the key, the same on every
// machine and build (std::hash is not).
std::string file_name(const std::string& key) {
    unsigned long long h = 1469598103934665603ull;
    for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
    char name[40];
    std::snprintf(name, sizeof name, "probe-%016llx.json", h);
    return name;
}

}  // namespace

std::filesystem::path probe_cache_folder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "vantorix";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::filesystem::path(home) / ".cache" / "vantorix";
    return {};
}

std::optional<ProbeMatch> cached_probe_match(const std::string& key) {
    const std::filesystem::path folder = probe_cache_folder();
    if (folder.empty()) return std::nullopt;
    std::ifstream in(folder / file_name(key));
    if (!in) return std::nullopt;
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || j.value("key", std::string()) != key || !j.contains("trials") ||
        !j["trials"].is_array())
        return std::nullopt;
    ProbeMatch match;
    match.best = j.value("best", -1);
    for (const nlohmann::json& t : j["trials"]) {
        if (!t.is_object()) return std::nullopt;
        ProbeTrial trial;
        trial.pin_length_mm = t.value("pin_length_mm", 0.0);
        trial.short_distance_mm = t.value("short_distance_mm", 0.0);
        trial.worst_return_loss_db = t.value("worst_return_loss_db", 0.0);
        trial.centre_return_loss_db = t.value("centre_return_loss_db", 0.0);
        trial.seconds = t.value("seconds", 0.0);
        trial.failure = t.value("failure", std::string());
        if (t.contains("band_ghz") && t["band_ghz"].is_array()) trial.band_ghz = t["band_ghz"].get<std::vector<double>>();
        if (t.contains("s11_db") && t["s11_db"].is_array()) trial.s11_db = t["s11_db"].get<std::vector<double>>();
        match.trials.push_back(trial);
    }
    if (match.best < 0 || match.best >= static_cast<int>(match.trials.size())) return std::nullopt;
    // The cascade's horn: its reflection (re, im) at the trials' frequencies.
    if (j.contains("horn_reflection") && j["horn_reflection"].is_array()) {
        for (const nlohmann::json& g : j["horn_reflection"]) {
            if (!g.is_array() || g.size() != 2 || !g[0].is_number() || !g[1].is_number()) return std::nullopt;
            match.horn_reflection.emplace_back(g[0].get<double>(), g[1].get<double>());
        }
        match.horn_plane_z_mm = j.value("horn_plane_z_mm", 0.0);
        match.horn_seconds = j.value("horn_seconds", 0.0);
    }
    return match;
}

void keep_probe_match(const std::string& key, const ProbeMatch& match) {
    const std::filesystem::path folder = probe_cache_folder();
    if (folder.empty() || match.best < 0) return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return;
    nlohmann::json j;
    j["key"] = key;
    j["best"] = match.best;
    j["trials"] = nlohmann::json::array();
    for (const ProbeTrial& t : match.trials)
        j["trials"].push_back({{"pin_length_mm", t.pin_length_mm},
                               {"short_distance_mm", t.short_distance_mm},
                               {"worst_return_loss_db", std::isfinite(t.worst_return_loss_db) ? t.worst_return_loss_db : -1e9},
                               {"centre_return_loss_db", t.centre_return_loss_db},
                               {"seconds", t.seconds},
                               {"failure", t.failure},
                               {"band_ghz", t.band_ghz},
                               {"s11_db", t.s11_db}});
    if (!match.horn_reflection.empty()) {
        j["horn_reflection"] = nlohmann::json::array();
        for (const std::complex<double>& g : match.horn_reflection) j["horn_reflection"].push_back({g.real(), g.imag()});
        j["horn_plane_z_mm"] = match.horn_plane_z_mm;
        j["horn_seconds"] = match.horn_seconds;
    }
    const std::string text = j.dump(1) + "\n";
    OutputFile out = open_output_file(folder / file_name(key));
    write_output(out, text.data(), text.size());
    close_output_file(out);
}
