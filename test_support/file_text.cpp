#include "test_support/file_text.h"

#include <fstream>
#include <sstream>

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
