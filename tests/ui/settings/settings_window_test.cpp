#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "localization/localizer.hpp"
#include "platform/sim/sim_desktop.hpp"
#include "ui/settings/folder_preview_pane.hpp"
#include "ui/settings/form_widgets.hpp"
#include "ui/settings/general_pane.hpp"
#include "ui/settings/permissions_pane.hpp"
#include "ui/settings/settings_style.hpp"
#include "ui/settings/settings_window_controller.hpp"

namespace tavorin::ui {
namespace {

QApplication& offscreenApplication() {
  static int argc = 1;
  static char name[] = "tavorin-settings-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

void saveScreenshot(QWidget& widget, const std::string& name) {
  QApplication::processEvents();
  std::filesystem::create_directories(SCREENSHOT_DIR);
  widget.grab().save(QString::fromStdString(std::string(SCREENSHOT_DIR) + "/" + name + ".png"));
}

const std::vector<std::string> paneOrder{"general", "cutpaste",  "folderpreview", "tiling",
                                         "pointer", "smartdock", "permissions"};

// The window as the tray program on Linux builds it: Linux words, every pane, a previewer
// whose registration and a login item a test can change.
class SettingsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    offscreenApplication();
    Localizer::useDesktopWording(&linuxDesktopWording());
    localizer = &Localizer::install(desktop.platform());
  }
  void TearDown() override {
    controller.reset();
    Localizer::useDesktopWording(nullptr);
    Localizer::setShared(nullptr);
  }

  SettingsServices services() {
    SettingsServices s;
    s.folderPreviewStatus = [this] { return previewStatus; };
    s.setFolderPreviewEnabled = [this](bool on) {
      previewStatus = on ? QuickLookExtensionStatus::enabled : QuickLookExtensionStatus::disabled;
    };
    s.fileManagers = [this] { return fileManagers; };
    s.setFileManagerEnabled = [this](const std::string& id, bool on) {
      for (auto& each : fileManagers) {
        if (each.id != id) continue;
        each.status = on ? QuickLookExtensionStatus::enabled : QuickLookExtensionStatus::disabled;
        if (each.takesSpace && !on) each.takesSpace = false;
      }
    };
    s.setFileManagerTakesSpace = [this](const std::string& id, bool on) {
      for (auto& each : fileManagers) {
        if (each.id == id && each.takesSpace) each.takesSpace = on;
      }
    };
    s.launchAtLogin = [this] { return loginOn; };
    s.setLaunchAtLogin = [this](bool on) -> std::optional<std::string> {
      if (loginFailure) return loginFailure;
      loginOn = on;
      return std::nullopt;
    };
    s.desktopRequirements = [this] { return requirements; };
    return s;
  }
  void make(SettingsServices s) {
    SettingsPaneRegistry panes;
    for (auto [id, title, symbol] :
         {std::tuple{"cutpaste", "Cut & Paste", "scissors"},
          std::tuple{"tiling", "Window Layout", "rectangle.split.3x1"},
          std::tuple{"pointer", "Pointer Locator", "cursorarrow.rays"},
          std::tuple{"smartdock", "Smart Dock Hiding", "dock.rectangle"}}) {
      panes.add({id, title, symbol, [title = std::string(title)](const SettingsPaneContext&) {
                   return static_cast<QWidget*>(makeTitleOnlyPage(qs(L(title))));
                 }});
    }
    controller = SettingsWindowController::create(desktop.platform(), std::move(s), panes);
  }
  void show(std::optional<std::string> pane) {
    controller->show(std::move(pane));
    desktop.settle();
    QApplication::processEvents();
  }
  template <typename Pane>
  Pane* content() {
    return dynamic_cast<Pane*>(controller->view()->content());
  }
  std::vector<std::string> sidebarTitles() {
    std::vector<std::string> titles;
    auto* sidebar = controller->view()->sidebar();
    for (int row = 0; row < sidebar->count(); ++row) {
      titles.push_back(sidebar->item(row)->text().toStdString());
    }
    return titles;
  }

