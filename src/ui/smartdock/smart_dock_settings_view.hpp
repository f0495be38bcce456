#pragma once

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <functional>
#include <memory>

#include "app/defaults_store.hpp"
#include "smartdock/kit/smart_dock.hpp"
#include "smartdock/kit/smart_dock_settings_store.hpp"
#include "ui/settings/form_widgets.hpp"
#include "ui/settings/settings_panes.hpp"

namespace tavorin::ui {

// The Smart Dock pane: the feature's switch with the Dock's state below it (hidden because a
// window touches it, shown, or no dock or panel this desktop can switch), the three settings as
// sliders, and, without the Accessibility permission, what that changes. The sliders edit the
// preferences through a `SmartDockSettingsStore`; the running Smart Dock is only read.
class SmartDockSettingsView final : public FormPage {
 public:
  static constexpr Seconds trustRefreshInterval = 1.5;

  SmartDockSettingsView(Platform& platform, std::shared_ptr<SmartDock> dock, Binding<bool> enabled,
                        std::function<void()> openPermissions, QWidget* parent = nullptr);
  ~SmartDockSettingsView() override;

  SmartDockSettingsStore& store() const { return *store_; }
  bool trusted() const { return trusted_; }

  ToggleSwitch* enabledSwitch() const { return enabledSwitch_; }
  QWidget* statusRow() const { return statusRow_; }
  QLabel* statusLabel() const { return statusLabel_; }
  QWidget* unavailableNote() const { return unavailableNote_; }
  QSlider* distanceSlider() const { return distance_; }
  QLabel* distanceLabel() const { return distanceLabel_; }
  QSlider* hideDelaySlider() const { return hideDelay_; }
  QLabel* hideDelayLabel() const { return hideDelayLabel_; }
  QSlider* showDelaySlider() const { return showDelay_; }
  QLabel* showDelayLabel() const { return showDelayLabel_; }
  QPushButton* restoreButton() const { return restore_; }
  QWidget* permissionSection() const { return permissionSection_; }
  QPushButton* permissionsButton() const { return permissionsButton_; }

 private:
  void buildSwitchSection();
  void buildBehaviorSection();
  void buildPermissionSection();
  void refresh();
  void scheduleRefresh();
  void readTrust();

  Platform& platform_;
  std::shared_ptr<SmartDock> dock_;
  Binding<bool> enabled_;
  std::function<void()> openPermissions_;
  std::shared_ptr<SmartDockSettingsStore> store_;
  bool trusted_ = true;
  Timer trustTimer_;
  bool refreshPending_ = false;
  Subscription storeObserver_;
  Subscription dockObserver_;
  Subscription preferencesObserver_;

  ToggleSwitch* enabledSwitch_ = nullptr;
  QWidget* statusRow_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  QWidget* unavailableNote_ = nullptr;
  QSlider* distance_ = nullptr;
  QLabel* distanceLabel_ = nullptr;
  QSlider* hideDelay_ = nullptr;
  QLabel* hideDelayLabel_ = nullptr;
  QSlider* showDelay_ = nullptr;
  QLabel* showDelayLabel_ = nullptr;
  QPushButton* restore_ = nullptr;
  QWidget* permissionSection_ = nullptr;
  QPushButton* permissionsButton_ = nullptr;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

// The Smart Dock's pane for the settings window.
FeaturePaneEntry smartDockPane(std::shared_ptr<SmartDock> dock);

}  // namespace tavorin::ui
