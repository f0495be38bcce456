#include "previewer_platform.hpp"

#include "platform/build_info.hpp"
#include "platform/xdg_paths.hpp"

namespace tavorin {

namespace {

// The same files the menu-bar program reads and writes.
std::filesystem::path preferenceFile(const ProcessInfo& process, std::string_view domain) {
  return xdgConfigHome(process) / "tavorin" / (std::string(domain) + ".json");
}

}  // namespace

PreviewerPlatform::PreviewerPlatform(QApplication& app, int argc, char** argv)
    : process_(argc, argv),
      standardDefaults_(preferenceFile(process_, build::bundleIdentifier), notifications_,
                        runLoop_),
      suiteDefaults_(preferenceFile(process_, build::appGroup), notifications_, runLoop_),
      application_(app),
      platform_(
          std::make_unique<Platform>(Platform{runLoop_, executor_, clock_, notifications_, process_,
                                              standardDefaults_, &suiteDefaults_, nullptr})) {
  platform_->application = &application_;
  platform_->fileKinds = &fileKinds_;
}

}  // namespace tavorin
