#pragma once

#include <memory>

#include "app/shortcut_recording.hpp"
#include "cut_paste_feature.hpp"
#include "platform/x11/qt/qt_desktop.hpp"
#include "pointer/kit/pointer_locator.hpp"
#include "smartdock/kit/smart_dock.hpp"
#include "tiling/kit/tiling_manager.hpp"
#include "ui/cutpaste/cut_paste_settings_view.hpp"
#include "ui/pointer/pointer_locator_settings_view.hpp"
#include "ui/settings/key_event_translation.hpp"
#include "ui/settings/settings_panes.hpp"
#include "ui/smartdock/smart_dock_settings_view.hpp"

namespace tavorin {

// What the features' panes of the settings window are built over: the running features, the
// program's own hot keys (held back while a pane records a shortcut), and the reading of key
// presses with the X server's keymap.
struct FeaturePaneParts {
  std::shared_ptr<OwnHotKeys> ownHotKeys = std::make_shared<OwnHotKeys>();
  ui::KeyEventTranslator translator;
  std::shared_ptr<TilingManager> tiling;
  std::shared_ptr<PointerLocator> pointer;
  // Null where the desktop's file manager cannot be driven.
  std::shared_ptr<CutPasteController> cutPaste;
  std::shared_ptr<SmartDock> smartDock;
};

inline FeaturePaneParts makeFeaturePaneParts(qt::QtDesktop& desktop,
                                             std::shared_ptr<TilingManager> tiling,
                                             std::shared_ptr<PointerLocator> pointer,
                                             const std::shared_ptr<CutPasteFeature>& cutPaste,
                                             std::shared_ptr<SmartDock> smartDock) {
  FeaturePaneParts parts;
  if (x11::X11Desktop* x11 = desktop.x11()) {
    parts.translator = ui::KeyEventTranslator(&x11->keyboard(), &x11->keyboardLayout());
  }
  if (auto adapter = std::dynamic_pointer_cast<CutPasteFeatureAdapter>(cutPaste)) {
    parts.cutPaste = adapter->controller();
  }
  parts.ownHotKeys->add(
      [weak = std::weak_ptr<TilingManager>(tiling)](bool suspended) {
        if (auto manager = weak.lock()) manager->setHotKeysSuspended(suspended);
      },
      "tiling");
  parts.ownHotKeys->add(
      [weak = std::weak_ptr<PointerLocator>(pointer)](bool suspended) {
        if (auto locator = weak.lock()) locator->setHotKeySuspended(suspended);
      },
      "pointer");
  parts.tiling = std::move(tiling);
  parts.pointer = std::move(pointer);
  parts.smartDock = std::move(smartDock);
  return parts;
}

// The Cut & Paste, Pointer Locator and Smart Dock panes.
inline void addCutPastePointerAndDockPanes(ui::SettingsPaneRegistry& panes,
                                           const FeaturePaneParts& parts) {
  panes.add(ui::cutPastePane(parts.cutPaste, parts.ownHotKeys, parts.translator));
  panes.add(ui::pointerLocatorPane(parts.pointer, parts.ownHotKeys, parts.translator));
  panes.add(ui::smartDockPane(parts.smartDock));
}

}  // namespace tavorin
