#pragma once

#include <filesystem>
#include <string>

namespace tavorin::sim {

// How the simulated file manager names a folder in titles and the sidebar: its last component,
// or the whole path for the root.
std::string displayName(const std::filesystem::path& folder);

}  // namespace tavorin::sim
