// A file being written when a signal ends the program.

#include "documents/file_output.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/program_end.h"
#include "test_support/scratch_folder.h"

namespace fs = std::filesystem;

// A signal that ends the program while a file is half written leaves the
// folder as it was: the temporary file goes, the name is not made.
TEST(SavedFile, SignalEndWhileWritingLeavesNoTemporaryFile) {
    const ScratchFolder scratch("/tmp/vantorix-signal-end-");
    const fs::path folder = fs::path(scratch.path) / "saved";
    fs::create_directories(folder);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OutputFile out = open_output_file(folder / "pyramidal-template.pdf");
        write_output(out, "%PDF-1.5\n", 9);
        std::fflush(out.file);
        end_program_on_signal(SIGTERM);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_TRUE(fs::is_empty(folder)) << fs::begin(fs::directory_iterator(folder))->path();
}
