// The command line road of the long options: reads them and runs what they ask for.
#pragma once

#include <string>
#include <vector>

#include "app/front_end.h"

namespace quillmate {

// Runs the command line `args` (which UsesLongOptions accepted) and returns the exit status.
int RunLongOptions(const std::vector<std::string>& args, FrontEnd& front_end);

}  // namespace quillmate
