#pragma once
// For tests: a fresh folder under /tmp, removed with all it holds when the
// test is done with it.
#include <string>

struct ScratchFolder {
    std::string path;  // empty when the folder could not be made
    // A folder named `prefix` and six random characters.
    explicit ScratchFolder(const std::string& prefix);
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();
    // The path of `name` in the folder.
    std::string file(const std::string& name) const { return path + "/" + name; }
};
