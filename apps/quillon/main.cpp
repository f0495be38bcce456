// The folder previewer: shows what one folder holds, as a list or a grid with sizes and
// thumbnails, in a window that Escape or Space closes. File managers start it on a folder
// through their actions, or reach it on the session bus ("quillon --service").
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localization/desktop_wording.hpp"
#include "localization/localizer.hpp"
#include "platform/build_info.hpp"
#include "platform/xdg_paths.hpp"
#include "preview_service.hpp"
#include "previewer_platform.hpp"
#include "ui/folderpreview/file_icons.hpp"
#include "ui/folderpreview/preview_window.hpp"
#include "ui/folderpreview/thumbnail_generator.hpp"
#include "ui/folderpreview/thumbnail_loader.hpp"

extern char** environ;

namespace {

constexpr std::string_view kUsage =
    "Usage: quillon FOLDER\n"
    "       quillon --service\n"
    "\n"
    "Quillon previews what FOLDER holds, as a sortable list or a grid of thumbnails,\n"
    "with the folder's counts and total size. Escape or Space closes the preview.\n"
    "Anything that is not a folder is opened with the desktop's default application.\n"
    "\n"
    "  --service  stay on the session bus as org.nemo.Preview (Nemo's Space key) and\n"
    "             org.tavorin.Quillon, and preview whatever is asked, folders or files\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Hands `path` to the desktop's handler for its type and waits for it. Its exit code, or 127
// when it could not be started.
int openWithDesktop(const std::filesystem::path& path) {
  std::string program = "xdg-open";
  std::string argument = path.string();
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (::posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "quillon: %s is not a folder, and xdg-open is not installed.\n",
                 path.c_str());
    return 127;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavorin;
  std::vector<std::string_view> items;
  bool service = false;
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
    if (argument == "--service") {
      service = true;
      continue;
    }
    items.push_back(argument);
  }
  if (service ? !items.empty() : items.size() != 1) {
    std::fputs(kUsage.data(), stderr);
    return 2;
  }
  std::optional<std::filesystem::path> folder;
  if (!service) {
    const std::filesystem::path item = std::filesystem::absolute(std::filesystem::path(items[0]));
    std::error_code error;
    if (!std::filesystem::exists(item, error)) {
      std::fprintf(stderr, "quillon: %s does not exist.\n", item.c_str());
      return 1;
    }
    if (!std::filesystem::is_directory(item, error)) return openWithDesktop(item);
    folder = item;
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
  PreviewerPlatform previewer(app, argc, argv);
  Platform& platform = previewer.platform();
  // The desktop's own words for places and keys, as in the tray program.
  Localizer::useDesktopWording(&linuxDesktopWording());
  auto& localizer = Localizer::install(platform);
  // File kinds are named in the interface language too, also after a preview re-reads it.
  qt::QtFileKindProvider::followInterfaceLanguage(localizer.language().code);
  auto languageObserver = localizer.observe(
      [&localizer] { qt::QtFileKindProvider::followInterfaceLanguage(localizer.language().code); });
  ui::useInstalledIconThemeIfNeeded();

  ui::ThumbnailLoader loader(
      platform.runLoop, platform.executor,
      std::make_shared<ui::DesktopThumbnailGenerator>(xdgCacheHome(platform.process) / "thumbnails",
                                                      &ui::DesktopThumbnailer::shared()));
  ui::PreviewWindow window(platform, loader);
  previewer.application().setActivationPolicy(Application::ActivationPolicy::regular);
  previewer.application().terminateOnSignals();

  if (!service) {
    // Closing the window ends the program, and so does SIGTERM or SIGINT.
    window.preview(*folder);
    window.show();
    return previewer.application().run();
  }

  // As a service the program outlives its window, and ends with the bus it serves.
  QApplication::setQuitOnLastWindowClosed(false);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    std::fprintf(stderr, "quillon: no session bus: %s\n",
                 bus.lastError().message().toUtf8().constData());
    return 1;
  }
  PreviewService previewService(window);
  if (!bus.registerVirtualObject(PreviewService::objectPath, &previewService)) {
    std::fputs("quillon: cannot serve the preview object on the session bus.\n", stderr);
    return 1;
  }
  const bool nemo = bus.registerService(QStringLiteral("org.nemo.Preview"));
  const bool own = bus.registerService(QString::fromLatin1(PreviewService::ownName));
  if (!nemo && !own) {
    std::fputs("quillon: another previewer already serves the session bus.\n", stderr);
    return 1;
  }
  // Built now, so that the first preview asked for opens at once.
  window.winId();
  QTimer busWatch;
  QObject::connect(&busWatch, &QTimer::timeout, [&previewer] {
    if (!QDBusConnection::sessionBus().isConnected()) previewer.application().terminate();
  });
  busWatch.start(1000);
  return previewer.application().run();
}
