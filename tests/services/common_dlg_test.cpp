// The file dialog component, driven from inside its modal loop.
#include "services/common_dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "tests/support/modal_driver.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace sorvane {
namespace {

// The name box is found by its object name in the dialog's widget tree. If no such child exists
// the result is null, which the caller asserts against.
QLineEdit* name_box(QFileDialog* d) { return d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

// Its ASSERTs return only from this helper, so a failure here leaves the calling callback and
// dialog running.
void type_and_enter(QFileDialog* d, const QString& text) {
  QLineEdit* box = name_box(d);
  ASSERT_NE(box, nullptr);
  // Clearing first makes the typed text replace any name the dialog filled in.
  box->clear();
  // The dialog activates itself and focuses the name box once shown.
  ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }, 5000))
      << "the name box should take typed keys";
  // ASCII characters go in as ordinary key clicks. Others, such as 图, arrive as a key event
  // carrying only text.
  for (const QChar c : text) {
    if (c.unicode() < 128) {
      QTest::keyClick(box, c.toLatin1());
    } else {  // typed through an input method: text without a key code
      QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
  // Return accepts the dialog as its default button would, so the dialog's own checks (file must
  // exist, overwrite prompt) run on the typed name.
  QTest::keyClick(box, Qt::Key_Return);
}

// The two components of the main window, in a scratch folder.
class FileDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX with a unique suffix and creates the folder, returning null on
    // failure.
    char tmpl[] = "/tmp/services-dialog-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = QString::fromUtf8(tmpl);
    // The working directory is saved because a confirmed choice moves it to the chosen folder;
    // TearDown puts it back so tests do not affect each other.
    cwd_ = QDir::currentPath();
    // Both dialogs share the same settings. The filter is a description and a pattern joined by
    // '|', and only the description appears in the type list.
    for (CommonDlg* d : {&open_, &save_}) {
      d->set_filter("图片文件(*.jpg)|*.jpg");
      d->set_default_extension(".jpg");
      d->set_file_must_exist(true);
      d->set_overwrite_prompt(true);
      d->set_path_must_exist(true);
      d->set_initial_directory(dir_.toStdString());
    }
    // The two dialogs differ only in kind and the create prompt; the tests below use open_ for
    // opening and save_ for saving.
    open_.set_kind(0);
    open_.set_create_prompt(true);
    save_.set_kind(1);
    window_.resize(200, 100);
    window_.show();
  }
  void TearDown() override {
    QDir::setCurrent(cwd_);
    QDir(dir_).removeRecursively();
  }

  std::string in_dir(const QString& name) const { return (dir_ + QLatin1Char('/') + name).toStdString(); }
  // Creates an empty file. Its ASSERT ends only this helper, not the test.
  void touch(const QString& name) const {
    QFile f(dir_ + QLatin1Char('/') + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }

  QString dir_;
  QString cwd_;
  QWidget window_;
  CommonDlg open_;
  CommonDlg save_;
};

TEST_F(FileDialog, CancelGivesFalseAndKeepsFileName) {
  open_.set_file_name("/earlier/choice.jpg");
  QStringList shown_filters;
  QString object_name, title;
  bool modal = false;
  // The callback is registered before open() because open() blocks in the dialog's modal loop
  // until the dialog is closed.
  when_shown<QFileDialog>([&](QFileDialog* d) {
    auto* combo = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    // A missing type combo leaves the list empty, so the comparison below fails instead of
    // crashing.
    for (int i = 0; combo != nullptr && i < combo->count(); ++i) shown_filters << combo->itemText(i);
    object_name = d->objectName();
    title = d->windowTitle();
    modal = d->isModal();
    d->reject();
  });
  EXPECT_FALSE(open_.open(&window_));
  EXPECT_EQ(open_.file_name(), "/earlier/choice.jpg");
  EXPECT_EQ(shown_filters, QStringList{QStringLiteral("图片文件(*.jpg)")});
  EXPECT_EQ(object_name, QStringLiteral("sorvane_file_dialog"));
  EXPECT_FALSE(title.isEmpty());
  EXPECT_TRUE(modal);
}

