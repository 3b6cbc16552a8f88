#pragma once
// The program's only stored data: 100 numeric texts. Items 1 to 60 are the
// twelve standard waveguides (five items a row), items 61 to 100 the nodes
// and weights of the 40-point Gauss-Legendre rule, alternating, smallest
// node first.

#include <array>
#include <string>
#include <string_view>

extern const std::array<std::string_view, 100> BuiltinDataList;

// The text of item n (1 to 100); empty text for any other n.
std::string read_data_item(int n);
