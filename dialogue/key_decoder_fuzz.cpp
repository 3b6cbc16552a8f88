// Fuzzes the key decoder on arbitrary byte streams, as a terminal and as
// piped input. The first byte chooses the kind and how the stream is cut
// into reads; the keys must not depend on the cuts, and every key must have
// one of the two shapes that the console hands on.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/key_decoder.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

// One character, or NUL and a scan code.
bool is_key_shape(const std::string& key) {
    return key.size() == 1 || (key.size() == 2 && key[0] == '\0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const KeyBytes kind = (data[0] & 1) ? KeyBytes::plain : KeyBytes::terminal;
    const std::size_t piece = 1 + (data[0] >> 1);  // 1 to 128 bytes a read
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    // All bytes in one read, then the timeout.
    KeyDecoder whole;
    whole.kind = kind;
    std::vector<std::string> whole_keys;
    decode_key_bytes(whole, bytes, whole_keys);
    finish_key_bytes(whole, whole_keys);
    require(!key_sequence_pending(whole));

    // The same bytes in reads of `piece` bytes.
    KeyDecoder cut;
    cut.kind = kind;
    std::vector<std::string> cut_keys;
    for (std::size_t at = 0; at < bytes.size(); at += piece) decode_key_bytes(cut, bytes.substr(at, piece), cut_keys);
    finish_key_bytes(cut, cut_keys);
    require(cut_keys == whole_keys);

    // No more keys than bytes, and each of a shape the console knows. A plain
    // stream has no sequences: every key is a single character.
    require(whole_keys.size() <= bytes.size());
    for (const std::string& key : whole_keys) {
        require(is_key_shape(key));
        if (kind == KeyBytes::plain) require(key.size() == 1);
    }
    return 0;
}
