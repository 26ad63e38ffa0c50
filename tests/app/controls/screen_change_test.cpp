// The main window on two screens of different scales, on the offscreen
// platform: moved from one to the other, it lays itself out again for the
// screen it comes to, and a capture of the display area stays the same.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "app/builtin_window_description.h"
#include "app/controls/main_window.h"
#include "app/controls/window_loader.h"
#include "display/cartoon_box.h"
#include "services/snapshot.h"
#include "tests/app/fake_services.h"

namespace sorvane {
namespace {

QScreen* screen_named(const char* name) {
  for (QScreen* s : QGuiApplication::screens())
    if (s->name() == QLatin1String(name)) return s;
  return nullptr;
}

TEST(ScreenChange, TheWindowLaysItselfOutAgainForTheScaleItComesTo) {
  QScreen* plain = screen_named("plain");
  QScreen* double_scale = screen_named("double");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(double_scale, nullptr);
  ASSERT_EQ(double_scale->devicePixelRatio(), 2.0);

  FakeServices services;
  std::unique_ptr<MainWindow> window =
      load_main_window(builtin_window_description(), builtin_control_factory(), services.binder());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  auto* area = window->component<CartoonBox>("动画框1");
  ASSERT_NE(area, nullptr);
  ASSERT_EQ(window->screen(), plain);
  EXPECT_EQ(window->plan().pixel_scale, 1);
  EXPECT_EQ(area->pixel_grid(), (PixelGrid{1, 0, 1, 460, 878}));
  const PixelRaster at_100 = capture_control(window_handle(area));
  ASSERT_EQ(at_100.width, 460);

  // To the screen at 200 %, large enough for pixels of 2 x 2.
  window->windowHandle()->setScreen(double_scale);
  window->move(double_scale->geometry().topLeft() + QPoint(10, 10));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->plan().pixel_scale == 2; }));
  EXPECT_EQ(area->pixel_grid(), (PixelGrid{2, 0, 2, 460, 878}));
  EXPECT_EQ(window->geometry().size(), QSize(window->plan().client.width, window->plan().client.height));
  const PixelRaster at_200 = capture_control(window_handle(area));
  EXPECT_EQ(at_200.width, 460);
  EXPECT_EQ(at_200.height, 878);
  EXPECT_TRUE(at_200.pixels == at_100.pixels) << "the capture differs at 200 %";

  // And back.
  window->windowHandle()->setScreen(plain);
  window->move(plain->geometry().topLeft() + QPoint(10, 10));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->plan().pixel_scale == 1; }));
  EXPECT_EQ(area->pixel_grid(), (PixelGrid{1, 0, 1, 460, 878}));
  EXPECT_EQ(window->plan().outer.width, 523);
}

}  // namespace
}  // namespace sorvane

// Two screens side by side: 1920 x 1080 at 100 %, and 3840 x 2160 at 200 %.
int main(int argc, char** argv) {
  // The platform's options are separated by colons, so the file is named
  // by a relative path, which has none (a Windows path's drive has one).
  QTemporaryDir dir(QStringLiteral("screens-XXXXXX"));
  const QString config = QDir::current().relativeFilePath(QDir(dir.path()).filePath(QStringLiteral("screens.json")));
  QFile file(config);
  if (!dir.isValid() || !file.open(QIODevice::WriteOnly)) return 1;
  file.write(R"({"synchronousWindowSystemEvents": true, "windowFrameMargins": false, "screens": [
      {"name": "plain", "x": 0, "y": 0, "width": 1920, "height": 1080,
       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
      {"name": "double", "x": 1920, "y": 0, "width": 1920, "height": 1080,
       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}]})");
  file.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
