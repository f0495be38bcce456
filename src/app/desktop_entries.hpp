#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/features.hpp"
#include "app/folder_preview_registration.hpp"

namespace tavorin {

// The program started at login, kept as a freedesktop autostart entry in the user's folders.

// Starting the tray program at login, through $XDG_CONFIG_HOME/autostart.
class LoginItem {
 public:
  LoginItem(std::filesystem::path autostartFolder, std::filesystem::path program);

  bool isEnabled() const;
  // Answers nothing on success, else the reason.
  std::optional<std::string> setEnabled(bool enabled) const;

  std::filesystem::path entryFile() const;

 private:
  std::filesystem::path autostart_;
  std::filesystem::path program_;
};

// Quotes a path as one argument of the Exec key of a desktop entry, as it is written in the
// file. Nothing for a path holding a control character (a newline would end the entry's line).
std::optional<std::string> desktopEntryExecQuote(const std::string& path);

}  // namespace tavorin
