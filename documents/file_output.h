#pragma once
// Writing one file of the saved drawings, with the reason when it fails.
// The bytes go to a new temporary file beside the file's name (made with
// O_EXCL and O_NOFOLLOW, mode 0644 less the umask); once they are all
// written and flushed to the disk, the temporary file is renamed over the
// name. So the name is never opened: a symlink there is replaced, not
// followed, a hard link's other names keep their content, a FIFO cannot
// block, and an earlier file stays whole until its replacement is complete.
// A file that fails leaves no temporary file behind.

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

struct OutputFile {
    std::filesystem::path path;  // the name the file gets once written whole
    std::string temporary_name;  // the temporary file's name in the folder; empty when there is none
    int folder = -1;             // the folder, opened as a path, for creating and renaming in it
    std::FILE* file = nullptr;   // the temporary file, open for writing
    std::string failure;         // why the file could not be written; empty while all is well
    int unfinished = -1;         // its number among the files that a signal's end removes
};

// Creates the temporary file for `path`, whose folder must exist.
OutputFile open_output_file(const std::filesystem::path& path);

// Appends bytes; the first failure is kept and later writes do nothing.
void write_output(OutputFile& out, const void* data, std::size_t size);

// Flushes the temporary file to the disk, closes it and renames it over the
// name; when anything failed, removes it instead. Returns the failure, empty
// when the file was written whole.
std::string close_output_file(OutputFile& out);

// A cairo_write_func_t over an OutputFile passed as the closure.
cairo_status_t write_output_for_cairo(void* closure, const unsigned char* data, unsigned int length);