TEST_F(FileDialog, TypedFullPathIsAcceptedWithEnter) {
  touch(QStringLiteral("chosen.jpg"));
  when_shown<QFileDialog>(
      [&](QFileDialog* d) { type_and_enter(d, dir_ + QStringLiteral("/chosen.jpg")); });
  EXPECT_TRUE(open_.open(&window_));
  EXPECT_EQ(open_.file_name(), in_dir(QStringLiteral("chosen.jpg")));
  // The classic dialogs make the chosen folder the working directory.
  EXPECT_EQ(QDir::currentPath(), dir_);
}

TEST_F(FileDialog, KeepWorkingDirectoryLeavesItAlone) {
  touch(QStringLiteral("chosen.jpg"));
  open_.set_keep_working_directory(true);
  // A bare name resolves against the initial directory. With the working directory kept, it stays
  // the saved cwd_ instead of becoming dir_.
  when_shown<QFileDialog>([&](QFileDialog* d) { type_and_enter(d, QStringLiteral("chosen.jpg")); });
  EXPECT_TRUE(open_.open(&window_));
  EXPECT_EQ(QDir::currentPath(), cwd_);
}

TEST_F(FileDialog, OpenRefusesMissingFile) {
  bool warned = false;
  when_shown<QFileDialog>([&](QFileDialog* d) {
    // The warning box is a second modal loop inside the dialog's; a second callback answers it.
    when_shown<QMessageBox>([&, d](QMessageBox* box) {
      warned = true;
      box->accept();
      // The dialog stays open after the warning, so the reject is queued with d as context and
      // runs once the box has closed.
      QTimer::singleShot(0, d, [d] { d->reject(); });
    });
    type_and_enter(d, QStringLiteral("missing.jpg"));
  });
  EXPECT_FALSE(open_.open(&window_));
  EXPECT_TRUE(warned);
  // A refused open leaves the file name as it was, here never set.
  EXPECT_EQ(open_.file_name(), "");
}

TEST_F(FileDialog, OverwritePromptAnsweredNoKeepsDialogOpen) {
  touch(QStringLiteral("old.jpg"));
  int prompts = 0;
  when_shown<QFileDialog>([&](QFileDialog* d) {
    when_shown<QMessageBox>([&, d](QMessageBox* box) {
      ++prompts;
      box->button(QMessageBox::No)->click();
      // Still open after "no": cancel it.
      QTimer::singleShot(0, d, [d] { d->reject(); });
    });
    // "old" gains the default extension and becomes old.jpg, which exists, so the overwrite prompt
    // appears.
    type_and_enter(d, QStringLiteral("old"));
  });
  EXPECT_FALSE(save_.open(&window_));
  // Exactly one prompt: answering no must not confirm the choice or prompt again.
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(save_.file_name(), "");
}

TEST_F(FileDialog, OverwritePromptAnsweredYesConfirms) {
  touch(QStringLiteral("old.jpg"));
  when_shown<QFileDialog>([&](QFileDialog* d) {
    when_shown<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    type_and_enter(d, QStringLiteral("old"));
  });
  EXPECT_TRUE(save_.open(&window_));
  EXPECT_EQ(save_.file_name(), in_dir(QStringLiteral("old.jpg")));
}

TEST_F(FileDialog, SaveIntoMissingFolderIsRefused) {
  bool warned = false;
  when_shown<QFileDialog>([&](QFileDialog* d) {
    when_shown<QMessageBox>([&, d](QMessageBox* box) {
      warned = true;
      box->accept();
      QTimer::singleShot(0, d, [d] { d->reject(); });
    });
    // path_must_exist makes a name inside a missing folder draw a warning, not a confirmed choice.
    type_and_enter(d, dir_ + QStringLiteral("/no/such/pic"));
  });
  EXPECT_FALSE(save_.open(&window_));
  EXPECT_TRUE(warned);
}

TEST_F(FileDialog, FocusReturnsToWidgetThatHadIt) {
  auto* edit = new QLineEdit(&window_);
  edit->show();
  QApplication::setActiveWindow(&window_);
  edit->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), edit);
  when_shown<QFileDialog>([](QFileDialog* d) { d->reject(); });
  save_.open(&window_);
  // The window's own focus widget is back as soon as open() returns. Application focus may follow
  // only after pending events, hence the wait below.
  EXPECT_EQ(window_.focusWidget(), edit);
  EXPECT_TRUE(QTest::qWaitFor([edit] { return QApplication::focusWidget() == edit; }, 5000));
  EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(FileDialog, KindsOtherThanOpenAndSaveAreRefused) {
  CommonDlg other;
  other.set_kind(7);
  // set_kind clamps: 7 becomes 3 and -1 becomes 0.
  EXPECT_EQ(other.kind(), 3);
  other.set_kind(-1);
  EXPECT_EQ(other.kind(), 0);
  other.set_kind(2);
  // Kind 2 is neither open nor save, so open() returns false.
  EXPECT_FALSE(other.open(&window_));
  other.set_initial_filter(-4);
  // A negative initial filter is stored as 0.
  EXPECT_EQ(other.initial_filter(), 0);
}

