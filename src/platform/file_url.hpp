#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavorin {

// The "file://" URL of an absolute path, with every byte outside the unreserved characters and
// "/" percent-encoded; a folder's URL ends with "/" when `isDirectory` is set.
std::string fileURL(const std::filesystem::path& path, bool isDirectory = false);

// The absolute path of a "file://" URL (with an empty or "localhost" host), percent-decoded;
// nothing for any other URL, a malformed escape or a path that is not absolute. A trailing "/"
// is kept off the result except for the root.
std::optional<std::filesystem::path> pathFromFileURL(std::string_view url);

}  // namespace tavorin
