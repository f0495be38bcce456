#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/features.hpp"
#include "platform/platform.hpp"
#include "ui/settings/settings_panes.hpp"
#include "ui/settings/settings_services.hpp"
#include "ui/settings/settings_view.hpp"

namespace tavorin::ui {

// The settings window: made on the first `show`, kept for the life of the program (closing only
// hides it), and opened on a given pane or on the one last selected. Its title follows the
// interface language.
class SettingsWindowController final
    : public SettingsWindow,
      public std::enable_shared_from_this<SettingsWindowController> {
 public:
  static constexpr QSize contentSize{820, 640};
  static constexpr QSize minimumContentSize{760, 540};

  // `features` holds the settings views of the features built into the program.
  static std::shared_ptr<SettingsWindowController> create(Platform& platform,
                                                          SettingsServices services,
                                                          SettingsPaneRegistry features = {});
  ~SettingsWindowController() override;
  SettingsWindowController(const SettingsWindowController&) = delete;
  SettingsWindowController& operator=(const SettingsWindowController&) = delete;

  void show(std::optional<std::string> pane) override;

  // The panes in sidebar order, titled in the current language: General, each built-in feature
  // where the standard order puts it, Folder Preview when the program has a previewer, and
  // Permissions.
  std::vector<SettingsPane> standardPanes();

  SettingsSelection& selection() const { return *selection_; }
  // Null until the first `show`.
  QWidget* window() const { return window_.get(); }
  TavorinSettingsView* view() const { return view_; }

 private:
  SettingsWindowController(Platform& platform, SettingsServices services,
                           SettingsPaneRegistry features);
  void makeWindow();

  Platform& platform_;
  const SettingsServices services_;
  const SettingsPaneRegistry features_;
  std::shared_ptr<SettingsSelection> selection_ = std::make_shared<SettingsSelection>();
  std::unique_ptr<QWidget> window_;
  TavorinSettingsView* view_ = nullptr;
  Subscription languageObserver_;
};

}  // namespace tavorin::ui