  sim::SimDesktop desktop;
  Localizer* localizer = nullptr;
  std::shared_ptr<SettingsWindowController> controller;
  QuickLookExtensionStatus previewStatus = QuickLookExtensionStatus::enabled;
  std::vector<FileManagerPreview> fileManagers{
      {"Nemo", "Nemo", QuickLookExtensionStatus::enabled, std::nullopt},
      {"Nautilus", "Nautilus", QuickLookExtensionStatus::enabled, false}};
  bool loginOn = false;
  std::optional<std::string> loginFailure;
  std::vector<DesktopRequirement> requirements{
      {DesktopRequirement::Kind::hotKeys, false, {"⌃⌥←", "⌃⌥T"}, true},
      {DesktopRequirement::Kind::inputMonitoring, true, {}, true},
      {DesktopRequirement::Kind::windowManager, true, {}, true},
      {DesktopRequirement::Kind::compositing, std::nullopt, {}, false}};
};

TEST_F(SettingsWindowTest, EveryPaneInEnglishGermanAndJapaneseIsDrawn) {
  make(services());
  for (const char* code : {"en", "de", "ja"}) {
    localizer->setPreference(code);
    for (const std::string& pane : paneOrder) {
      show(pane);
      ASSERT_EQ(controller->view()->contentPaneId(), pane);
      EXPECT_EQ(controller->window()->windowTitle().toStdString(), L("Tavorin Settings"));
      saveScreenshot(*controller->window(), "settings-" + pane + "-" + code);
    }
    EXPECT_EQ(sidebarTitles(),
              (std::vector<std::string>{L("General"), L("Cut & Paste"), L("Folder Preview"),
                                        L("Window Layout"), L("Pointer Locator"),
                                        L("Smart Dock Hiding"), L("Permissions")}));
  }
  EXPECT_NE(controller->window()->windowTitle(), "Tavorin Settings");
}

// Some languages need more room: a pane never runs past the window's edge, the window widens,
// and the sidebar fits long pane titles.
TEST_F(SettingsWindowTest, APaneWiderThanTheWindowWidensItAndTheSidebarFitsLongTitles) {
  constexpr int wideRow = 1000;
  SettingsPaneRegistry panes;
  panes.add({"pointer", "A pane title long enough to need a wider sidebar", "cursorarrow.rays",
             [](const SettingsPaneContext&) {
               auto* page = new FormPage;
               auto* row = new QWidget;
               row->setMinimumWidth(wideRow);
               page->addSection(QStringLiteral("Wide"))->addRow(row);
               return static_cast<QWidget*>(page);
             }});
  controller = SettingsWindowController::create(desktop.platform(), services(), panes);
  show("general");
  const int usualWidth = controller->window()->width();
  EXPECT_LT(usualWidth, wideRow);
  show("pointer");
  QWidget* page = controller->view()->content();
  EXPECT_GE(page->width(), page->minimumSizeHint().width());
  EXPECT_GT(controller->window()->width(), wideRow);
  EXPECT_GT(controller->view()->sidebar()->QWidget::width(), SettingsSidebar::width);
  EXPECT_LE(controller->view()->sidebar()->QWidget::width(), SettingsSidebar::maximumWidth);
}

TEST_F(SettingsWindowTest, OpensOnAPaneBeforeTheWindowExistsAndKeepsItAfterClosing) {
  make(services());
  EXPECT_EQ(controller->window(), nullptr);
  show("permissions");
  QWidget* window = controller->window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_NE(content<PermissionsPane>(), nullptr);
  EXPECT_EQ(window->size(), SettingsWindowController::contentSize);

  // Closing only hides the window; showing it again keeps the pane.
  window->close();
  EXPECT_FALSE(window->isVisible());
  show(std::nullopt);
  EXPECT_EQ(controller->window(), window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(controller->view()->contentPaneId(), "permissions");

  // A pane that does not exist shows General with nothing selected in the sidebar.
  show("nonsense");
  EXPECT_NE(content<GeneralSettingsPane>(), nullptr);
  EXPECT_TRUE(controller->view()->sidebar()->selectedItems().isEmpty());
}

TEST_F(SettingsWindowTest, ChoosingALanguageRebuildsTheWindowAndKeepsThePane) {
  make(services());
  show("general");
  auto* picker = content<GeneralSettingsPane>()->languagePicker();
  // The system row carries the checkmark while the preference is "system".
  ASSERT_FALSE(picker->rows().empty());
  EXPECT_EQ(picker->rows().front()->id(), "system");
  EXPECT_TRUE(picker->rows().front()->isCurrent());

  controller->selection().setPane("folderpreview");
  show(std::nullopt);
  show("general");
  picker = content<GeneralSettingsPane>()->languagePicker();
  for (auto* row : picker->rows()) {
    if (row->id() == "de") row->click();
  }
  QApplication::processEvents();
  EXPECT_EQ(localizer->preference(), "de");
  EXPECT_EQ(controller->window()->windowTitle().toStdString(), L("Tavorin Settings"));
  EXPECT_NE(L("Tavorin Settings"), "Tavorin Settings");
  EXPECT_EQ(sidebarTitles().front(), L("General"));
  EXPECT_EQ(controller->view()->contentPaneId(), "general");
  auto* rebuilt = content<GeneralSettingsPane>();
  ASSERT_NE(rebuilt, nullptr);
  for (auto* row : rebuilt->languagePicker()->rows()) {
    EXPECT_EQ(row->isCurrent(), row->id() == "de") << row->id();
  }
}

TEST_F(SettingsWindowTest, LanguageSearchIgnoresCaseAndDiacritics) {
  make(services());
  show("general");
  auto* picker = content<GeneralSettingsPane>()->languagePicker();
  auto shown = [&] {
    std::vector<std::string> ids;
    for (auto* row : picker->rows())
      ids.push_back(row->id());
    return ids;
  };
  struct Case {
    std::string query;
    std::vector<std::string> ids;
  };
  const std::vector<Case> cases{
      {"deu", {"de"}},             // native name; the system row's title has no "deu"
      {"Ger", {"de"}},             // English name
      {"ESPANOL", {"es"}},         // no case, no accent
      {"  tür ", {"tr"}},          // trimmed
      {"engl", {"system", "en"}},  // the system row's title names English
      {"xyz", {}},
  };
  for (const Case& c : cases) {
    picker->searchField()->setText(qs(c.query));
    EXPECT_EQ(shown(), c.ids) << c.query;
    EXPECT_EQ(picker->noMatchLabel() != nullptr, c.ids.empty()) << c.query;
    EXPECT_TRUE(picker->clearButton()->isVisibleTo(picker));
  }
  picker->clearButton()->click();
  EXPECT_EQ(picker->rows().size(), 13u);
  EXPECT_FALSE(picker->clearButton()->isVisibleTo(picker));
}

TEST_F(SettingsWindowTest, GeneralPaneSwitchesNoteVersionAndLoginFailure) {
  previewStatus = QuickLookExtensionStatus::notRegistered;
  loginFailure = "Permission denied";
  make(services());
  show("general");
  auto* pane = content<GeneralSettingsPane>();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->versionLabel()->text(), "? (?)");
  EXPECT_FALSE(pane->folderPreviewSwitch()->isEnabled());

  // Hiding the tray icon explains how to get back; the switch writes the preference.
  EXPECT_FALSE(pane->hiddenIconNote()->isVisibleTo(pane));
  pane->preferenceSwitch("tavorin.showMenuBarIcon")->click();
  desktop.settle();
  QApplication::processEvents();
  EXPECT_EQ(desktop.standardDefaults.getBool("tavorin.showMenuBarIcon"), false);
  EXPECT_TRUE(pane->hiddenIconNote()->isVisibleTo(pane));
  saveScreenshot(*controller->window(), "settings-general-icon-hidden-login-failed-en");

  // A refused login item shows why and the switch returns to the real state.
  pane->openAtLoginSwitch()->click();
  EXPECT_FALSE(pane->openAtLoginSwitch()->isChecked());
  EXPECT_TRUE(pane->loginErrorLabel()->isVisibleTo(pane));
  EXPECT_EQ(pane->loginErrorLabel()->text().toStdString(),
            "Couldn't change this: Permission denied");
  loginFailure.reset();
  pane->openAtLoginSwitch()->click();
  EXPECT_TRUE(pane->openAtLoginSwitch()->isChecked());
  EXPECT_TRUE(loginOn);
  EXPECT_FALSE(pane->loginErrorLabel()->isVisibleTo(pane));
}

TEST_F(SettingsWindowTest, PermissionsPaneListsWhatTheDesktopLacksAndRefreshesWhileShown) {
  make(services());
  show("permissions");
  auto* pane = content<PermissionsPane>();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->accessibilityRow(), nullptr);
  ASSERT_EQ(pane->requirementRows().size(), 4u);
  auto* hotKeys = pane->requirementRows()[0];
  EXPECT_EQ(hotKeys->symbol(), "exclamationmark.triangle.fill");
  EXPECT_EQ(hotKeys->stateLabel()->text().toStdString(), "Required");
  EXPECT_EQ(hotKeys->noteLabel()->text().toStdString(),
            "Held by another program: Ctrl+Alt+Left, Ctrl+Alt+T");
  EXPECT_FALSE(hotKeys->button()->isVisibleTo(hotKeys));  // no page to send the user to
  EXPECT_EQ(pane->requirementRows()[3]->symbol(), "questionmark.circle");
  ASSERT_NE(pane->extensionRow(), nullptr);
  EXPECT_EQ(pane->extensionRow()->symbol(), "checkmark.circle.fill");
  EXPECT_EQ(pane->extensionRow()->titleLabel()->text().toStdString(), "Folder previewer (Quillon)");

