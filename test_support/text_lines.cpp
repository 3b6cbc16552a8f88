#include "test_support/text_lines.h"

#include <algorithm>
#include <sstream>

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool has_block_at(const std::vector<std::string>& lines, std::size_t first, const std::vector<std::string>& block) {
    if (first > lines.size() || block.size() > lines.size() - first) return false;
    return std::equal(block.begin(), block.end(), lines.begin() + static_cast<std::ptrdiff_t>(first));
}

std::size_t find_block(const std::vector<std::string>& lines, const std::vector<std::string>& block,
                       std::size_t from) {
    for (std::size_t first = from; first + block.size() <= lines.size(); ++first)
        if (has_block_at(lines, first, block)) return first;
    return lines.size();
}

int count_lines(const std::vector<std::string>& lines, const std::string& wanted) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), wanted));
}
