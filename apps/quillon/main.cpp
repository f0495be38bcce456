// The folder previewer: shows what one folder holds, as a list or a grid with sizes and
// thumbnails, in a window that Escape or Space closes. File managers start it on a folder
// through their actions, or reach it on the session bus ("quillon --service").
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTimer>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/folder_preview_registration.hpp"
#include "idle_exit.hpp"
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
    "             org.tavorin.Quillon, and preview whatever is asked, folders or files;\n"
    "             the service ends after 5 minutes without a preview on screen, and the\n"
    "             session bus starts it again when a file manager asks\n"
    "  --idle-exit SECONDS\n"
    "             with --service: end after SECONDS without a preview on screen\n"
    "             (0: never)\n"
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

// "300" as seconds; nothing for anything but a whole number from 0 to a day.
std::optional<std::chrono::seconds> parseSeconds(std::string_view text) {
  long long seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || seconds < 0 ||
      seconds > 86'400) {
    return std::nullopt;
  }
  return std::chrono::seconds(seconds);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavorin;
  std::vector<std::string_view> items;
  bool service = false;
  std::optional<std::chrono::seconds> idleExit;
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
    if (argument == "--idle-exit" || argument.starts_with("--idle-exit=")) {
      std::string_view value;
      if (argument == "--idle-exit") {
        if (i + 1 < argc) value = argv[++i];
      } else {
        value = argument.substr(std::string_view("--idle-exit=").size());
      }
      idleExit = parseSeconds(value);
      if (!idleExit) {
        std::fprintf(stderr,
                     "quillon: --idle-exit wants a whole number of seconds, not \"%.*s\".\n",
                     static_cast<int>(value.size()), value.data());
        return 2;
      }
      continue;
    }
    items.push_back(argument);
  }
  if (idleExit && !service) {
    std::fputs("quillon: --idle-exit goes with --service.\n", stderr);
    return 2;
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
  // Nautilus' Space previewer only when the user handed it over in Tavorin's settings: it
  // previews every type of file, which Nautilus' own previewer otherwise does.
  PreviewService nautilusService(window, PreviewService::nautilusInterfaceName);
  const FolderPreviewRegistration registration(
      {xdgDataHome(platform.process), xdgConfigHome(platform.process), {}}, {});
  const bool nautilus =
      registration.takesNautilusSpace() &&
      bus.registerVirtualObject(PreviewService::nautilusObjectPath, &nautilusService) &&
      bus.registerService(QString::fromLatin1(FolderPreviewRegistration::nautilusPreviewerBusName));
  if (!nemo && !own && !nautilus) {
    std::fputs("quillon: another previewer already serves the session bus.\n", stderr);
    return 1;
  }
  // Built now, so that the first preview asked for opens at once.
  window.winId();
  std::unique_ptr<IdleExit> idle;
  if (const auto idleTime = idleExit.value_or(IdleExit::defaultIdleTime); idleTime.count() > 0) {
    idle = std::make_unique<IdleExit>(window, idleTime, [&previewer, &bus, &window] {
      // The names go first, so that the bus starts a new previewer for the next call rather
      // than handing it to one that is ending. A call that was already on its way is still
      // answered: the program then stays until it is idle again.
      bus.unregisterService(QStringLiteral("org.nemo.Preview"));
      bus.unregisterService(QString::fromLatin1(PreviewService::ownName));
      bus.unregisterService(
          QString::fromLatin1(FolderPreviewRegistration::nautilusPreviewerBusName));
      QTimer::singleShot(0, [&previewer, &window] {
        if (!window.isVisible()) previewer.application().terminate();
      });
    });
  }
  QTimer busWatch;
  QObject::connect(&busWatch, &QTimer::timeout, [&previewer] {
    if (!QDBusConnection::sessionBus().isConnected()) previewer.application().terminate();
  });
  busWatch.start(1000);
  return previewer.application().run();
}
