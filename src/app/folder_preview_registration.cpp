#include "app/folder_preview_registration.hpp"

#include <array>

#include "app/desktop_entries.hpp"
#include "platform/build_info.hpp"
#include "platform/file_io.hpp"

namespace tavorin {

namespace fs = std::filesystem;

namespace {

// Every file we write carries this mark; a file without it is the user's and is never
// changed or removed.
const std::string kMark = FolderPreviewRegistration::actionID;
const std::string kActionName = "Preview Folder";
const std::string kThunarAccelPath =
    std::string("<Actions>/ThunarActions/uca-action-") + FolderPreviewRegistration::actionID;
// Thunar's Space previews the folder; Nautilus keeps Space for its own previewer.
const std::string kThunarAccelLine = "(gtk_accel_path \"" + kThunarAccelPath + "\" \"space\")\n";
const std::string kNautilusAccelLine = "<Shift>space " + kActionName + "\n";

struct Known {
  FileManager fileManager;
  const char* name;
  std::array<const char*, 2> programs;
};
constexpr std::array<Known, 5> kKnown{{
    {FileManager::nemo, "Nemo", {"nemo", nullptr}},
    {FileManager::thunar, "Thunar", {"thunar", nullptr}},
    {FileManager::caja, "Caja", {"caja", nullptr}},
    {FileManager::pcmanfm, "PCManFM", {"pcmanfm", "pcmanfm-qt"}},
    {FileManager::nautilus, "Nautilus", {"nautilus", nullptr}},
}};

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string xmlEscaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

enum class FileState { missing, ours, foreign, unreadable };

FileState stateOf(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return ec ? FileState::unreadable : FileState::missing;
  const auto text = readFile(file);
  if (!text) return FileState::unreadable;
  return contains(*text, kMark) ? FileState::ours : FileState::foreign;
}

std::optional<std::string> writeOurs(const fs::path& file, const std::string& text) {
  if (stateOf(file) == FileState::foreign) {
    return file.string() + ": a file of another program is there; it was left as it is";
  }
  std::string error;
  if (!writeFileAtomically(file, text, &error)) return error;
  return std::nullopt;
}

std::optional<std::string> removeOurs(const fs::path& file) {
  if (stateOf(file) != FileState::ours) return std::nullopt;
  std::error_code ec;
  fs::remove(file, ec);
  if (ec) return file.string() + ": " + ec.message();
  return std::nullopt;
}

// Reads `file` (empty when missing), lets `change` rewrite it, and writes it back only when it
// changed. A file that cannot be read or changed safely is left alone.
template <typename Change>
std::optional<std::string> editFile(const fs::path& file, Change change) {
  std::error_code ec;
  const bool exists = fs::exists(file, ec);
  if (ec) return file.string() + ": " + ec.message();
  std::string text;
  if (exists) {
    const auto read = readFile(file);
    if (!read) return file.string() + ": cannot be read";
    text = *read;
  }
  const auto changed = change(text);
  if (!changed) return file.string() + ": not in a form that can be changed safely";
  if (*changed == text) return std::nullopt;
  std::string error;
  if (!writeFileAtomically(file, *changed, &error)) return error;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> shellQuote(const std::string& path) {
  std::string quoted = "'";
  for (char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::optional<std::string> withThunarAction(const std::string& actionsXML, bool present,
                                            const std::string& command) {
  std::string text = actionsXML;
  if (text.empty()) {
    if (!present) return text;
    text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n";
  }
  const std::string idTag = "<unique-id>" + kMark + "</unique-id>";
  const auto id = text.find(idTag);
  if (id != std::string::npos) {
    // Take out our action, from the start of its line to the end of its closing line.
    const auto open = text.rfind("<action>", id);
    const auto close = text.find("</action>", id);
    if (open == std::string::npos || close == std::string::npos) return std::nullopt;
    auto start = open;
    while (start > 0 && (text[start - 1] == ' ' || text[start - 1] == '\t'))
      --start;
    auto end = close + std::string_view("</action>").size();
    if (end < text.size() && text[end] == '\n') ++end;
    text.erase(start, end - start);
  }
  if (!present) return text;
  const auto closing = text.rfind("</actions>");
  if (closing == std::string::npos) return std::nullopt;
  const std::string action =
      "<action>\n"
      "\t<icon>folder</icon>\n"
      "\t<name>" +
      kActionName +
      "</name>\n"
      "\t<submenu></submenu>\n"
      "\t" +
      idTag +
      "\n"
      "\t<command>" +
      xmlEscaped(command) +
      "</command>\n"
      "\t<description>Show what the folder holds, with sizes and thumbnails</description>\n"
      "\t<range>1</range>\n"
      "\t<patterns>*</patterns>\n"
      "\t<directories/>\n"
      "</action>\n";
  text.insert(closing, action);
  return text;
}

std::optional<std::string> withThunarAccel(const std::string& accels, bool present) {
  std::string text = accels;
  for (auto at = text.find(kThunarAccelLine); at != std::string::npos;
       at = text.find(kThunarAccelLine)) {
    text.erase(at, kThunarAccelLine.size());
  }
  if (present) {
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += kThunarAccelLine;
  }
  return text;
}

FolderPreviewRegistration::FolderPreviewRegistration(RegistrationPlaces places, fs::path previewer)
    : places_(std::move(places)), previewer_(std::move(previewer)) {}

fs::path FolderPreviewRegistration::nemoServiceFile() const {
  return places_.dataHome / "dbus-1" / "services" / (std::string(nemoBusName) + ".service");
}
fs::path FolderPreviewRegistration::thunarActionsFile() const {
  return places_.configHome / "Thunar" / "uca.xml";
}
fs::path FolderPreviewRegistration::thunarAccelsFile() const {
  return places_.configHome / "Thunar" / "accels.scm";
}
fs::path FolderPreviewRegistration::fileManagerActionFile() const {
  return places_.dataHome / "file-manager" / "actions" / (kMark + ".desktop");
}
fs::path FolderPreviewRegistration::nautilusScript() const {
  return places_.dataHome / "nautilus" / "scripts" / kActionName;
}
fs::path FolderPreviewRegistration::nautilusAccelsFile() const {
  return places_.configHome / "nautilus" / "scripts-accels";
}
fs::path FolderPreviewRegistration::nautilusPreviewerServiceFile() const {
  return places_.dataHome / "dbus-1" / "services" /
         (std::string(nautilusPreviewerBusName) + ".service");
}

bool FolderPreviewRegistration::isInstalled(FileManager fileManager) const {
  for (const Known& known : kKnown) {
    if (known.fileManager != fileManager) continue;
    for (const char* program : known.programs) {
      if (program == nullptr) continue;
      for (const fs::path& folder : places_.programFolders) {
        std::error_code ec;
        if (fs::is_regular_file(folder / program, ec)) return true;
      }
    }
  }
  return false;
}

QuickLookExtensionStatus FolderPreviewRegistration::statusOf(FileManager fileManager) const {
  auto fromFile = [](const fs::path& file) {
    switch (stateOf(file)) {
      case FileState::ours:
        return QuickLookExtensionStatus::enabled;
      case FileState::unreadable:
        return QuickLookExtensionStatus::unknown;
      default:
        return QuickLookExtensionStatus::disabled;
    }
  };
  switch (fileManager) {
    case FileManager::nemo:
      return fromFile(nemoServiceFile());
    case FileManager::caja:
    case FileManager::pcmanfm:
      return fromFile(fileManagerActionFile());
    case FileManager::nautilus:
      return fromFile(nautilusScript());
    case FileManager::thunar: {
      std::error_code ec;
      if (!fs::exists(thunarActionsFile(), ec)) {
        return ec ? QuickLookExtensionStatus::unknown : QuickLookExtensionStatus::disabled;
      }
      const auto text = readFile(thunarActionsFile());
      if (!text) return QuickLookExtensionStatus::unknown;
      return contains(*text, "<unique-id>" + kMark + "</unique-id>")
                 ? QuickLookExtensionStatus::enabled
                 : QuickLookExtensionStatus::disabled;
    }
  }
  return QuickLookExtensionStatus::unknown;
}

std::vector<FileManagerStatus> FolderPreviewRegistration::fileManagers() const {
  std::vector<FileManagerStatus> all;
  std::error_code ec;
  const bool hasPreviewer = fs::is_regular_file(previewer_, ec);
  for (const Known& known : kKnown) {
    std::optional<bool> takesSpace;
    if (known.fileManager == FileManager::nautilus)
      takesSpace = hasPreviewer && takesNautilusSpace();
    all.push_back(
        {known.fileManager, known.name, isInstalled(known.fileManager),
         hasPreviewer ? statusOf(known.fileManager) : QuickLookExtensionStatus::notRegistered,
         takesSpace});
  }
  return all;
}

QuickLookExtensionStatus FolderPreviewRegistration::current() const {
  bool anyInstalled = false;
  bool anyUnknown = false;
  for (const FileManagerStatus& each : fileManagers()) {
    if (!each.installed) continue;
    anyInstalled = true;
    if (each.status == QuickLookExtensionStatus::notRegistered) return each.status;
    if (each.status == QuickLookExtensionStatus::enabled) return each.status;
    if (each.status == QuickLookExtensionStatus::unknown) anyUnknown = true;
  }
  if (!anyInstalled) return QuickLookExtensionStatus::notRegistered;
  return anyUnknown ? QuickLookExtensionStatus::unknown : QuickLookExtensionStatus::disabled;
}

std::optional<std::string> FolderPreviewRegistration::set(FileManager fileManager,
                                                          bool enabled) const {
  const auto program = shellQuote(previewer_.string());
  const auto execProgram = desktopEntryExecQuote(previewer_.string());
  if (enabled && (!program || !execProgram)) {
    return previewer_.string() + ": a program path with a control character cannot be registered";
  }
  switch (fileManager) {
    case FileManager::nemo:
      if (!enabled) return removeOurs(nemoServiceFile());
      return writeOurs(nemoServiceFile(), "# " + kMark +
                                              ": Nemo's Space previews folders with Quillon\n"
                                              "[D-BUS Service]\n"
                                              "Name=" +
                                              nemoBusName + "\nExec=" + *program + " --service\n");
    case FileManager::caja:
    case FileManager::pcmanfm:
      if (!enabled) return removeOurs(fileManagerActionFile());
      return writeOurs(fileManagerActionFile(), "# " + kMark +
                                                    "\n"
                                                    "[Desktop Entry]\n"
                                                    "Type=Action\n"
                                                    "Name=" +
                                                    kActionName +
                                                    "\n"
                                                    "Icon=folder\n"
                                                    "Profiles=folder;\n"
                                                    "\n"
                                                    "[X-Action-Profile folder]\n"
                                                    "Name=" +
                                                    kActionName +
                                                    "\n"
                                                    "MimeTypes=inode/directory;\n"
                                                    "SelectionCount==1\n"
                                                    "Exec=" +
                                                    *execProgram + " %f\n");
    case FileManager::nautilus: {
      if (!enabled) {
        if (auto error = removeOurs(nautilusPreviewerServiceFile())) return error;
      }
      if (auto error = editFile(nautilusAccelsFile(), [enabled](const std::string& text) {
            std::string changed = text;
            for (auto at = changed.find(kNautilusAccelLine); at != std::string::npos;
                 at = changed.find(kNautilusAccelLine)) {
              changed.erase(at, kNautilusAccelLine.size());
            }
            if (enabled) {
              if (!changed.empty() && changed.back() != '\n') changed += '\n';
              changed += kNautilusAccelLine;
            }
            return std::optional<std::string>(changed);
          })) {
        return error;
      }
      if (!enabled) return removeOurs(nautilusScript());
      // Nautilus runs the script in the shown folder with the selected names as arguments.
      if (auto error = writeOurs(nautilusScript(), "#!/bin/sh\n# " + kMark +
                                                       ": previews the selected folder\n"
                                                       "exec " +
                                                       *program + " \"$1\"\n")) {
        return error;
      }
      std::error_code ec;
      fs::permissions(nautilusScript(), fs::perms::owner_exec | fs::perms::group_exec,
                      fs::perm_options::add, ec);
      if (ec) return nautilusScript().string() + ": " + ec.message();
      return std::nullopt;
    }
    case FileManager::thunar: {
      const std::string command = enabled ? *program + " %f" : std::string();
      if (auto error = editFile(thunarActionsFile(), [&](const std::string& text) {
            return withThunarAction(text, enabled, command);
          })) {
        return error;
      }
      return editFile(thunarAccelsFile(),
                      [&](const std::string& text) { return withThunarAccel(text, enabled); });
    }
  }
  return std::nullopt;
}

std::optional<std::string> FolderPreviewRegistration::setEnabled(bool enabled) const {
  std::optional<std::string> firstError;
  for (const Known& known : kKnown) {
    if (enabled && !isInstalled(known.fileManager)) continue;
    // Caja and PCManFM share one file: it goes only when neither of them wants it.
    if (!enabled || known.fileManager != FileManager::pcmanfm || !isInstalled(FileManager::caja)) {
      if (auto error = set(known.fileManager, enabled); error && !firstError) firstError = error;
    }
  }
  return firstError;
}

std::optional<std::string> FolderPreviewRegistration::setEnabled(FileManager fileManager,
                                                                 bool enabled) const {
  return set(fileManager, enabled);
}

bool FolderPreviewRegistration::takesNautilusSpace() const {
  return stateOf(nautilusPreviewerServiceFile()) == FileState::ours;
}

std::optional<std::string> FolderPreviewRegistration::setTakesNautilusSpace(bool takes) const {
  if (!takes) return removeOurs(nautilusPreviewerServiceFile());
  if (statusOf(FileManager::nautilus) != QuickLookExtensionStatus::enabled) {
    return std::string("Folder Preview is not on for Nautilus");
  }
  const auto program = shellQuote(previewer_.string());
  if (!program) {
    return previewer_.string() + ": a program path with a control character cannot be registered";
  }
  return writeOurs(nautilusPreviewerServiceFile(),
                   "# " + kMark +
                       ": Nautilus' Space previews with Quillon, as the user chose\n"
                       "[D-BUS Service]\n"
                       "Name=" +
                       nautilusPreviewerBusName + "\nExec=" + *program + " --service\n");
}

void FolderPreviewRegistration::removeEarlierEntry() const {
  const fs::path entry = places_.dataHome / "applications" /
                         (std::string(build::bundleIdentifier) + ".FolderPreview.desktop");
  const auto text = readFile(entry);
  if (text && contains(*text, "MimeType=inode/directory;") && contains(*text, "Name=Quillon")) {
    std::error_code ec;
    fs::remove(entry, ec);
  }
}

}  // namespace tavorin
