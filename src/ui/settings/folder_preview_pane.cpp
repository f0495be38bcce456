#include "ui/settings/folder_preview_pane.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QTimer>

#include "folderpreview/folder_preview_model.hpp"
#include "localization/localizer.hpp"
#include "preferences/preference_keys.hpp"
#include "ui/settings/settings_style.hpp"

namespace tavorin::ui {

namespace style = settingsStyle;

std::string FolderPreviewSettingsPane::statusText(QuickLookExtensionStatus status) {
  switch (status) {
    case QuickLookExtensionStatus::enabled:
      return L("On · select a folder in Finder and press Space");
    case QuickLookExtensionStatus::disabled:
      return L("Off");
    case QuickLookExtensionStatus::notRegistered:
      return L("Extension not registered · move Tavorin to the Applications folder");
    case QuickLookExtensionStatus::unknown:
      break;
  }
  return L("Status unknown");
}

std::string FolderPreviewSettingsPane::fileManagerStatusText(QuickLookExtensionStatus status) {
  switch (status) {
    case QuickLookExtensionStatus::enabled:
      return L("On");
    case QuickLookExtensionStatus::disabled:
      return L("Off");
    case QuickLookExtensionStatus::notRegistered:
      return statusText(status);
    case QuickLookExtensionStatus::unknown:
      break;
  }
  return L("Status unknown");
}

FolderPreviewSettingsPane::FolderPreviewSettingsPane(Platform& platform,
                                                     const SettingsServices& services,
                                                     QWidget* parent)
    : FormPage(parent),
      platform_(platform),
      services_(services),
      // The shared suite, so that the previewer sees every change.
      store_(DefaultsStore::create(platform.sharedDefaults(), platform.notifications)),
      layoutBinding_(store_->binding(std::string(prefs::folderPreviewLayout.name),
                                     std::string(prefs::folderPreviewLayout.defaultValue))),
      sortBinding_(store_->binding(std::string(prefs::folderPreviewSortKey.name),
                                   std::string(prefs::folderPreviewSortKey.defaultValue))),
      ascendingBinding_(store_->binding(std::string(prefs::folderPreviewAscending.name),
                                        prefs::folderPreviewAscending.defaultValue)),
      showHiddenBinding_(store_->binding(std::string(prefs::folderPreviewShowHidden.name),
                                         prefs::folderPreviewShowHidden.defaultValue)) {
  setObjectName("folderpreview");
  const QFont body = QApplication::font();

  FormSection* registration = addSection(
      {}, qs(L("Select a folder in Finder and press Space (or ⌘Y). The preview works even while "
               "Tavorin isn't running.")));
  enabled_ = new ToggleSwitch;
  statusLabel_ = makeSecondaryLabel({}, style::callout(body));
  statusLabel_->setObjectName("status");
  registration->addRow(
      makeRowWithNotes(makeLabeledRow(qs(L("Folder Preview is on")), enabled_), {statusLabel_}));
  QObject::connect(enabled_, &ToggleSwitch::clicked, this, [this](bool on) {
    showStatus(on ? QuickLookExtensionStatus::enabled : QuickLookExtensionStatus::disabled);
    switchFolderPreview(platform_, services_, on, lifetime_,
                        [this](QuickLookExtensionStatus status) {
                          showStatus(status);
                          refreshFileManagers();
                        });
  });
  if (services_.openExtensionSettings) {
    systemSettings_ = new QPushButton(qs(L("Show in System Settings…")));
    QObject::connect(systemSettings_, &QPushButton::clicked, this,
                     [open = services_.openExtensionSettings] { open(); });
    registration->addRow(makeRow(new QWidget, systemSettings_));
  }
  showStatus(status_);

  if (services_.fileManagers) {
    fileManagersSection_ = addSection(qs(L("File managers")));
    fileManagersSection_->hide();
  }

  FormSection* appearance = addSection(qs(L("Appearance")));
  layout_ = new SegmentedControl({qs(L("List")), qs(L("Grid"))});
  layout_->onActivated = [this](int index) {
    layoutBinding_.set(std::string(FolderPreviewModel::rawValue(
        index == 1 ? FolderPreviewModel::Layout::grid : FolderPreviewModel::Layout::list)));
  };
  appearance->addRow(makeLabeledRow(qs(L("View")), layout_));

  sort_ = new QComboBox;
  for (auto key : FolderPreviewModel::allSortKeys) {
    sort_->addItem(qs(FolderPreviewModel::title(key)), qs(FolderPreviewModel::rawValue(key)));
  }
  sort_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  QObject::connect(sort_, &QComboBox::activated, this, [this](int index) {
    sortBinding_.set(sort_->itemData(index).toString().toStdString());
  });
  appearance->addRow(makeLabeledRow(qs(L("Sort by")), sort_));

  order_ = new SegmentedControl({qs(L("Ascending")), qs(L("Descending"))});
  order_->onActivated = [this](int index) { ascendingBinding_.set(index == 0); };
  appearance->addRow(makeLabeledRow(qs(L("Order")), order_));

  showHidden_ = new ToggleSwitch;
  QObject::connect(showHidden_, &ToggleSwitch::clicked, this,
                   [this](bool on) { showHiddenBinding_.set(on); });
  appearance->addRow(makeLabeledRow(qs(L("Show hidden files")), showHidden_));

  storeObserver_ = store_->observeWillChange([this] { scheduleOptionsRefresh(); });
  refreshOptions();
}

void FolderPreviewSettingsPane::showEvent(QShowEvent* event) {
  FormPage::showEvent(event);
  if (!event->spontaneous()) refresh();
}

void FolderPreviewSettingsPane::refresh() {
  readFolderPreviewStatus(platform_, services_, lifetime_,
                          [this](QuickLookExtensionStatus status) { showStatus(status); });
  refreshFileManagers();
}

void FolderPreviewSettingsPane::refreshFileManagers(std::function<void()> change) {
  readFileManagers(
      platform_, services_, std::move(change), lifetime_,
      [this](std::vector<FileManagerPreview> fileManagers) { showFileManagers(fileManagers); });
}

void FolderPreviewSettingsPane::showFileManagers(
    const std::vector<FileManagerPreview>& fileManagers) {
  if (fileManagersSection_ == nullptr) return;
  // Rebuilt from what was read: the set of file managers can change while the pane is open.
  for (QWidget* widget : fileManagerWidgets_) {
    widget->hide();
    widget->deleteLater();
  }
  fileManagerWidgets_.clear();
  fileManagerRows_.clear();
  const QFont body = QApplication::font();
  for (const FileManagerPreview& fileManager : fileManagers) {
    FileManagerRow row{fileManager.id, fileManager.status, new ToggleSwitch, nullptr, nullptr};
    row.statusLabel =
        makeSecondaryLabel(qs(fileManagerStatusText(fileManager.status)), style::callout(body));
    row.enabled->showState(fileManager.status == QuickLookExtensionStatus::enabled);
    row.enabled->setEnabled(fileManager.status != QuickLookExtensionStatus::notRegistered);
    QObject::connect(row.enabled, &ToggleSwitch::clicked, this,
                     [this, id = fileManager.id](bool on) {
                       refreshFileManagers([set = services_.setFileManagerEnabled, id, on] {
                         if (set) set(id, on);
                       });
                       // The overall switch follows the file managers.
                       refresh();
                     });
    QWidget* line =
        makeRowWithNotes(makeLabeledRow(qs(fileManager.name), row.enabled), {row.statusLabel});
    fileManagersSection_->addRow(line);
    fileManagerWidgets_.push_back(line);

    if (fileManager.takesSpace) {
      row.takesSpace = new ToggleSwitch;
      row.takesSpace->showState(*fileManager.takesSpace);
      // Space can only be handed to a previewer the file manager already offers.
      row.takesSpace->setEnabled(fileManager.status == QuickLookExtensionStatus::enabled);
      QObject::connect(row.takesSpace, &ToggleSwitch::clicked, this,
                       [this, id = fileManager.id](bool on) {
                         refreshFileManagers([set = services_.setFileManagerTakesSpace, id, on] {
                           if (set) set(id, on);
                         });
                       });
      QWidget* space = makeLabeledRow(
          qs(L("Space in %@ previews with Quillon", fileManager.name)), row.takesSpace,
          qs(L("Off: %@ keeps its own previewer for Space, and Quillon opens with Shift+Space. "
               "On: Quillon previews every file you press Space on, not only folders.",
               fileManager.name)));
      fileManagersSection_->addRow(space);
      fileManagerWidgets_.push_back(space);
    }
    fileManagerRows_.push_back(row);
  }
  fileManagersSection_->setVisible(!fileManagers.empty());
}

void FolderPreviewSettingsPane::showStatus(QuickLookExtensionStatus status) {
  status_ = status;
  enabled_->showState(status == QuickLookExtensionStatus::enabled);
  enabled_->setEnabled(status != QuickLookExtensionStatus::notRegistered);
  statusLabel_->setText(qs(statusText(status)));
}

void FolderPreviewSettingsPane::scheduleOptionsRefresh() {
  if (refreshPending_) return;
  refreshPending_ = true;
  QTimer::singleShot(0, this, [this] {
    refreshPending_ = false;
    refreshOptions();
  });
}

void FolderPreviewSettingsPane::refreshOptions() {
  // A stored layout that is neither list nor grid selects no segment (the previewer shows a
  // list for it).
  const std::string layout = layoutBinding_.get();
  layout_->setCurrentIndex(layout == "list" ? 0 : layout == "grid" ? 1 : -1);
  {
    const QSignalBlocker blocker(sort_);
    sort_->setCurrentIndex(sort_->findData(qs(sortBinding_.get())));
  }
  order_->setCurrentIndex(ascendingBinding_.get() ? 0 : 1);
  showHidden_->showState(showHiddenBinding_.get());
}

}  // namespace tavorin::ui
