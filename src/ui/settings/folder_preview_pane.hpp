#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/defaults_store.hpp"
#include "ui/settings/form_widgets.hpp"
#include "ui/settings/settings_services.hpp"

namespace tavorin::ui {

// The Folder Preview pane: the previewer's switch with its state, and the view options the
// previewer reads from the suite both programs share.
class FolderPreviewSettingsPane final : public FormPage {
 public:
  FolderPreviewSettingsPane(Platform& platform, const SettingsServices& services,
                            QWidget* parent = nullptr);

  QuickLookExtensionStatus status() const { return status_; }
  ToggleSwitch* enabledSwitch() const { return enabled_; }
  QLabel* statusLabel() const { return statusLabel_; }
  // Null where the desktop has no settings page for the previewer.
  QPushButton* systemSettingsButton() const { return systemSettings_; }
  SegmentedControl* layoutPicker() const { return layout_; }
  QComboBox* sortPicker() const { return sort_; }
  SegmentedControl* orderPicker() const { return order_; }
  ToggleSwitch* hiddenFilesSwitch() const { return showHidden_; }

  // One row per file manager found: its switch and status, and for a file manager whose own
  // Space previewer can be handed over, the switch that does so.
  struct FileManagerRow {
    std::string id;
    QuickLookExtensionStatus status = QuickLookExtensionStatus::unknown;
    ToggleSwitch* enabled = nullptr;
    QLabel* statusLabel = nullptr;
    ToggleSwitch* takesSpace = nullptr;
  };
  const std::vector<FileManagerRow>& fileManagerRows() const { return fileManagerRows_; }
  // Null without the list (no previewer, or no file manager found).
  FormSection* fileManagersSection() const { return fileManagersSection_; }

  // The status line for each state of the previewer's registration.
  static std::string statusText(QuickLookExtensionStatus status);
  // The status of the previewer in one file manager.
  static std::string fileManagerStatusText(QuickLookExtensionStatus status);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void refresh();
  void showStatus(QuickLookExtensionStatus status);
  void refreshFileManagers(std::function<void()> change = {});
  void showFileManagers(const std::vector<FileManagerPreview>& fileManagers);
  void scheduleOptionsRefresh();
  void refreshOptions();

  Platform& platform_;
  const SettingsServices services_;
  std::shared_ptr<DefaultsStore> store_;
  Binding<std::string> layoutBinding_;
  Binding<std::string> sortBinding_;
  Binding<bool> ascendingBinding_;
  Binding<bool> showHiddenBinding_;
  QuickLookExtensionStatus status_ = QuickLookExtensionStatus::unknown;
  ToggleSwitch* enabled_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  QPushButton* systemSettings_ = nullptr;
  SegmentedControl* layout_ = nullptr;
  QComboBox* sort_ = nullptr;
  SegmentedControl* order_ = nullptr;
  ToggleSwitch* showHidden_ = nullptr;
  FormSection* fileManagersSection_ = nullptr;
  std::vector<FileManagerRow> fileManagerRows_;
  std::vector<QWidget*> fileManagerWidgets_;
  bool refreshPending_ = false;
  Subscription storeObserver_;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace tavorin::ui
