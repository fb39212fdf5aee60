// The command line road of the long options: reads them and runs what they ask for.
#pragma once

#include <string>
#include <vector>

namespace quillmate {

// Runs the command line `args` (which UsesLongOptions accepted) and returns the exit status.
int RunLongOptions(const std::vector<std::string>& args);

}  // namespace quillmate
