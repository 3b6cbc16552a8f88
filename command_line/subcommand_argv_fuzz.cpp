// Fuzzes the subcommands' option handling as a whole: the input's bytes,
// split at NUL, are the arguments of "vantorix design" or "vantorix
// analyse" (the first byte chooses), read, checked and run to their report
// on standard output (libFuzzer's -close_fd_mask closes it). Arguments that
// would write files (--save, --plot, and their short forms and
// abbreviations) or sweep a million frequencies are left out, and so is
// --full-wave (its openEMS runs take minutes): the fuzzer must not write
// into the folders, and every input must end within its timeout. Any status but a crash, a hang or a sanitizer's report passes.
#include <cstdint>
#include <string>
#include <vector>

#include "command_line/subcommands.h"

namespace {

// Whether the argument could name --save or --plot, wholly, abbreviated or
// as a short option in a cluster.
bool writes_files(const std::string& argument) {
    if (argument.rfind("--", 0) == 0)
        return (argument.size() > 2 && (argument[2] == 's' || argument[2] == 'p')) ||
               argument.rfind("--fu", 0) == 0;  // --full-wave and its abbreviations
    if (argument.size() > 1 && argument[0] == '-')
        return argument.find_first_of("sp", 1) != std::string::npos;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::string> arguments{data[0] % 2 == 0 ? "design" : "analyse"};
    std::string current;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    arguments.push_back(current);
    if (arguments.size() > 24) return 0;
    for (const std::string& argument : arguments)
        if (writes_files(argument)) return 0;
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    run_subcommand(static_cast<int>(arguments.size()), argv.data());
    return 0;
}
