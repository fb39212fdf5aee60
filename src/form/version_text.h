// The About box's version line, from the version record the build stamps in.
#pragma once

#include <string>

namespace quillmate {

// "Version <major>.<minor> build <revision> <comment>", numbers without leading zeros.
std::string VersionText(int major, int minor, int revision, const std::string& comment);
// The same for this build's version record.
std::string VersionText();

}  // namespace quillmate
