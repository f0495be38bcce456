#pragma once

#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/run_loop.hpp"
#include "ui/settings/form_widgets.hpp"
#include "ui/settings/settings_services.hpp"

namespace tavorin::ui {

// One line of the Permissions pane.
struct PermissionRow {
  std::string title;
  std::string detail;
  std::optional<std::string> note;
  // Granted, missing, or not known.
  std::optional<bool> granted;
  // Opens the page where the user grants it; empty where the desktop has no such page.
  std::function<void()> action;
};

// Shows one `PermissionRow`: a status symbol, the texts, and the state word with the button.
class PermissionRowView final : public QWidget {
 public:
  explicit PermissionRowView(QWidget* parent = nullptr);
  void setRow(const PermissionRow& row);

  // "checkmark.circle.fill", "exclamationmark.triangle.fill" or "questionmark.circle".
  const std::string& symbol() const { return symbol_; }
  QLabel* titleLabel() const { return title_; }
  QLabel* noteLabel() const { return note_; }
  QLabel* stateLabel() const { return state_; }
  QPushButton* button() const { return button_; }

  static std::string symbolFor(std::optional<bool> granted);
  static std::string stateText(std::optional<bool> granted);

 private:
  std::string symbol_;
  QLabel* symbolLabel_;
  QLabel* title_;
  QLabel* detail_;
  QLabel* note_;
  QLabel* state_;
  QPushButton* button_;
  std::function<void()> action_;
};

// The Permissions pane: whether the program has what it needs, re-read every 1.5 seconds while
// the pane is on screen, with the ways to grant it.
class PermissionsPane final : public FormPage {
 public:
  static constexpr Seconds refreshInterval = 1.5;

  PermissionsPane(Platform& platform, const SettingsServices& services, QWidget* parent = nullptr);

  bool axTrusted() const { return axTrusted_; }
  bool canPost() const { return canPost_; }
  QuickLookExtensionStatus extensionStatus() const { return extensionStatus_; }
  // Null on a desktop whose needs are listed as desktop requirements.
  PermissionRowView* accessibilityRow() const { return accessibility_; }
  // The desktop requirement rows, in the order the service lists them.
  const std::vector<PermissionRowView*>& requirementRows() const { return requirementRows_; }

  // The row that shows one desktop requirement.
  static PermissionRow rowFor(const DesktopRequirement& requirement);
  // Null when the program has no previewer.
  PermissionRowView* extensionRow() const { return extension_; }
  // Whether the 1.5-second refresh runs.
  bool isRefreshing() const { return timer_.isScheduled(); }

  // Reads the previewer's registration again, in the background.
  void refreshExtension();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void readPermissions();
  void updateRows();

  Platform& platform_;
  const SettingsServices services_;
  bool axTrusted_ = true;
  bool canPost_ = true;
  QuickLookExtensionStatus extensionStatus_ = QuickLookExtensionStatus::unknown;
  PermissionRowView* accessibility_ = nullptr;
  std::vector<PermissionRowView*> requirementRows_;
  PermissionRowView* extension_ = nullptr;
  Timer timer_;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace tavorin::ui
