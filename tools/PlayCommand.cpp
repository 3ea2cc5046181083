// The play subcommand: runs the play controller headless.
#include "tools/PlayCommand.h"

#include <iostream>

int RunPlayCommand(const std::vector<std::string>&, bool) {
    std::cerr << "play: not available yet\n";
    return 2;
}
