#pragma once
// Subcommands of the program: `tavrosk <name> ...` runs the function with argv[0] = "<name>"
// and the subcommand's own arguments after it. Each returns the exit status.

// `tavrosk sim`: the headless campaign runner.
int RunSimCommand(int argc, char** argv);
