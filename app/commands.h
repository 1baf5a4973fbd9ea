#pragma once
// Subcommands of the tavrosk program.

int RunSimCommand(int argc, char** argv);
