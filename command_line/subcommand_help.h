#pragma once
// The --help texts of the subcommands: what each does, its options and its
// exit statuses, in lines of at most 104 characters.

extern const char design_help[];
extern const char analyse_help[];
extern const char sweep_help[];
extern const char verify_help[];
extern const char feed_help[];
