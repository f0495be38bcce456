// The tray program: builds the real desktop, hands it to the application controller and runs
// the event loop. A second start hands its request to the running copy and ends.
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string_view>

#include "app/app_delegate.hpp"
#include "app/desktop_entries.hpp"
#include "app/remote_commands.hpp"
#include "feature_adapters.hpp"
#include "localization/localizer.hpp"
#include "platform/build_info.hpp"
#include "platform/native/native_process_info.hpp"
#include "platform/x11/qt/qt_desktop.hpp"
#include "platform/x11/qt/single_instance.hpp"
#include "platform/x11/x11_connection.hpp"
#include "platform/xdg_paths.hpp"
#include "remote/remote_control.hpp"
#include "remote_client.hpp"
#include "settings_wiring.hpp"
#include "tiling/kit/window_suggestions.hpp"
#include "ui/tiling/backup_panels.hpp"
#include "ui/tiling/layout_editor_view.hpp"
#include "ui/tiling/suggestions_panel.hpp"

namespace {

constexpr std::string_view kUsage =
    "Usage: tavorin [--open-settings]\n"
    "       tavorin COMMAND [ARGS] [--json]\n"
    "\n"
    "Tavorin lives in the system tray and brings Window Layout, Pointer Locator,\n"
    "Smart Dock Hiding and Folder Preview to your X11 desktop. (Cut & Paste needs a\n"
    "file manager Tavorin can drive; here the file manager's own Ctrl+X, Ctrl+V move files.)\n"
    "\n"
    "  --open-settings  open the settings window (also when Tavorin already runs)\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Starting tavorin while it runs opens its settings; this is how to reach them\n"
    "while the tray icon is hidden. The tray menu's Settings line opens them too.\n"
    "\n"
    "Window Layout hot keys: Ctrl+Alt+arrows move the focused window to the next zone,\n"
    "Ctrl+Alt+Shift+arrows grow it, Ctrl+Alt+1..9 put it into a zone, Ctrl+Alt+T switches\n"
    "the layout, Ctrl+Alt+A arranges all windows. Where the desktop already uses Ctrl+Alt,\n"
    "Tavorin takes Super+Alt, Super+Ctrl or Super+Shift instead and says so once; the\n"
    "Window Layout menu shows the keys in use. Pointer Locator: press Ctrl twice.\n"
    "\n";

// The folders of $PATH, where the file managers' programs are found.
std::vector<std::filesystem::path> programFolders(const tavorin::ProcessInfo& process) {
  std::vector<std::filesystem::path> folders;
  const std::string path = process.environment("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto end = std::min(path.find(':', start), path.size());
    if (end > start) folders.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

// The folder previewer ships beside the tray program (in a build tree, in its own folder).
std::filesystem::path previewerProgram() {
  const std::filesystem::path here = QCoreApplication::applicationDirPath().toStdString();
  for (const auto& candidate : {here / "quillon", here / ".." / "quillon" / "quillon"}) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) {
      return std::filesystem::weakly_canonical(candidate, ec);
    }
  }
  return here / "quillon";
}

bool hasArgument(int argc, char** argv, std::string_view argument) {
  for (int i = 1; i < argc; ++i) {
    if (argument == argv[i]) return true;
  }
  return false;
}

}  // namespace

