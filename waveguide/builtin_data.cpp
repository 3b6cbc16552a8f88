// Placeholder: the data list is being written.
#include "waveguide/builtin_data.h"

const std::array<std::string_view, 100> BuiltinDataList{};
std::string read_data_item(int) { return {}; }
