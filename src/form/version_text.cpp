/*
 * Joins the version parts into one line: 1, 2, 3 and "beta" give "Version 1.2 build 3 beta".
 */
#include "form/version_text.h"

#include "version_info.h"

namespace quillmate {

// An empty comment leaves a space at the end.
std::string VersionText(int major, int minor, int revision, const std::string& comment) {
  return "Version " + std::to_string(major) + "." + std::to_string(minor) + " build " +
         std::to_string(revision) + " " + comment;
}

std::string VersionText() {
  return VersionText(version::kMajor, version::kMinor, version::kRevision, version::kComment);
}

}  // namespace quillmate
