#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/key_event.hpp"
#include "platform/platform.hpp"
#include "platform/signal.hpp"
#include "tiling/core/templates.hpp"
#include "tiling/core/uuid.hpp"

namespace tavorin {

class TilingManager;

// What the window layout pane shows and edits, between the view and the manager's store: copies
// of the store's settings and templates, the template shown in the zone miniature, the zones
// whose hot key the system refused, and the recording of a zone shortcut. Every change is written
// to the store at once and saved; the hot keys are registered anew when they are live, so a new
// zone shortcut works as soon as it is recorded. Main loop only.
class TilingSettingsModel {
 public:
  // At least this many zone rows, whatever the templates hold; and no more than this many, so
  // that a layout file with thousands of tiles cannot make the pane build thousands of rows.
  static constexpr int minimumZoneRows = 9;
  static constexpr int maximumZoneRows = 64;
  // The range and step of the Snap Assistant distance slider, in pixels.
  static constexpr double triggerDistanceStep = 10;

  TilingSettingsModel(Platform& platform, std::shared_ptr<TilingManager> manager);
  ~TilingSettingsModel();
  TilingSettingsModel(const TilingSettingsModel&) = delete;
  TilingSettingsModel& operator=(const TilingSettingsModel&) = delete;

  TilingManager& manager() const { return *manager_; }
  const TilingSettings& settings() const { return settings_; }
  const std::vector<LayoutTemplate>& templates() const { return templates_; }
  const Uuid& previewTemplateID() const { return previewTemplateID_; }
  const std::set<int>& failures() const { return failures_; }

  // Told after every change of the fields above or of the recording state.
  [[nodiscard]] Subscription observe(std::function<void()> onChange) {
    return changed_.connect(std::move(onChange));
  }

  // Reads the store again (it may have changed through the menu, the editor or a hot key);
  // keeps the previewed template while it exists.
  void reload();
  // The template of the miniature: the chosen one, else the current screen's, else the first.
  LayoutTemplate previewTemplate() const;
  // Only changes what the miniature and the zone rows show.
  void setPreviewTemplateID(const Uuid& id);
  // The largest zone count among the templates, at least `minimumZoneRows` and at most
  // `maximumZoneRows`.
  int zoneRowCount() const;

  // Gives zone `zone` the combo (none removes its shortcut); another zone with the same keys
  // loses it.
  void setShortcut(std::optional<KeyCombo> combo, int zone);
  // The default zone shortcuts replace all others.
  void resetShortcuts();
  // Changes one or more settings fields.
  void updateSettings(const std::function<void(TilingSettings&)>& edit);

  // Whether the layout editor and the backup dialogs exist in this program.
  bool canOpenEditor() const;
  bool canTransferBackups() const;
  // Runs `closeSettingsWindow`, then, on the next turn of the main loop, opens the layout editor
  // on the current layout or a new one (the editor wants the front for itself).
  void openEditor(bool newTemplate, const std::function<void()>& closeSettingsWindow);
  // The backup file dialogs; after an import the model reads the store again.
  void importBackup();
  void exportBackup();

  // Recording a zone shortcut. While recording, every window layout hot key is released, so that
  // the combination reaches the recorder.
  const std::optional<int>& recordingZone() const { return recordingZone_; }
  const std::optional<std::string>& recordMessage() const { return recordMessage_; }
  void startRecording(int zone);
  // Ends a recording (nothing while none runs) and makes the hot keys live again.
  void stopRecording();
  // A key pressed while recording: Escape ends the recording, a press that makes no combo, a
  // combo window layout uses itself, or one another program holds is refused with a message and
  // recording goes on; any other combo becomes the zone's shortcut and ends the recording.
  void recordKeyDown(const KeyEvent& event);
  // Asked for every combo recorded: a message when another of the program's features uses it.
  std::function<std::optional<std::string>(const KeyCombo&)> usedByAnotherFeature;

  // A text of the pane that names the command shortcuts, with the modifiers this desktop uses
  // in place of Control+Option.
  std::string withCommandModifiers(std::string text) const;

 private:
  Uuid initialPreviewTemplateID() const;
  // Saves, registers the hot keys again when they are live, and reads the store back.
  void afterSettingsChange();
  // The message that refuses `combo`, or none when it may be a zone shortcut.
  std::optional<std::string> refusal(const KeyCombo& combo) const;
  void notify() { changed_.emit(); }

  Platform& platform_;
  std::shared_ptr<TilingManager> manager_;
  TilingSettings settings_;
  std::vector<LayoutTemplate> templates_;
  Uuid previewTemplateID_;
  std::set<int> failures_;
  std::optional<int> recordingZone_;
  std::optional<std::string> recordMessage_;
  Signal<> changed_;
  // Tasks posted to the main loop do nothing once the model is gone.
  std::shared_ptr<TilingSettingsModel*> self_;
};

}  // namespace tavorin
