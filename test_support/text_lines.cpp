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

std::vector<std::string> plain_terminal_lines(const std::string& bytes) {
    std::vector<std::string> lines(1);
    std::size_t column = 0;
    for (char c : bytes) {
        if (c == '\n') {
            lines.emplace_back();
            column = 0;
        } else if (c == '\r') {
            column = 0;
        } else if (c == '\b') {
            if (column > 0) --column;
        } else {
            std::string& line = lines.back();
            if (line.size() <= column) line.resize(column + 1, ' ');
            line[column++] = c;
        }
    }
    for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}
