#include "drawing/file_output.h"

#include <cerrno>
#include <cstring>

namespace {

std::string reason_of(int error) { return std::strerror(error != 0 ? error : EIO); }

}  // namespace

OutputFile open_output_file(const std::filesystem::path& path) {
    OutputFile out;
    errno = 0;
    out.file = std::fopen(path.c_str(), "wb");
    if (out.file == nullptr) out.failure = reason_of(errno);
    return out;
}

void write_output(OutputFile& out, const void* data, std::size_t size) {
    if (out.file == nullptr || !out.failure.empty() || size == 0) return;
    errno = 0;
    if (std::fwrite(data, 1, size, out.file) != size) out.failure = reason_of(errno);
}

std::string close_output_file(OutputFile& out) {
    if (out.file != nullptr) {
        errno = 0;
        const bool flushed = std::fflush(out.file) == 0;
        const int flush_error = errno;
        errno = 0;
        const bool closed = std::fclose(out.file) == 0;
        if (out.failure.empty() && !flushed) out.failure = reason_of(flush_error);
        if (out.failure.empty() && !closed) out.failure = reason_of(errno);
        out.file = nullptr;
    }
    return out.failure;
}

cairo_status_t write_output_for_cairo(void* closure, const unsigned char* data, unsigned int length) {
    OutputFile& out = *static_cast<OutputFile*>(closure);
    write_output(out, data, length);
    return out.failure.empty() ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}
