#include "ui/tiling/suggestions_panel.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "tests/ui/tiling/offscreen_application.hpp"

namespace tavorin::ui {
namespace {

QWidget* shownPanel() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "suggestions" && widget->isVisible()) return widget;
  }
  return nullptr;
}

TEST(SuggestionsPanelTest, TheButtonsReportPickSkipAndCloseAndThePanelSitsOnTheZone) {
  testing::offscreenApplication();
  auto panel = suggestionsPanelFactory()();
  std::vector<std::size_t> picked;
  int skipped = 0;
  int closed = 0;
  const TRect frame{100, 80, 380, 168};
  panel->show(
      frame, {{"Mail \u2014 Inbox", 1}, {"Notes \u2014 Plan", 2}, {"Terminal", 3}},
      [&](std::size_t i) { picked.push_back(i); }, [&] { ++skipped; }, [&] { ++closed; });
  QApplication::processEvents();
  QWidget* shown = shownPanel();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->geometry(), QRect(100, 80, 380, 168));

  QImage image(580, 328, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(88, 104, 128));
  {
    QPainter painter(&image);
    painter.setClipRegion(shown->mask().translated(100, 80));
    painter.drawPixmap(100, 80, shown->grab());
  }
  std::filesystem::create_directories(SCREENSHOT_DIR);
  EXPECT_TRUE(image.save(QString(SCREENSHOT_DIR) + "/suggestions_panel.png"));

  std::vector<QPushButton*> buttons;
  for (QPushButton* button : shown->findChildren<QPushButton*>())
    buttons.push_back(button);
  ASSERT_EQ(buttons.size(), 5u);
  QTest::mouseClick(buttons[1], Qt::LeftButton);
  EXPECT_EQ(picked, (std::vector<std::size_t>{1}));
  for (QPushButton* button : buttons) {
    if (button->text() == "Skip this zone") QTest::mouseClick(button, Qt::LeftButton);
    if (button->text() == "Close") QTest::mouseClick(button, Qt::LeftButton);
  }
  EXPECT_EQ(skipped, 1);
  EXPECT_EQ(closed, 1);
  panel->hide();
  QApplication::processEvents();
  EXPECT_EQ(shownPanel(), nullptr);
}

}  // namespace
}  // namespace tavorin::ui
