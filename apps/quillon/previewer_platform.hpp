#pragma once

#include <QApplication>
#include <memory>

#include "platform/native/file_preference_store.hpp"
#include "platform/native/native_process_info.hpp"
#include "platform/native/system_clock.hpp"
#include "platform/native/thread_pool_executor.hpp"
#include "platform/platform.hpp"
#include "platform/x11/qt/qt_application.hpp"
#include "platform/x11/qt/qt_file_kinds.hpp"
#include "platform/x11/qt/qt_run_loop.hpp"

namespace tavorin {

// The services the previewer uses, and no others: its own window needs no status bar, no
// connection to other windows, no single-instance socket and no panel settings. Leaving them
// out keeps their libraries out of the program, which starts measurably faster for it (every
// library is loaded and bound before the first line of `main` runs).
class PreviewerPlatform {
 public:
  PreviewerPlatform(QApplication& app, int argc, char** argv);
  PreviewerPlatform(const PreviewerPlatform&) = delete;
  PreviewerPlatform& operator=(const PreviewerPlatform&) = delete;

  Platform& platform() { return *platform_; }
  qt::QtApplication& application() { return application_; }

 private:
  native::NativeProcessInfo process_;
  native::SystemClock clock_;
  qt::QtRunLoop runLoop_;
  NotificationCenter notifications_;
  native::FilePreferenceStore standardDefaults_;
  native::FilePreferenceStore suiteDefaults_;
  qt::QtApplication application_;
  qt::QtFileKindProvider fileKinds_;
  // Last, so that background work ends before the services it reports to go away.
  native::ThreadPoolExecutor executor_;
  std::unique_ptr<Platform> platform_;
};

}  // namespace tavorin
