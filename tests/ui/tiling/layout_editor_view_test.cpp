#include "ui/tiling/layout_editor_view.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <filesystem>

#include "platform/sim/sim_screens.hpp"
#include "platform/sim/sim_system_beep.hpp"
#include "platform/x11/qt/qt_overlays.hpp"
#include "tests/ui/tiling/offscreen_application.hpp"

namespace tavorin::ui {
namespace {

using testing::offscreenApplication;

LayoutEditorView* openView() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* view = dynamic_cast<LayoutEditorView*>(widget); view && view->isVisible()) {
      return view;
    }
  }
  return nullptr;
}

class LayoutEditorViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    offscreenApplication();
    screens.setScreens({sim::SimScreens::make(1, {0, 0, 800, 600}, 25, 0)});
  }

  std::unique_ptr<LayoutEditorSession> open(LayoutNode root = LayoutNode::leaf()) {
    LayoutEditorRequest request{screens.screens().front(),
                                {id, "Mine", std::move(root)},
                                8,
                                [this](const LayoutTemplate& t) { saved.push_back(t); },
                                [this] { ++cancelled; }};
    auto session = layoutEditorFactory(overlays, &beeps, screens)(std::move(request));
    QApplication::processEvents();
    return session;
  }

  const Uuid id = Uuid::random();
  qt::QtOverlays overlays;
  // As large as the screen of the off-screen platform, which holds its windows to it.
  sim::SimScreens screens;
  sim::SimSystemBeep beeps;
  std::vector<LayoutTemplate> saved;
  int cancelled = 0;
};

TEST_F(LayoutEditorViewTest, ClicksSplitZonesTheBarKeepsItsClicksAndReturnInTheNameSaves) {
  auto session = open();
  LayoutEditorView* view = openView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->geometry(), QRect(0, 0, 800, 600));
  // The bar sits 16 points below the top of the visible frame, centred.
  const QRect bar = view->bar().geometry();
  EXPECT_EQ(bar.top(), 25 + 16);
  EXPECT_NEAR(bar.center().x(), 400, 1);

  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(240, 400));
  QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, QPoint(600, 300));
  QTest::mouseClick(&view->bar(), Qt::LeftButton, {}, QPoint(3, 3));  // its background
  QTest::mouseMove(view, QPoint(150, 500));
  QApplication::processEvents();

  // A picture of the editor over a plain desktop, for a person to look at.
  QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(88, 104, 128));
  {
    QPainter painter(&image);
    painter.drawPixmap(0, 0, view->grab());
  }
  std::filesystem::create_directories(SCREENSHOT_DIR);
  EXPECT_TRUE(image.save(QString(SCREENSHOT_DIR) + "/layout_editor.png"));

  view->nameField().setFocus();
  view->nameField().selectAll();
  QTest::keyClicks(&view->nameField(), "Three");
  QTest::keyClick(&view->nameField(), Qt::Key_Return);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].id, id);
  EXPECT_EQ(saved[0].name, "Three");
  EXPECT_EQ(saved[0].root.zoneCount(), 3);
  EXPECT_EQ(beeps.beeps(), 0);
  session->close();
  EXPECT_EQ(openView(), nullptr);
}

TEST_F(LayoutEditorViewTest, EscapeCancelsAndRightClickOnTheOnlyZoneBeeps) {
  auto session = open();
  LayoutEditorView* view = openView();
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(view, Qt::RightButton, {}, QPoint(400, 400));
  EXPECT_EQ(beeps.beeps(), 1);
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(saved.empty());
  QTest::keyClick(view, Qt::Key_Enter);
  EXPECT_EQ(saved.size(), 1u);
}

}  // namespace
}  // namespace tavorin::ui
