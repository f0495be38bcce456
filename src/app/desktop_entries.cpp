#include "app/desktop_entries.hpp"

#include <sstream>

#include "platform/build_info.hpp"
#include "platform/file_io.hpp"

namespace tavorin {

namespace fs = std::filesystem;

std::optional<std::string> desktopEntryExecQuote(const std::string& path) {
  // Two sets of rules apply one after the other. Inside a double-quoted argument the characters
  // ", `, $ and the backslash are escaped with a backslash; the value is then a desktop entry
  // string, in which every backslash is written twice. "%" is doubled because it would start a
  // field code.
  std::string quoted = "\"";
  for (char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
    if (c == '"' || c == '`' || c == '$') quoted += "\\\\";
    if (c == '\\') quoted += "\\\\\\";
    quoted += c;
    if (c == '%') quoted += '%';
  }
  return quoted + "\"";
}

LoginItem::LoginItem(fs::path autostartFolder, fs::path program)
    : autostart_(std::move(autostartFolder)), program_(std::move(program)) {}

fs::path LoginItem::entryFile() const {
  return autostart_ / (std::string(build::bundleIdentifier) + ".desktop");
}

namespace {

// Whether an autostart entry's "[Desktop Entry]" group switches it off: "Hidden=true" (the
// entry counts as deleted) or "X-GNOME-Autostart-enabled=false" (GNOME's and others' switch).
bool isSwitchedOffAutostart(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  bool inMainGroup = false;
  auto trim = [](std::string value) {
    const auto first = value.find_first_not_of(" \t\r");
    const auto last = value.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
  };
  while (std::getline(lines, line)) {
    line = trim(line);
    if (line.starts_with('[')) {
      inMainGroup = line == "[Desktop Entry]";
      continue;
    }
    const auto equals = line.find('=');
    if (!inMainGroup || equals == std::string::npos) continue;
    const std::string key = trim(line.substr(0, equals));
    const std::string value = trim(line.substr(equals + 1));
    if ((key == "Hidden" && value == "true") ||
        (key == "X-GNOME-Autostart-enabled" && value == "false")) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool LoginItem::isEnabled() const {
  const auto text = readFile(entryFile());
  return text && !isSwitchedOffAutostart(*text);
}

std::optional<std::string> LoginItem::setEnabled(bool enabled) const {
  if (!enabled) {
    std::error_code ec;
    fs::remove(entryFile(), ec);
    if (ec) return entryFile().string() + ": " + ec.message();
    return std::nullopt;
  }
  const auto exec = desktopEntryExecQuote(program_.string());
  if (!exec)
    return program_.string() + ": a program path with a control character cannot start at login";
  const std::string entry =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=Tavorin\n"
      "Exec=" +
      *exec +
      "\n"
      "Terminal=false\n"
      "X-GNOME-Autostart-enabled=true\n";
  std::string error;
  if (!writeFileAtomically(entryFile(), entry, &error)) return error;
  return std::nullopt;
}

}  // namespace tavorin
