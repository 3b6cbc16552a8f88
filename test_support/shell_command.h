#pragma once
// For tests: a shell command line, where a pipeline is the simplest way
// (xwd | convert). Where only a program and its arguments are run, use
// run_command (test_support/program_run.h): it needs no quoting.
#include <string>

// The standard output of `command` run by sh; its standard error goes to
// this process's.
std::string shell_output(const std::string& command);

// `text` in single quotes for sh, each quote in it written as '\''.
std::string shell_quoted(const std::string& text);
