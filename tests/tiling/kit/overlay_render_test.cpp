// The window layout overlays painted by the desktop's renderer, off screen, over a made-up
// desktop; the pictures are kept under screenshots/ in the build folder for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <filesystem>

#include "platform/sim/sim_overlays.hpp"
#include "platform/sim/sim_screens.hpp"
#include "platform/x11/qt/qt_overlays.hpp"
#include "tiling/kit/overlay_windows.hpp"
#include "tiling/kit/snap_assistant.hpp"

namespace tavorin {
namespace {

QApplication& offscreenApplication() {
  static int argc = 1;
  static char name[] = "tavorin-render-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

// A desktop of `width` × `height` points: a calm gradient with two application windows, so that
// what the overlays let through shows.
QImage desktop(int width, int height, double scale = 1) {
  QImage image(static_cast<int>(width * scale), static_cast<int>(height * scale),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  QPainter painter(&image);
  QLinearGradient sky(0, 0, width, height);
  sky.setColorAt(0, QColor(52, 73, 94));
  sky.setColorAt(1, QColor(142, 108, 136));
  painter.fillRect(QRectF(0, 0, width, height), sky);
  painter.setRenderHint(QPainter::Antialiasing);
  for (const QRectF& window : {QRectF(120, 140, 560, 380), QRectF(760, 260, 520, 420)}) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(245, 245, 247));
    painter.drawRoundedRect(window, 8, 8);
    painter.setBrush(QColor(222, 222, 226));
    painter.drawRoundedRect(QRectF(window.x(), window.y(), window.width(), 28), 8, 8);
    painter.setBrush(QColor(200, 200, 206));
    for (int line = 0; line < 8; ++line) {
      painter.drawRect(QRectF(window.x() + 24, window.y() + 56 + line * 28,
                              window.width() * (line % 3 == 0 ? 0.5 : 0.8), 10));
    }
  }
  return image;
}

void save(const QImage& image, const std::string& name) {
  std::filesystem::create_directories(SCREENSHOT_DIR);
  EXPECT_TRUE(image.save(QString::fromStdString(std::string(SCREENSHOT_DIR) + "/" + name)));
}

QColor over(const QColor& below, const Color& above) {
  auto mix = [&](int under, double over) {
    return static_cast<int>(std::lround(under * (1 - above.alpha) + over * 255 * above.alpha));
  };
  return QColor(mix(below.red(), above.red), mix(below.green(), above.green),
                mix(below.blue(), above.blue));
}

bool near(const QColor& a, const QColor& b, int tolerance = 3) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(OverlayRenderTest, TheZonePreviewTintsTheZonesAndStandsOutTheOneUnderThePointer) {
  offscreenApplication();
  qt::QtOverlays overlays;
  ZonePreviewView view;
  view.area = {0, 24, 1440, 816};
  view.zones = LayoutTemplate::defaults()[3].frames(view.area, 8);
  view.highlighted = {2};
  const QImage before = desktop(1440, 900);
  QImage image = before;
  {
    QPainter painter(&image);
    qt::paint(painter, view.draw(overlays));
  }
  save(image, "zone_preview.png");

  // Inside a zone, away from its number and its outline, the desktop shows through the tint.
  const Color accent = tilingAccentColor();
  for (int zone : {0, 2}) {
    const TRect& r = view.zones[static_cast<std::size_t>(zone)];
    const QPoint probe(static_cast<int>(r.x + 30), static_cast<int>(r.y + 30));
    const double alpha = zone == 2 ? 0.45 : 0.18;
    EXPECT_TRUE(
        near(image.pixelColor(probe), over(before.pixelColor(probe), accent.withAlpha(alpha))))
        << "zone " << zone;
  }
  // The menu bar's strip above the zones stays untouched.
  EXPECT_EQ(image.pixelColor(700, 10), before.pixelColor(700, 10));
}

TEST(OverlayRenderTest, TheLayoutFlashShowsItsNameWholeOnADarkLabel) {
  offscreenApplication();
  qt::QtOverlays overlays;
  ZonePreviewView view;
  view.area = {0, 24, 1440, 816};
  view.zones = LayoutTemplate::defaults()[4].frames(view.area, 8);
  view.title = LayoutTemplate::defaults()[4].name;
  const Drawing drawing = view.draw(overlays);
  QImage image = desktop(1440, 900);
  {
    QPainter painter(&image);
    qt::paint(painter, drawing);
  }
  save(image, "layout_flash.png");

  // The label is measured with the font it is painted in, so the name is never cut short.
  const auto& title = std::get<DrawText>(drawing.operations.back());
  QFont font = QGuiApplication::font();
  font.setPixelSize(22);
  font.setWeight(QFont::DemiBold);
  const QString name = QString::fromStdString(*view.title);
  EXPECT_EQ(QFontMetricsF(font).elidedText(name, Qt::ElideMiddle, title.box.width), name);
  // The label's padding, left of the text, is the dark label over the tinted zone.
  const QColor padding = image.pixelColor(static_cast<int>(title.box.x - 8),
                                          static_cast<int>(title.box.y + title.box.height / 2));
  EXPECT_LT(padding.lightness(), 90);
}

TEST(OverlayRenderTest, TheSnapAssistantShowsThePillThenEveryLayoutWithTheZoneUnderThePointer) {
  offscreenApplication();
  sim::SimOverlays recorder;
  const Screen screen = sim::SimScreens::make(1, {0, 0, 1440, 900}, 24, 60);
  SnapAssistant assistant(recorder, screen, 900);
  std::vector<LayoutTemplate> layouts = LayoutTemplate::defaults();
  std::rotate(layouts.begin(), layouts.begin() + 3, layouts.begin() + 4);  // current first
  const auto& panel = *recorder.panels().front();
  constexpr double scale = 2;

  // Painted where the panel sits, over the top of the desktop.
  auto shoot = [&](const std::string& name) {
    QImage image = desktop(1440, 180, scale);
    QPainter painter(&image);
    painter.translate(assistant.frameAX().x, assistant.frameAX().y);
    qt::paint(painter, panel.content());
    painter.end();
    save(image, name);
    return image;
  };

  assistant.update({720, 400}, layouts, false, 60, 0, false);
  shoot("snap_assistant_pill.png");

  const auto g = SnapAssistant::geometry({0, 24, 1440, 816}, 0, layouts.size(), 60);
  // In the middle of the second layout's right column: its zones are drawn inset by 1.5 points,
  // so the dividing line itself shows the dark panel between them.
  const TPoint overTheSecondColumn{g.miniatures[1].x + g.miniatures[1].width * 0.75,
                                   g.miniatures[1].midY()};
  assistant.update({720, 40}, layouts, false, 60, 0, false);  // near the top: it opens
  const auto hit = assistant.update(overTheSecondColumn, layouts, false, 60, 0, false);
  ASSERT_EQ(hit, (SnapAssistantHit{1, 1}));
  const QImage image = shoot("snap_assistant.png");
  // The hit zone is filled with the accent colour; its neighbours are pale.
  const QColor lit = image.pixelColor(static_cast<int>(overTheSecondColumn.x * scale),
                                      static_cast<int>(overTheSecondColumn.y * scale));
  EXPECT_TRUE(near(lit, QColor::fromRgbF(0, 122.0f / 255, 1), 4)) << lit.name().toStdString();
  const QColor pale = image.pixelColor(static_cast<int>((g.miniatures[1].x + 6) * scale),
                                       static_cast<int>(overTheSecondColumn.y * scale));
  EXPECT_GT(pale.lightness(), 60);
  EXPECT_LT(pale.blue() - pale.red(), 40);
}

}  // namespace
}  // namespace tavorin
