#include "command_line/probe_cache.h"

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "test_support/scratch_folder.h"

// A match kept is read back whole under its key (with the cascade's horn
// reflection, to the last bit); another key, or a file damaged on the
// disk, reads as none.
TEST(ProbeCache, AMatchKeptIsReadBackUnderItsKeyAlone) {
    ScratchFolder cache("vantorix-probe-cache-");
    setenv("XDG_CACHE_HOME", cache.path.c_str(), 1);
    EXPECT_EQ(probe_cache_folder(), std::filesystem::path(cache.path) / "vantorix");
    ProbeMatch match;
    match.best = 1;
    for (double pin : {7.2, 6.6}) {
        ProbeTrial t;
        t.pin_length_mm = pin;
        t.short_distance_mm = 10.4;
        t.worst_return_loss_db = pin < 7 ? 24.5 : 18.25;
        t.band_ghz = {10.06, 10.368, 10.68};
        t.s11_db = {-24.5, -31, -25};
        match.trials.push_back(t);
    }
    match.horn_reflection = {{0.1323, -0.0417}, {-0.1, 0.0123456789012345}};
    match.horn_plane_z_mm = -9.332179793632362;
    const std::string key = "pyramidal WG16 A 129.5 B 100.4 L 150 band 10.057-10.679 SMA normal";
    EXPECT_FALSE(cached_probe_match(key));
    keep_probe_match(key, match);
    const std::optional<ProbeMatch> back = cached_probe_match(key);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->best, 1);
    ASSERT_EQ(back->trials.size(), 2u);
    EXPECT_EQ(back->trials[1].pin_length_mm, 6.6);
    EXPECT_EQ(back->trials[1].s11_db, match.trials[1].s11_db);
    EXPECT_EQ(back->horn_reflection, match.horn_reflection);
    EXPECT_EQ(back->horn_plane_z_mm, match.horn_plane_z_mm);
    EXPECT_FALSE(cached_probe_match(key + " fine"));
    for (const auto& entry : std::filesystem::directory_iterator(probe_cache_folder())) std::ofstream(entry.path()) << "{\"key\": 1";
    EXPECT_FALSE(cached_probe_match(key));
    unsetenv("XDG_CACHE_HOME");
}
