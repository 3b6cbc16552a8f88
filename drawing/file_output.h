#pragma once
// Writing one file of the saved drawings, with the reason when it fails:
// the file is opened as a plain path (never through a shell), replaced when
// it exists, and written through a sink that Cairo's stream writers accept.

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

struct OutputFile {
    std::FILE* file = nullptr;
    std::string failure;  // why the file could not be written; empty while all is well
};

// Opens (creating or replacing) the file for writing.
OutputFile open_output_file(const std::filesystem::path& path);

// Appends bytes; the first failure is kept and later writes do nothing.
void write_output(OutputFile& out, const void* data, std::size_t size);

// Flushes and closes; returns the failure, empty when the file was written whole.
std::string close_output_file(OutputFile& out);

// A cairo_write_func_t over an OutputFile passed as the closure.
cairo_status_t write_output_for_cairo(void* closure, const unsigned char* data, unsigned int length);
