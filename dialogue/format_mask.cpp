// Placeholder: the masks are being written.
#include "dialogue/format_mask.h"

std::string format_mask(std::string_view mask, std::initializer_list<long double>) {
    return std::string(mask);
}
