// The `play` subcommand of zelvorin-cli: plays a level through the play controller without a window.
#pragma once

#include <string>
#include <vector>

// The play session's usage: its arguments and the commands it reads, one a line.
extern const char* const PlayUsage;

// args are the words after "play" (FILE N ...); json selects the JSON report. Returns the exit code.
int RunPlayCommand(const std::vector<std::string>& args, bool json);
