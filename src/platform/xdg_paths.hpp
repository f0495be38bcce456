#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/process_info.hpp"

namespace tavorin {

// The per-user folders of the XDG base directory convention. A relative or empty variable is
// ignored, as the convention asks; without HOME the current folder stands in.
std::filesystem::path xdgConfigHome(const ProcessInfo& process);
std::filesystem::path xdgDataHome(const ProcessInfo& process);
// $XDG_RUNTIME_DIR; without it, a folder of this user's own that no other user can enter
// ("tavorin-<uid>" in the temporary folder, else "tavorin/runtime" in the cache folder), created
// with rights 0700 and checked. Nothing when no such folder can be had; `error` then says why.
std::optional<std::filesystem::path> xdgRuntimeDir(const ProcessInfo& process,
                                                   std::string* error = nullptr);
std::filesystem::path xdgCacheHome(const ProcessInfo& process);

}  // namespace tavorin
