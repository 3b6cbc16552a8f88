#pragma once
// The probe matches already run, kept in the user's cache folder
// ($XDG_CACHE_HOME/vantorix, else ~/.cache/vantorix) by what decides them
// (the horn's dimensions, the guide, the band, the connector, the mesh), so
// that saving the same design again runs nothing. A file that cannot be
// read, or holds another key, is as none; one that cannot be written costs
// only the next save's runs.

#include <filesystem>
#include <optional>
#include <string>

#include "refinement/probe_match.h"

// The cache's folder; empty when neither XDG_CACHE_HOME (absolute) nor HOME is set.
std::filesystem::path probe_cache_folder();

// The match kept under the key, with its trials; none when there is none.
std::optional<ProbeMatch> cached_probe_match(const std::string& key);

// Keeps the match under the key (written whole or not at all).
void keep_probe_match(const std::string& key, const ProbeMatch& match);