// A name typed in the save dialog, and what comes back.
struct TypedNameCase {
  const char* name;
  const char* typed;
  const char* returned;
};

// Combines the fixture's scratch folder and dialogs with a typed-name row.
class SaveDialogName : public FileDialog, public ::testing::WithParamInterface<TypedNameCase> {};

TEST_P(SaveDialogName, GetsDefaultExtensionOnce) {
  when_shown<QFileDialog>(
      [&](QFileDialog* d) { type_and_enter(d, QString::fromUtf8(GetParam().typed)); });
  ASSERT_TRUE(save_.open(&window_));
  EXPECT_EQ(save_.file_name(), in_dir(QString::fromUtf8(GetParam().returned)));
}

// The default extension is added to a bare name, is not doubled on pic.jpg, and is not added after
// another extension. Non-ASCII names typed through the input-method path get it too.
INSTANTIATE_TEST_SUITE_P(Names, SaveDialogName,
                         ::testing::Values(TypedNameCase{"bare", "pic", "pic.jpg"},
                                           TypedNameCase{"with_default", "pic.jpg", "pic.jpg"},
                                           TypedNameCase{"other_extension", "pic.bmp", "pic.bmp"},
                                           TypedNameCase{"chinese", "图片", "图片.jpg"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A dialog without an initial directory opens in the user's pictures folder
// (or home), never in the program's own folder, which is the working
// directory at start; after a confirmed choice, where the user last was.
TEST(DialogStartFolder, PicturesOrHomeFirstThenWhereTheUserLastChose) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QByteArray old_home = qgetenv("HOME");
  const QByteArray old_config = qgetenv("XDG_CONFIG_HOME");
  // HOME and XDG_CONFIG_HOME point into a scratch home, so the start folder and any stored folder
  // come from there. forget_chosen_folder clears a folder remembered by earlier tests.
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
  const QString cwd = QDir::currentPath();
  CommonDlg::forget_chosen_folder();

  // With no Pictures folder the start folder is home itself.
  EXPECT_EQ(CommonDlg::start_folder(), home.path()) << "no pictures folder: home";
  ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Pictures")));
  ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("cards")));
  const QString pictures = home.path() + QStringLiteral("/Pictures");
  EXPECT_EQ(CommonDlg::start_folder(), pictures);

  QWidget window;
  window.show();
  CommonDlg dialog;
  dialog.set_kind(CommonDlg::kSave);
  QString opened_in;
  when_shown<QFileDialog>([&](QFileDialog* d) {
    opened_in = d->directory().absolutePath();
    // The choice is made in cards, away from Pictures, so the next dialog can show which folder
    // was remembered.
    type_and_enter(d, home.path() + QStringLiteral("/cards/mine.bmp"));
  });
  ASSERT_TRUE(dialog.open(&window));
  EXPECT_EQ(opened_in, pictures);

  CommonDlg other;  // another dialog goes on where the user last was
  when_shown<QFileDialog>([&](QFileDialog* d) {
    opened_in = d->directory().absolutePath();
    d->reject();
  });
  EXPECT_FALSE(other.open(&window));
  // A separate dialog, never confirmed itself, opens where the last confirmed choice was made.
  EXPECT_EQ(opened_in, home.path() + QStringLiteral("/cards"));

  // Clears the remembered folder and restores the working directory and environment, so later
  // tests start from the real home.
  CommonDlg::forget_chosen_folder();
  QDir::setCurrent(cwd);
  qputenv("HOME", old_home);
  if (old_config.isNull()) qunsetenv("XDG_CONFIG_HOME"); else qputenv("XDG_CONFIG_HOME", old_config);
}

}  // namespace
}  // namespace sorvane
