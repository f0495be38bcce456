#pragma once

#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "localization/localizer.hpp"
#include "ui/settings/settings_panes.hpp"

namespace tavorin::ui {

// The sidebar of panes: each row a white symbol on an accent tile and the pane's title.
class SettingsSidebar final : public QListWidget {
 public:
  // The width it has at least, and at most while it grows to fit longer pane titles.
  static constexpr int width = 220;
  static constexpr int maximumWidth = 300;
  explicit SettingsSidebar(QWidget* parent = nullptr);
  void setPanes(const std::vector<SettingsPane>& panes);
  // Selects the row of `id` without reporting it; no row when no pane has that id.
  void showSelection(const std::string& id);
  std::string paneId(int row) const;
};

// The window's content: the sidebar, a divider and the selected pane. Switching panes builds the
// pane afresh; a change of the interface language builds everything afresh in the new language.
class TavorinSettingsView final : public QWidget {
 public:
  // Widens the window this view is in to the pane's needs, once the view is in its window.
  void fitWindowToContent();
  TavorinSettingsView(std::function<std::vector<SettingsPane>()> makePanes,
                      std::shared_ptr<SettingsSelection> selection, Localizer* localizer,
                      QWidget* parent = nullptr);

  SettingsSidebar* sidebar() const { return sidebar_; }
  // The content of the pane shown, and its id.
  QWidget* content() const { return content_; }
  const std::string& contentPaneId() const { return contentPaneId_; }
  const std::vector<SettingsPane>& panes() const { return panes_; }

  QSize minimumSizeHint() const override { return {760, 540}; }
  QSize sizeHint() const override { return {820, 640}; }

 private:
  void rebuild();
  void showSelectedPane();

  std::function<std::vector<SettingsPane>()> makePanes_;
  std::shared_ptr<SettingsSelection> selection_;
  std::vector<SettingsPane> panes_;
  SettingsSidebar* sidebar_;
  QVBoxLayout* contentHost_;
  QPointer<QWidget> content_;
  std::string contentPaneId_;
  Subscription selectionObserver_;
  Subscription languageObserver_;
};

}  // namespace tavorin::ui
