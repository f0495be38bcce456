#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <string>

#include "localization/localizer.hpp"
#include "platform/sim/sim_desktop.hpp"
#include "ui/settings/settings_view.hpp"
#include "ui/settings/settings_window_controller.hpp"

namespace tavorin::ui::testing {

inline QApplication& offscreenApplication() {
  static int argc = 1;
  static char name[] = "tavorin-feature-panes-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

// A settings window of the simulated desktop with Linux words and key names, holding the panes a
// test registers.
class PaneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    offscreenApplication();
    Localizer::useDesktopWording(&linuxDesktopWording());
    localizer = &Localizer::install(desktop.platform());
    desktop.permissions.grantAll();
  }
  void TearDown() override {
    controller.reset();
    Localizer::useDesktopWording(nullptr);
    Localizer::setShared(nullptr);
  }

  void open(FeaturePaneEntry entry) {
    const std::string id = entry.id;
    SettingsPaneRegistry panes;
    panes.add(std::move(entry));
    controller = SettingsWindowController::create(desktop.platform(), SettingsServices{}, panes);
    show(id);
  }
  void show(const std::string& pane) {
    controller->show(pane);
    settle();
  }
  void settle() {
    desktop.settle();
    QApplication::processEvents();
  }
  template <typename Pane>
  Pane* content() {
    return dynamic_cast<Pane*>(controller->view()->content());
  }
  void saveScreenshot(const std::string& name) {
    settle();
    std::filesystem::create_directories(SCREENSHOT_DIR);
    controller->window()->grab().save(
        QString::fromStdString(std::string(SCREENSHOT_DIR) + "/" + name + ".png"));
  }

  sim::SimDesktop desktop;
  Localizer* localizer = nullptr;
  std::shared_ptr<SettingsWindowController> controller;
};

inline KeyEvent keyDown(std::uint16_t keyCode, std::uint64_t flags = 0,
                        std::string characters = {}) {
  KeyEvent event;
  event.keyCode = keyCode;
  event.modifierFlags = flags;
  event.charactersIgnoringModifiers = std::move(characters);
  return event;
}

}  // namespace tavorin::ui::testing
