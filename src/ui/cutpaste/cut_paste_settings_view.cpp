#include "ui/cutpaste/cut_paste_settings_view.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QTimer>

#include "localization/localizer.hpp"
#include "preferences/preference_keys.hpp"
#include "ui/settings/pane_rows.hpp"
#include "ui/settings/settings_style.hpp"

namespace tavorin::ui {

namespace style = settingsStyle;

namespace {

CutPasteShortcut storedShortcut(const PreferenceStore& defaults, const DataPreferenceKey& key,
                                CutPasteShortcut fallback) {
  return readStoredShortcut(defaults, key).value_or(std::move(fallback));
}

}  // namespace

CutPasteSettingsView::CutPasteSettingsView(Platform& platform,
                                           std::shared_ptr<CutPasteController> controller,
                                           Binding<bool> enabled,
                                           std::shared_ptr<OwnHotKeys> ownHotKeys,
                                           KeyEventTranslator translator, QWidget* parent)
    : FormPage(parent),
      platform_(platform),
      enabled_(std::move(enabled)),
      ownHotKeys_(std::move(ownHotKeys)),
      translator_(translator) {
  setObjectName("cutpaste");
  if (controller) {
    CutPasteSettingsModel::HeldElsewhere heldElsewhere;
    if (platform_.hotKeys != nullptr) {
      heldElsewhere = [hotKeys = platform_.hotKeys](std::uint16_t keyCode,
                                                    std::uint64_t modifiers) {
        return isHotKeyHeldElsewhere(*hotKeys, keyCode, hotKeyModifiersOfEventFlags(modifiers));
      };
    }
    model_.emplace(std::move(controller), platform_.notifications, std::move(heldElsewhere));
    model_->onChange = [this] { refresh(); };
  }
  buildOptionsSection();
  buildShortcutsSection();
  // The feature's switch may change elsewhere (the tray menu).
  preferencesObserver_ = platform_.notifications.addObserver(
      std::string(PreferenceStore::didChangeNotification), nullptr,
      [this](const Notification&) { scheduleRefresh(); });
  refresh();
}

CutPasteSettingsView::~CutPasteSettingsView() {
  // Closing the pane ends a recording and gives the hot keys back.
  for (ShortcutRecorder* recorder : {cutRecorder_, pasteRecorder_}) {
    recorder->onChange = nullptr;
    recorder->onStarted = nullptr;
    recorder->stopRecording();
  }
  if (model_) model_->onChange = nullptr;
}

std::optional<CutPasteSettingsView::Target> CutPasteSettingsView::recording() const {
  if (cutRecorder_->isRecording()) return Target::cut;
  if (pasteRecorder_->isRecording()) return Target::paste;
  return std::nullopt;
}

void CutPasteSettingsView::buildOptionsSection() {
  const QFont body = QApplication::font();
  FormSection* section = addSection();
  if (!isAvailable()) {
    // Why nothing below can be changed here.
    unavailableNote_ = makeRow(makeSymbolNote(
        "exclamationmark.triangle.fill", style::orange(),
        qs(L("Cut & Paste") + " — " + L("not available on this desktop") + "\n" +
           L("This desktop has no file manager that Tavorin can drive. Its file managers move "
             "files themselves: select them, press ⌃X, then press ⌃V in the folder where they "
             "belong.")),
        palette().color(QPalette::Text), style::callout(body)));
    section->addRow(unavailableNote_);
  }
  auto addSwitch = [&](const char* title, std::function<void(bool)> set) {
    auto* toggle = new ToggleSwitch;
    toggle->setEnabled(isAvailable());
    QObject::connect(toggle, &ToggleSwitch::clicked, this,
                     [set = std::move(set)](bool on) { set(on); });
    section->addRow(makeLabeledRow(qs(L(title)), toggle));
    return toggle;
  };
  enabledSwitch_ = addSwitch("Cut & Paste is on", [this](bool on) { enabled_.set(on); });
  dim_ = addSwitch("Dim cut items", [this](bool on) {
    if (model_) model_->setDimsCutItems(on);
  });
  sounds_ = addSwitch("Sounds", [this](bool on) {
    if (model_) model_->setPlaysSounds(on);
  });
  escape_ = addSwitch("Cancel a cut with Esc", [this](bool on) {
    if (model_) model_->setEscapeCancelsCut(on);
  });
}

ShortcutRecorder* CutPasteSettingsView::makeRecorder(Target target) {
  auto* recorder = new ShortcutRecorder(ownHotKeys_, translator_);
  recorder->setEnabled(isAvailable());
  recorder->validate = [this, target](const KeyEvent& event) {
    if (!model_) return RecordVerdict::ignore();
    switch (model_->record(target, event)) {
      case CutPasteSettingsModel::Outcome::applied:
        return RecordVerdict::accept();
      case CutPasteSettingsModel::Outcome::refused:
        return RecordVerdict::refuse(model_->error().value_or(""));
      case CutPasteSettingsModel::Outcome::ignored:
        break;
    }
    return RecordVerdict::ignore();
  };
  recorder->onStarted = [this] {
    if (model_) model_->clearError();
  };
  recorder->onChange = [this] { refresh(); };
  return recorder;
}

void CutPasteSettingsView::buildShortcutsSection() {
  const QFont body = QApplication::font();
  FormSection* section = addSection(
      qs(L("Shortcuts")),
      qs(L("Shortcuts work only while Finder is in front and no text field is being edited.")));
  section->footerLabel()->setFont(style::footnote(body));
  cutRecorder_ = makeRecorder(Target::cut);
  section->addRow(makeLabeledRow(qs(L("Cut")), cutRecorder_));
  pasteRecorder_ = makeRecorder(Target::paste);
  errorNote_ = makeSymbolNote("xmark.octagon.fill", style::red(), {}, style::red(),
                              style::callout(body), &errorLabel_);
  warningNote_ =
      makeSymbolNote("exclamationmark.triangle.fill", style::orange(), {},
                     palette().color(QPalette::Text), style::callout(body), &warningLabel_);
  hint_ = makeSecondaryLabel({}, style::callout(body));
  section->addRow(makeRowWithNotes(makeLabeledRow(qs(L("Move here")), pasteRecorder_),
                                   {errorNote_, warningNote_, hint_}));

  restore_ = new QPushButton(qs(L("Restore defaults")));
  QObject::connect(restore_, &QPushButton::clicked, this, [this] {
    if (!model_) return;
    for (ShortcutRecorder* recorder : {cutRecorder_, pasteRecorder_})
      recorder->stopRecording();
    model_->restoreDefaults();
  });
  auto* buttons = new QWidget;
  auto* layout = new QHBoxLayout(buttons);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch(1);
  layout->addWidget(restore_);
  section->addRow(makeRow(buttons));
}

void CutPasteSettingsView::scheduleRefresh() {
  if (refreshPending_) return;
  refreshPending_ = true;
  QTimer::singleShot(0, this, [this] {
    refreshPending_ = false;
    refresh();
  });
}

void CutPasteSettingsView::refresh() {
  const PreferenceStore& defaults = platform_.standardDefaults;
  enabledSwitch_->showState(isAvailable() && enabled_.get());
  if (model_) {
    dim_->showState(model_->dimsCutItems());
    sounds_->showState(model_->playsSounds());
    escape_->showState(model_->escapeCancelsCut());
    cutRecorder_->setShortcut(model_->cutShortcut().displayString);
    pasteRecorder_->setShortcut(model_->pasteShortcut().displayString);
  } else {
    dim_->showState(defaults.getBool(prefs::dimsCutItems.name).value_or(true));
    sounds_->showState(defaults.getBool(prefs::playsSounds.name).value_or(true));
    escape_->showState(defaults.getBool(prefs::escapeCancelsCut.name).value_or(true));
    cutRecorder_->setShortcut(
        storedShortcut(defaults, prefs::cutShortcut, CutPasteShortcut::defaultCut()).displayString);
    pasteRecorder_->setShortcut(
        storedShortcut(defaults, prefs::pasteShortcut, CutPasteShortcut::defaultPaste())
            .displayString);
  }

  const std::optional<std::string> error = model_ ? model_->error() : std::nullopt;
  const std::optional<std::string> warning = model_ ? model_->warning() : std::nullopt;
  errorLabel_->setText(qs(error.value_or("")));
  errorNote_->setVisible(error.has_value());
  warningLabel_->setText(qs(warning.value_or("")));
  warningNote_->setVisible(!error && warning.has_value());
  hint_->setText(recording() ? qs(L("Press the new key combination. Esc to cancel."))
                             : qs(L("Click a shortcut to change it.")));
  hint_->setVisible(isAvailable());
  restore_->setEnabled(model_ && !model_->isDefault());
}

FeaturePaneEntry cutPastePane(std::shared_ptr<CutPasteController> controller,
                              std::shared_ptr<OwnHotKeys> ownHotKeys,
                              KeyEventTranslator translator) {
  return FeaturePaneEntry{
      "cutpaste", "Cut & Paste", "scissors",
      [controller, ownHotKeys, translator](const SettingsPaneContext& context) -> QWidget* {
        return new CutPasteSettingsView(context.platform, controller,
                                        context.featureSwitch(prefs::cutPasteEnabled.name),
                                        ownHotKeys, translator);
      }};
}

}  // namespace tavorin::ui
