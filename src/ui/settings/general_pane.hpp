#pragma once

#include <QLabel>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/defaults_store.hpp"
#include "localization/localizer.hpp"
#include "ui/settings/form_widgets.hpp"
#include "ui/settings/language_picker.hpp"
#include "ui/settings/settings_services.hpp"

namespace tavorin::ui {

// The General pane: a switch per feature, the interface language, starting at login, the tray
// icon, and the version.
class GeneralSettingsPane final : public FormPage {
 public:
  // `localizer` null: no language section.
  GeneralSettingsPane(Platform& platform, const SettingsServices& services, Localizer* localizer,
                      QWidget* parent = nullptr);

  // The switch bound to a "tavorin.…" key, or null when the pane has none for it.
  ToggleSwitch* preferenceSwitch(std::string_view key) const;
  ToggleSwitch* folderPreviewSwitch() const { return folderPreviewSwitch_; }
  ToggleSwitch* openAtLoginSwitch() const { return loginSwitch_; }
  QLabel* loginErrorLabel() const { return loginError_; }
  QLabel* hiddenIconNote() const { return hiddenIconNote_; }
  QLabel* versionLabel() const { return version_; }
  LanguagePicker* languagePicker() const { return picker_; }
  QuickLookExtensionStatus folderPreviewStatus() const { return folderPreviewStatus_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  ToggleSwitch* addSwitch(FormSection* section, const QString& title, const QString& detail,
                          std::string_view key);
  void setLaunchAtLogin(bool on);
  void showFolderPreviewStatus(QuickLookExtensionStatus status);
  // Shows what the bindings hold now; runs once the change that announced itself is stored.
  void scheduleRefresh();
  void refresh();

  Platform& platform_;
  const SettingsServices services_;
  std::shared_ptr<DefaultsStore> store_;
  std::vector<std::pair<ToggleSwitch*, Binding<bool>>> bound_;
  std::map<std::string, ToggleSwitch*, std::less<>> switchesByKey_;
  ToggleSwitch* folderPreviewSwitch_ = nullptr;
  ToggleSwitch* loginSwitch_ = nullptr;
  QLabel* loginError_ = nullptr;
  QLabel* hiddenIconNote_ = nullptr;
  QLabel* version_ = nullptr;
  LanguagePicker* picker_ = nullptr;
  QuickLookExtensionStatus folderPreviewStatus_ = QuickLookExtensionStatus::unknown;
  bool refreshPending_ = false;
  Subscription storeObserver_;
  // Background work hands its results back only while the pane exists.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace tavorin::ui