  // The other program lets go of the keys: within 1.5 s the row turns granted.
  requirements[0].met = true;
  requirements[0].refusedHotKeys.clear();
  desktop.advance(1.0);
  EXPECT_EQ(hotKeys->symbol(), "exclamationmark.triangle.fill");
  desktop.advance(0.5);
  EXPECT_EQ(hotKeys->symbol(), "checkmark.circle.fill");
  EXPECT_FALSE(hotKeys->noteLabel()->isVisibleTo(hotKeys));
  EXPECT_TRUE(pane->isRefreshing());

  // Nobody looks at it: no refresh.
  controller->window()->hide();
  EXPECT_FALSE(pane->isRefreshing());
}

TEST_F(SettingsWindowTest, FolderPreviewPaneSwitchesThePreviewerAndWritesTheSharedSuite) {
  previewStatus = QuickLookExtensionStatus::disabled;
  make(services());
  show("folderpreview");
  auto* pane = content<FolderPreviewSettingsPane>();
  ASSERT_NE(pane, nullptr);
  EXPECT_FALSE(pane->enabledSwitch()->isChecked());
  EXPECT_EQ(pane->statusLabel()->text().toStdString(), "Off");
  EXPECT_EQ(pane->systemSettingsButton(), nullptr);

  pane->enabledSwitch()->click();
  EXPECT_EQ(pane->status(), QuickLookExtensionStatus::enabled);  // at once, before the check
  desktop.settle();
  EXPECT_EQ(previewStatus, QuickLookExtensionStatus::enabled);
  EXPECT_EQ(pane->statusLabel()->text().toStdString(),
            "On · open a folder with Quillon from your file manager");

  pane->sortPicker()->setCurrentIndex(pane->sortPicker()->findData("size"));
  Q_EMIT pane->sortPicker()->activated(pane->sortPicker()->currentIndex());
  pane->layoutPicker()->activate(1);
  pane->orderPicker()->activate(1);
  pane->hiddenFilesSwitch()->click();
  EXPECT_EQ(desktop.suiteDefaults.getString("FolderPreview.sortKey"), "size");
  EXPECT_EQ(desktop.suiteDefaults.getString("FolderPreview.layout"), "grid");
  EXPECT_EQ(desktop.suiteDefaults.getBool("FolderPreview.ascending"), false);
  EXPECT_EQ(desktop.suiteDefaults.getBool("FolderPreview.showHidden"), true);

  // A stored layout that is neither list nor grid selects no segment.
  desktop.suiteDefaults.setString("FolderPreview.layout", "columns");
  desktop.settle();
  QApplication::processEvents();
  EXPECT_EQ(pane->layoutPicker()->currentIndex(), -1);
}

