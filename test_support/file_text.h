#pragma once
// For tests: the whole text of a file.
#include <string>

// The bytes of the file at `path`; empty when it cannot be read.
std::string file_text(const std::string& path);
