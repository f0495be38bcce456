#pragma once

#include <memory>

#include "app/features.hpp"
#include "cutpaste/kit/cut_paste_controller.hpp"

namespace tavorin {

// Cut & Paste as the shell sees it; the controller's reports reach the shell's callbacks.
class CutPasteFeatureAdapter final : public CutPasteFeature {
 public:
  explicit CutPasteFeatureAdapter(std::shared_ptr<CutPasteController> controller)
      : controller_(std::move(controller)) {
    controller_->onStateChange = [this](CutPasteController::State) {
      if (onStateChange) onStateChange(state());
    };
    controller_->onCut = [this](std::int64_t files) {
      if (onCut) onCut(static_cast<int>(files));
    };
    controller_->onMove = [this](std::int64_t files) {
      if (onMove) onMove(static_cast<int>(files));
    };
    controller_->onCutCancelled = [this] {
      if (onCutCancelled) onCutCancelled();
    };
    controller_->onRelaunchNeeded = [this] {
      if (onRelaunchNeeded) onRelaunchNeeded();
    };
  }
  ~CutPasteFeatureAdapter() override {
    controller_->onStateChange = nullptr;
    controller_->onCut = nullptr;
    controller_->onMove = nullptr;
    controller_->onCutCancelled = nullptr;
    controller_->onRelaunchNeeded = nullptr;
  }
  CutPasteFeatureAdapter(const CutPasteFeatureAdapter&) = delete;
  CutPasteFeatureAdapter& operator=(const CutPasteFeatureAdapter&) = delete;

  CutPasteState state() const override {
    switch (controller_->state()) {
      case CutPasteController::State::stopped:
        return CutPasteState::stopped;
      case CutPasteController::State::waitingForPermission:
        return CutPasteState::waitingForPermission;
      case CutPasteController::State::running:
        return CutPasteState::running;
    }
    return CutPasteState::stopped;
  }
  bool hasPendingCut() const override { return controller_->hasPendingCut(); }
  void start(bool promptForPermission) override { controller_->start(promptForPermission); }
  void stop() override { controller_->stop(); }
  void cancelCut() override { controller_->cancelCut(); }
  std::string cutShortcutDisplay() const override {
    return controller_->cutShortcut().displayString;
  }
  std::string pasteShortcutDisplay() const override {
    return controller_->pasteShortcut().displayString;
  }
  const std::shared_ptr<CutPasteController>& controller() const { return controller_; }

 private:
  std::shared_ptr<CutPasteController> controller_;
};

// The controller where the desktop's file manager can be driven; elsewhere (X11, whose file
// managers cut and paste files themselves) the feature that says it is not available.
inline std::shared_ptr<CutPasteFeature> makeCutPasteFeature(Platform& platform,
                                                            FinderEnvironment::Pause pause = {}) {
  if (!CutPasteController::isAvailable(platform)) return std::make_shared<UnavailableCutPaste>();
  return std::make_shared<CutPasteFeatureAdapter>(
      CutPasteController::create(platform, std::move(pause)));
}

}  // namespace tavorin
