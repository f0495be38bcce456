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
                        [this](QuickLookExtensionStatus status) { showStatus(status); });
  });
  if (services_.openExtensionSettings) {
    systemSettings_ = new QPushButton(qs(L("Show in System Settings…")));
    QObject::connect(systemSettings_, &QPushButton::clicked, this,
                     [open = services_.openExtensionSettings] { open(); });
    registration->addRow(makeRow(new QWidget, systemSettings_));
  }
  showStatus(status_);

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
