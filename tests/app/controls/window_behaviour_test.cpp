// What the main window does besides its controls: the F1 help file, its
// icon, maximising, and the toolkit's Chinese translation.
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include "app/builtin_window_description.h"
#include "app/commands.h"
#include "tests/app/fake_services.h"
#include "app/controls/main_window.h"
#include "app/program.h"

namespace sorvane {
namespace {

// Records the files that the window asks the desktop to open.
class OpenedFiles : public QObject {
  Q_OBJECT
 public:
  // The URLs in the order they were asked for.
  QList<QUrl> urls;
 public slots:
  // Called by name through setUrlHandler("open"), so it must stay a slot; this is why the file
  // includes its own moc output.
  void open(const QUrl& url) { urls.push_back(url); }
};

class WindowBehaviour : public ::testing::Test {
 protected:
  void SetUp() override {
    window = load_main_window(builtin_window_description(), builtin_control_factory(),
                              services.binder());
    ASSERT_NE(window, nullptr);
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  // Declared before window, so it is destroyed after the window that uses its handlers.
  FakeServices services;
  std::unique_ptr<MainWindow> window;
};

TEST_F(WindowBehaviour, F1OpensTheHelpFileOnlyWhenItExists) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString old_cwd = QDir::currentPath();
  // The help file is looked for in the current directory, so the test switches to an empty
  // temporary one.
  QDir::setCurrent(dir.path());
  OpenedFiles opened;
  // Sends every file URL to the recorder, so nothing is really opened and each request can be
  // checked.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
  EXPECT_TRUE(opened.urls.isEmpty());

  // The help file's name is the executable's complete base name with ".hlp".
  const QString help = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                       QStringLiteral(".hlp");
  QFile file(dir.filePath(help));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
  ASSERT_EQ(opened.urls.size(), 1);
  EXPECT_EQ(opened.urls.front().toLocalFile(), QFileInfo(file).absoluteFilePath());

  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  QDir::setCurrent(old_cwd);
}

TEST_F(WindowBehaviour, HasItsIconAndKeepsControlsWhenMaximised) {
  EXPECT_FALSE(window->windowIcon().isNull());
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  const QRect area = window->control("动画框1")->widget()->geometry();
  const QRect save = window->control("按钮3")->widget()->geometry();
  const QSize normal = window->size();
  window->showMaximized();
  // The platform resizes the window asynchronously; the controls are checked
  // once it has taken the maximised size.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() != normal; }, 5000))
      << "the window should take the maximised size";
  // Maximising enlarges only the window; the controls keep their places and sizes.
  EXPECT_EQ(window->control("动画框1")->widget()->geometry(), area);
  EXPECT_EQ(window->control("按钮3")->widget()->geometry(), save);
}

TEST(Translation, TheToolkitSpeaksChinese) {
  // Installed before translating, since QFileDialog's "Open" stays English until a Chinese
  // translation is loaded.
  install_toolkit_translation();
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("打开"));
}

}  // namespace
}  // namespace sorvane

#include "window_behaviour_test.moc"