TEST_F(SettingsWindowTest, FolderPreviewPaneSwitchesEachFileManagerAndNautilusSpace) {
  make(services());
  show("folderpreview");
  auto* pane = content<FolderPreviewSettingsPane>();
  ASSERT_NE(pane, nullptr);
  desktop.settle();
  QApplication::processEvents();
  auto row = [&](const std::string& id) {
    for (const auto& each : pane->fileManagerRows()) {
      if (each.id == id) return each;
    }
    return FolderPreviewSettingsPane::FileManagerRow{};
  };
  auto reread = [&] {
    desktop.settle();
    QApplication::processEvents();
  };
  ASSERT_EQ(pane->fileManagerRows().size(), 2u);
  ASSERT_TRUE(pane->fileManagersSection()->isVisibleTo(pane));
  EXPECT_TRUE(row("Nemo").enabled->isChecked());
  EXPECT_EQ(row("Nemo").statusLabel->text().toStdString(), "On");
  EXPECT_EQ(row("Nemo").takesSpace, nullptr);
  // Nautilus keeps its own Space previewer until asked.
  ASSERT_NE(row("Nautilus").takesSpace, nullptr);
  EXPECT_FALSE(row("Nautilus").takesSpace->isChecked());
  EXPECT_TRUE(row("Nautilus").takesSpace->isEnabled());

  row("Nautilus").takesSpace->click();
  reread();
  EXPECT_EQ(fileManagers[1].takesSpace, true);
  EXPECT_TRUE(row("Nautilus").takesSpace->isChecked());
  localizer->setPreference("de");
  show("folderpreview");
  reread();
  saveScreenshot(*controller->window(), "settings-folderpreview-filemanagers-de");
  localizer->setPreference("en");
  show("folderpreview");
  reread();
  pane = content<FolderPreviewSettingsPane>();
  saveScreenshot(*controller->window(), "settings-folderpreview-filemanagers-en");

  // One file manager off: its row says so, the others and the overall switch stay on.
  row("Nemo").enabled->click();
  reread();
  EXPECT_EQ(fileManagers[0].status, QuickLookExtensionStatus::disabled);
  EXPECT_FALSE(row("Nemo").enabled->isChecked());
  EXPECT_EQ(row("Nemo").statusLabel->text().toStdString(), "Off");
  EXPECT_TRUE(row("Nautilus").enabled->isChecked());

  // Nautilus off gives Space back, and Space cannot be handed over while it is off.
  row("Nautilus").enabled->click();
  reread();
  EXPECT_EQ(fileManagers[1].takesSpace, false);
  EXPECT_FALSE(row("Nautilus").takesSpace->isChecked());
  EXPECT_FALSE(row("Nautilus").takesSpace->isEnabled());

  // A registration that could not be read says so; the overall switch is left as read.
  previewStatus = QuickLookExtensionStatus::disabled;
  fileManagers[0].status = QuickLookExtensionStatus::unknown;
  show("general");
  show("folderpreview");
  pane = content<FolderPreviewSettingsPane>();
  reread();
  EXPECT_EQ(row("Nemo").statusLabel->text().toStdString(), "Status unknown");

  // No file manager found: no section.
  fileManagers.clear();
  show("general");
  show("folderpreview");
  pane = content<FolderPreviewSettingsPane>();
  reread();
  EXPECT_FALSE(pane->fileManagersSection()->isVisibleTo(pane));
}

}  // namespace
}  // namespace tavorin::ui
