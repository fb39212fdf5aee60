// Taking paths apart and putting them together, in the Windows style (only the backslash
// separates folders; drive colons) or the POSIX style ('/' plays the backslash's role).
// None of these touches the file system or fails.
#pragma once

#include <string>
#include <string_view>

namespace quillmate {

enum class PathStyle { kWindows, kPosix };

#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::kWindows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::kPosix;
#endif

// The part after the last separator; the whole path when it holds none.
std::string FileNameOf(std::string_view path, PathStyle style = kNativePathStyle);
// FileNameOf cut just before its first dot.
std::string BaseNameOf(std::string_view path, PathStyle style = kNativePathStyle);
// From the last dot of the whole path to its end, the dot included; empty when none.
std::string ExtensionOf(std::string_view path, PathStyle style = kNativePathStyle);
// Up to and including the last separator (or, Windows style, the first colon); else empty.
std::string FolderOf(std::string_view path, PathStyle style = kNativePathStyle);
// The folder without one trailing separator, one separator, the name without one leading.
std::string JoinPath(std::string_view folder, std::string_view name,
                     PathStyle style = kNativePathStyle);

}  // namespace quillmate
