// The folder previewer: shows what one folder holds, as a list or a grid with sizes and
// thumbnails, in a window that Escape or Space closes. File managers start it on a folder
// through its desktop entry ("Open With Quillon").
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "localization/localizer.hpp"
#include "platform/build_info.hpp"
#include "platform/x11/qt/qt_desktop.hpp"
#include "platform/xdg_paths.hpp"
#include "ui/folderpreview/file_icons.hpp"
#include "ui/folderpreview/preview_window.hpp"
#include "ui/folderpreview/thumbnail_generator.hpp"
#include "ui/folderpreview/thumbnail_loader.hpp"

namespace {

constexpr std::string_view kUsage =
    "Usage: quillon FOLDER\n"
    "\n"
    "Quillon previews what FOLDER holds, as a sortable list or a grid of thumbnails,\n"
    "with the folder's counts and total size. Escape or Space closes the preview.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavorin;
  std::vector<std::string_view> folders;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage.data(), stdout);
      return 0;
    }
    if (argument == "--version") {
      std::printf("Quillon %s\n", build::version.data());
      return 0;
    }
    folders.push_back(argument);
  }
  if (folders.size() != 1) {
    std::fputs(kUsage.data(), stderr);
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::absolute(std::filesystem::path(folders[0]));
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    std::fprintf(stderr, "quillon: %s is not a folder.\n", folder.c_str());
    return 1;
  }
  if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM")) {
    std::fputs("quillon: no display to show the preview on (DISPLAY is not set).\n", stderr);
    return 1;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName("Quillon");
  QApplication::setApplicationVersion(QString::fromUtf8(build::version.data()));
  QApplication::setDesktopFileName(QStringLiteral("org.tavorin.Quillon"));

  // The previewer shows only its own window: no tray, no watching of other windows.
  qt::QtDesktop desktop(app, argc, argv, nullptr, qt::QtDesktopOptions{.desktopServices = false});
  Platform& platform = desktop.platform();
  auto& localizer = Localizer::install(platform);
  // File kinds are named in the interface language too, also after a preview re-reads it.
  qt::QtFileKindProvider::followInterfaceLanguage(localizer.language().code);
  auto languageObserver = localizer.observe(
      [&localizer] { qt::QtFileKindProvider::followInterfaceLanguage(localizer.language().code); });
  ui::useInstalledIconThemeIfNeeded();

  ui::ThumbnailLoader loader(platform.runLoop, platform.executor,
                             std::make_shared<ui::DesktopThumbnailGenerator>(
                                 xdgCacheHome(platform.process) / "thumbnails"));
  ui::PreviewWindow window(platform, loader);
  window.preview(folder);
  window.show();

  // Closing the window ends the program, and so does SIGTERM or SIGINT.
  desktop.application().setActivationPolicy(Application::ActivationPolicy::regular);
  desktop.application().terminateOnSignals();
  return desktop.application().run();
}
