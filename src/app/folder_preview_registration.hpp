#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/features.hpp"

namespace tavorin {

// How the folder previewer is made known to the file managers of a Linux desktop (the
// counterpart of a preview extension that the system registers and the user switches on).
// Each file manager has its own mechanism; every file written lives in the user's own folders
// and is removed again when the previewer is switched off:
// - Nemo asks the session bus for "org.nemo.Preview" when Space is pressed: a user D-Bus
//   service file starts "quillon --service" under that name.
// - Thunar: a custom action for folders in uca.xml, bound to Space in accels.scm, merged into
//   the user's files without touching their other actions or key bindings.
// - Caja and PCManFM: a file-manager action for folders (file-manager/actions).
// - Nautilus: a script in its scripts folder with a shortcut; its own Space previewer stays,
//   unless the user hands Space over: then a user D-Bus service file starts the previewer under
//   the name Nautilus calls for Space ("org.gnome.NautilusPreviewer"), for every type of file.
// Nothing claims to be the default application for folders.
enum class FileManager { nemo, thunar, caja, pcmanfm, nautilus };

struct FileManagerStatus {
  FileManager fileManager;
  std::string name;  // as the user knows it: "Nemo", "Thunar", ...
  bool installed;
  QuickLookExtensionStatus status;
  // Whether the previewer answers the file manager's own Space previewer; only for a file
  // manager that has one to hand over (Nautilus).
  std::optional<bool> takesSpace;
};

struct RegistrationPlaces {
  std::filesystem::path dataHome;    // $XDG_DATA_HOME
  std::filesystem::path configHome;  // $XDG_CONFIG_HOME
  // Where the file managers' programs are looked for ($PATH).
  std::vector<std::filesystem::path> programFolders;
};

class FolderPreviewRegistration {
 public:
  // The identifier that names our files and entries in the file managers' configuration.
  static constexpr const char* actionID = "tavorin-folder-preview";
  static constexpr const char* nemoBusName = "org.nemo.Preview";
  static constexpr const char* nautilusPreviewerBusName = "org.gnome.NautilusPreviewer";

  // `previewer` is the previewer program; when it does not exist the previewer is not
  // registered, whatever the files say.
  FolderPreviewRegistration(RegistrationPlaces places, std::filesystem::path previewer);

  // Over the file managers found on the machine: enabled when any of them offers the
  // previewer, disabled when none does, unknown when a file could not be read or understood,
  // notRegistered when the previewer program is missing or no supported file manager is there.
  QuickLookExtensionStatus current() const;
  std::vector<FileManagerStatus> fileManagers() const;

  // Registers with (or removes from) every file manager found; with `enabled` false also
  // those no longer installed. Answers nothing on success, else what failed (the other file
  // managers are still switched).
  std::optional<std::string> setEnabled(bool enabled) const;
  // The same for one file manager. Caja and PCManFM share their file: they go on and off
  // together. Switching Nautilus off also gives its Space previewer back.
  std::optional<std::string> setEnabled(FileManager fileManager, bool enabled) const;

  // Hands Nautilus' Space key to the previewer, or gives it back to Nautilus' own previewer.
  // Only while the previewer is registered with Nautilus.
  std::optional<std::string> setTakesNautilusSpace(bool takes) const;
  bool takesNautilusSpace() const;

  // Removes the desktop entry of earlier versions, which offered the previewer as an
  // application for every folder (and so could become the default for opening folders).
  void removeEarlierEntry() const;

  // The files each mechanism uses.
  std::filesystem::path nemoServiceFile() const;
  std::filesystem::path thunarActionsFile() const;
  std::filesystem::path thunarAccelsFile() const;
  std::filesystem::path fileManagerActionFile() const;
  std::filesystem::path nautilusScript() const;
  std::filesystem::path nautilusAccelsFile() const;
  std::filesystem::path nautilusPreviewerServiceFile() const;

 private:
  bool isInstalled(FileManager fileManager) const;
  QuickLookExtensionStatus statusOf(FileManager fileManager) const;
  std::optional<std::string> set(FileManager fileManager, bool enabled) const;

  RegistrationPlaces places_;
  std::filesystem::path previewer_;
};

// Thunar's files, merged as text so that everything of the user's stays byte for byte. Both
// answer nothing when the file is not in a form that can be changed safely.
std::optional<std::string> withThunarAction(const std::string& actionsXML, bool present,
                                            const std::string& command);
std::optional<std::string> withThunarAccel(const std::string& accels, bool present);

// Quotes a path as one word for a POSIX shell (and the shell-like parsers of D-Bus service
// files and Thunar commands). Nothing for a path holding a control character.
std::optional<std::string> shellQuote(const std::string& path);

}  // namespace tavorin
