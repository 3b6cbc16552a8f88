#pragma once
// For tests: a transcript or screen as lines, and blocks of lines in it.
#include <cstddef>
#include <string>
#include <vector>

// The lines of `text`, without their line ends; a last line without an end
// counts, an empty text has none.
std::vector<std::string> lines_of(const std::string& text);

// True when `block` stands in `lines` as consecutive lines from `first`.
bool has_block_at(const std::vector<std::string>& lines, std::size_t first, const std::vector<std::string>& block);

// Where `block` first stands in `lines` at or after `from`, or lines.size().
std::size_t find_block(const std::vector<std::string>& lines, const std::vector<std::string>& block,
                       std::size_t from = 0);

// How many of `lines` are `wanted`.
int count_lines(const std::vector<std::string>& lines, const std::string& wanted);

// The lines that a terminal without cursor addressing shows of `bytes`: a
// line feed starts a line, a carriage return and a backspace move back on
// it, a character overwrites; each line without its trailing blanks, and no
// empty lines at the end.
std::vector<std::string> plain_terminal_lines(const std::string& bytes);