static int run(int argc, char** argv) {
  using namespace tavorin;
  if (hasArgument(argc, argv, "--help") || hasArgument(argc, argv, "-h")) {
    std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
    std::fwrite(remoteCommandsHelp.data(), 1, remoteCommandsHelp.size(), stdout);
    return 0;
  }
  if (hasArgument(argc, argv, "--version")) {
    std::printf("Tavorin %s\n", build::version.data());
    return 0;
  }
  const native::NativeProcessInfo process(argc, argv);
  std::string runtimeError;
  const auto runtime = xdgRuntimeDir(process, &runtimeError);
  if (!runtime) {
    std::fprintf(stderr, "tavorin: cannot create the single-instance lock: %s\n",
                 runtimeError.c_str());
    return 1;
  }
  const QString lockPath = QString::fromStdString((*runtime / "tavorin.lock").string());
  bool openSettings = hasArgument(argc, argv, AppDelegate::openSettingsArgument);
  if (isRemoteCommandLine(argc, argv)) {
    const int status = runRemoteCommand(argc, argv, lockPath);
    // Only "settings" starts Tavorin when none runs, and then opens them: the start goes on as
    // "tavorin --open-settings".
    if (status >= 0) return status;
    static std::array<char*, 3> openingSettings{
        argv[0], const_cast<char*>(AppDelegate::openSettingsArgument), nullptr};
    argc = 2;
    argv = openingSettings.data();
    openSettings = true;
  }
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    std::fputs(
        "tavorin: no X11 display (DISPLAY is not set).\n"
        "Start Tavorin from a terminal inside your desktop session, or on a virtual display\n"
        "with: xvfb-run -a tavorin\n",
        stderr);
    return 1;
  }
  // Qt would abort with advice to reinstall; say plainly what is wrong instead.
  if (!x11::Connection::open(display)) {
    std::fprintf(stderr,
                 "tavorin: cannot open the X11 display \"%s\": no X server answers there.\n",
                 display);
    return 1;
  }
  // The desktop services talk to the X server; Qt must use it too, also under XWayland.
  qputenv("QT_QPA_PLATFORM", "xcb");

  QApplication app(argc, argv);
  QApplication::setApplicationName("Tavorin");
  QApplication::setApplicationVersion(QString::fromUtf8(build::version.data()));
  QApplication::setQuitOnLastWindowClosed(false);

  qt::SingleInstance instance(lockPath);
  switch (instance.claim(openSettings ? "reopen --open-settings" : "reopen")) {
    case qt::SingleInstance::Claim::primary:
      break;
    case qt::SingleInstance::Claim::handedOver:
      return 0;
    case qt::SingleInstance::Claim::unreachable:
      std::fputs("tavorin: another Tavorin runs but does not answer; try again shortly.\n", stderr);
      return 1;
    case qt::SingleInstance::Claim::failed:
      std::fprintf(stderr, "tavorin: cannot create the single-instance lock %s\n",
                   instance.failure().toLocal8Bit().constData());
      return 1;
  }

  qt::QtDesktop desktop(app, argc, argv, &instance);
  // Linux words: the file manager, the tray, keys by name.
  Localizer::useDesktopWording(&linuxDesktopWording());
  auto& localizer = Localizer::install(desktop.platform());
  // File kinds are named in the interface language too.
  qt::QtFileKindProvider::followInterfaceLanguage(localizer.language().code);
  auto languageObserver = localizer.observe(
      [&localizer] { qt::QtFileKindProvider::followInterfaceLanguage(localizer.language().code); });
  AppDelegate::Parts parts;
  auto tiling = TilingManager::create(desktop.platform());
  parts.features.cutPaste = makeCutPasteFeature(desktop.platform());
  if (desktop.platform().overlays != nullptr && desktop.platform().screens != nullptr) {
    tiling->setLayoutEditorFactory(ui::layoutEditorFactory(
        *desktop.platform().overlays, desktop.platform().systemBeep, *desktop.platform().screens));
  }
  tiling->setWindowSuggestions(WindowSuggestions::create(
      desktop.platform(), tiling->windowServices(),
      [weak = std::weak_ptr<TilingManager>(tiling)] {
        auto manager = weak.lock();
        return manager ? manager->store().settings() : TilingSettings{};
      },
      ui::suggestionsPanelFactory()));
  tiling->setBackupDialogs(std::make_shared<InteractiveBackupTransfer>(
      desktop.platform().runLoop, tiling, ui::qtBackupFilePanels()));
  parts.features.tiling = std::make_shared<TilingFeatureAdapter>(tiling);
  auto pointer = PointerLocator::create(desktop.platform());
  parts.features.pointer = std::make_shared<PointerFeatureAdapter>(pointer);
  auto smartDock = SmartDock::create(desktop.platform());
  parts.features.smartDock = std::make_shared<SmartDockFeatureAdapter>(smartDock);
  // The folder previewer is offered to the file managers found on the machine, each through
  // its own mechanism (see FolderPreviewRegistration).
  const auto registration = std::make_shared<FolderPreviewRegistration>(
      RegistrationPlaces{xdgDataHome(process), xdgConfigHome(process), programFolders(process)},
      previewerProgram());
  registration->removeEarlierEntry();
  parts.checkFolderPreviewStatus = [registration] { return registration->current(); };
  parts.setFolderPreviewEnabled = [registration](bool on) { registration->setEnabled(on); };
  parts.checkDesktopServices = [&desktop] { return checkX11DesktopServices(desktop); };
  auto shell = std::make_shared<std::weak_ptr<AppDelegate>>();
  parts.makeSettingsWindow = settingsWindowFactory(
      desktop.platform(), registration,
      std::make_shared<LoginItem>(xdgConfigHome(process) / "autostart",
                                  QCoreApplication::applicationFilePath().toStdString()),
      shell, makeFeaturePaneParts(desktop, tiling, pointer, parts.features.cutPaste, smartDock));
  auto delegate = AppDelegate::install(desktop.platform(), std::move(parts));
  *shell = delegate;
  // Scripts' commands, and the request of a second start.
  RemoteControl remote(desktop.platform(),
                       {delegate, tiling, pointer,
                        [](const std::filesystem::path& folder) {
                          return QProcess::startDetached(
                              QString::fromStdString(previewerProgram().string()),
                              {QString::fromStdString(folder.string())});
                        },
                        [&desktop] { desktop.application().terminate(); }});
  instance.onRequest = [&desktop, &remote](const QByteArray& request) {
    if (isRemoteRequest(request.toStdString())) {
      return QByteArray::fromStdString(encodeRemoteAnswer(remote.answer(request.toStdString())));
    }
    desktop.application().reopen();
    return QByteArray();
  };
  instance.refusal = [](std::string_view reason) {
    return QByteArray::fromStdString(
        encodeRemoteAnswer(RemoteAnswer::failure("refused: " + std::string(reason))));
  };
  desktop.application().terminateOnSignals();
  return desktop.application().run();
}

// No exception may end the program without a word.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tavorin: stopped by an unexpected error: %s\n", error.what());
  } catch (...) {
    std::fputs("tavorin: stopped by an unexpected error\n", stderr);
  }
  return 1;
}
