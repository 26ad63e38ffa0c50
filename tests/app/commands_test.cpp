// The commands on the real window, on the offscreen platform: the overlay
// put on at creation, the panel toggle with its captions, the keys, copy,
// paste and drop, and a save that fails.
#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

#include <chrono>
#include <functional>

#include <gtest/gtest.h>

#include "app/builtin_window_description.h"
#include "app/pictures/builtin_pictures.h"
#include "app/commands.h"
#include "app/controls/main_window.h"
#include "app/controls/push_button.h"
#include "app/intake_messages.h"
#include "app/pictures/builtin_pictures.h"
#include "display/cartoon_box.h"
#include "display/pic_box.h"
#include "display/decode/decode_count.h"
#include "display/decode/picture.h"
#include "display/decode/bmp_encoder.h"
#include "display/decode/picture_decoders.h"
#include "services/common_dlg.h"
#include "services/mime_picture.h"
#include "services/snapshot.h"
#include "services/system_clipboard.h"
#include "services/whole_file.h"
#include "tests/analysis/card_test_support.h"
#include "tests/app/fake_services.h"
#include "tests/display/decode/jpeg_test_support.h"
#include "tests/display/decode/png_webp_test_support.h"
#include "tests/support/modal_driver.h"

namespace sorvane {
namespace {

class Commands : public ::testing::Test {
 protected:
  void SetUp() override {
    window = load_main_window(builtin_window_description(), builtin_control_factory(),
                              services.binder());
    ASSERT_NE(window, nullptr);
    targets.emplace(*find_command_targets(*window, services.all()));
  }

  CartoonBox& area() { return targets->display_area; }
  Pixel fill() const {
    const QColor c = targets->display_area.palette().color(QPalette::Button);
    return make_pixel(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                      static_cast<std::uint8_t>(c.blue()));
  }
  // What a save would write now, decoded.
  PixelRaster save_capture() {
    return *load_picture(snapshot_window(window_handle(&targets->display_area)));
  }
  // A key pressed where the focus is (on the window itself when no control
  // has it, as after a dialog on a platform without window activation).
  void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : window.get(), key, mods);
  }

  FakeServices services;
  std::unique_ptr<MainWindow> window;
  std::optional<CommandTargets> targets;
};

TEST_F(Commands, TheWindowIsCreatedWithTheOverlayAsObjectOne) {
  ASSERT_EQ(area().objects().size(), 1u);
  const CartoonObject& overlay = area().objects().front();
  EXPECT_EQ(overlay.id, 1);
  EXPECT_EQ(overlay.x, 0);
  EXPECT_EQ(overlay.y, 0);
  ASSERT_NE(overlay.picture, nullptr);
  EXPECT_EQ(overlay.picture->picture.width, 460);
  EXPECT_EQ(overlay.picture->picture.height, 879);
  EXPECT_EQ(overlay.picture->picture.frames[0].transparent_colour, kNoColour);
  // An opaque band pixel hits object 1; the transparent top does not.
  EXPECT_EQ(area().hit_test(100, 700), 1);
  EXPECT_EQ(area().hit_test(100, 100), -1);
}

TEST_F(Commands, ToggleHidesAndShowsThePanelAndNamesTheNextPress) {
  Control* panel = window->control("图片框1");
  Control* button = window->control("按钮2");
  const struct {
    bool visible;
    const char* caption;
  } after_press[] = {
      {false, "显示服务图标管理"}, {true, "隐藏服务图标管理"}, {false, "显示服务图标管理"}};
  for (const auto& expected : after_press) {
    handle_panel_toggle_click(*targets);
    EXPECT_EQ(setting_bool(*panel->setting(Control::kVisible)), expected.visible);
    EXPECT_EQ(setting_text(*button->setting("caption")), expected.caption);
  }
}

// Ctrl+C anywhere in the window: the real clipboard then holds exactly what
// a save would write, with the panel and without it: the area's own
// composition, and the panel picture over it where it lies (35 right of
// the area's left edge, 169 down) while it is shown.
TEST_F(Commands, CopyFromEveryFocusablePlacePutsTheSaveCaptureOnTheClipboard) {
  SystemClipboard system;
  FakeServices unused;
  window.reset();
  window = load_main_window(builtin_window_description(), builtin_control_factory(),
                            command_handler_binder({system, unused.messages, unused.menu, unused.history}));
  ASSERT_NE(window, nullptr);
  targets.emplace(*find_command_targets(*window, {system, unused.messages, unused.menu, unused.history}));
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  const builtin::EmbeddedBytes panel_jpeg = builtin::panel_picture();
  const PixelRaster panel = *load_picture(panel_jpeg.data, panel_jpeg.size);
  ASSERT_EQ(panel.width, 372);
  ASSERT_EQ(panel.height, 435);

  for (const char* name : {"动画框1", "按钮1", "按钮2", "按钮3", "动画框1 (panel hidden)"}) {
    SCOPED_TRACE(name);
    if (std::string(name) == "动画框1 (panel hidden)") handle_panel_toggle_click(*targets);
    QApplication::clipboard()->clear();
    window->control(std::string(name).substr(0, std::string(name).find(' ')))->widget()->setFocus();
    press(Qt::Key_C, Qt::ControlModifier);
    const PixelRaster copied = raster_from_image(QApplication::clipboard()->image());
    PixelRaster expected = area().compose(QRect(0, 0, 460, 878));
    if (targets->panel.isVisible()) {
      for (int y = 0; y < panel.height; ++y)
        for (int x = 0; x < panel.width; ++x)
          expected.pixels[static_cast<std::size_t>((169 + y) * 460 + 35 + x)] = panel.at(x, y);
    }
    ASSERT_EQ(copied.width, 460);
    ASSERT_EQ(copied.height, 878);
    EXPECT_EQ(copied.pixels, expected.pixels);
  }
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasImage());
  EXPECT_TRUE(unused.messages.shown.empty());  // the clipboard took every copy
}

// A paste or a drop: files first, then picture data, else nothing. What
// cannot become the background leaves it as it was and says why.
enum class Told { kNothing, kFileNotAPicture, kFileEmpty, kFileUnreadable, kNothingToPaste };
struct IncomingRow {
  const char* name;
  std::vector<std::string> files;  // relative to a scratch folder
  int image_width;                 // 0: no picture data
  bool changes_background;
  Told told;                       // what a paste says (a drop of text is refused instead)
};

class Incoming : public Commands, public ::testing::WithParamInterface<IncomingRow> {
 protected:
  void SetUp() override {
    Commands::SetUp();
    ASSERT_TRUE(dir.isValid());
    // A 2 x 1 BMP file and a text file.
    PixelRaster red;
    red.width = 2;
    red.height = 1;
    red.pixels = {make_pixel(255, 0, 0), make_pixel(255, 0, 0)};
    ASSERT_TRUE(write_whole_file(path("red.bmp"), encode_bmp24(red)));
    ASSERT_TRUE(write_whole_file(path("notes.txt"), ByteBuffer{'h', 'i'}));
    ASSERT_TRUE(write_whole_file(path("empty.png"), ByteBuffer{}));
  }
  std::string path(const std::string& name) const {
    return (dir.path() + QLatin1Char('/') + QString::fromStdString(name)).toStdString();
  }
  IncomingPicture incoming_for(const IncomingRow& row) const {
    IncomingPicture in;
    for (const std::string& f : row.files) in.local_files.push_back(path(f));
    if (row.image_width > 0) {
      // Opaque blue, then half-transparent black, then fully transparent.
      in.image.width = row.image_width;
      in.image.height = 1;
      in.image.pixels = {0x000000FFu, 0x80000000u, 0xFF123456u};
      in.image.pixels.resize(static_cast<std::size_t>(row.image_width), 0);
    }
    return in;
  }
  // What the row's paste or drop must have told, if anything.
  void expect_told(const IncomingRow& row, bool drop) const {
    std::vector<std::string> texts;
    for (const RecordedMessages::Message& m : services.messages.shown) {
      EXPECT_EQ(m.title, "上传图片");
      texts.push_back(m.text);
    }
    switch (row.told) {
      case Told::kNothing:
        EXPECT_TRUE(texts.empty());
        break;
      case Told::kFileNotAPicture:
      case Told::kFileEmpty:
      case Told::kFileUnreadable: {
        const std::string name = QDir::toNativeSeparators(QString::fromStdString(
                                                              path(row.files.front())))
                                     .toStdString();
        const std::string reason =
            row.told == Told::kFileNotAPicture ? "文件不是支持的图片格式"
            : row.told == Told::kFileEmpty
                ? "文件是空的"
                : "无法读取文件，它可能不存在、正被其他程序占用或没有读取权限";
        EXPECT_EQ(texts, std::vector<std::string>{"无法打开图片 “" + name + "”：" + reason + "。"});
        break;
      }
      case Told::kNothingToPaste:
        if (drop) {
          EXPECT_TRUE(texts.empty());  // the drop was refused at the pointer
        } else {
          EXPECT_EQ(texts, std::vector<std::string>{"剪贴板中没有图片或图片文件。"});
        }
        break;
    }
  }
  // Drags `data` onto the window and drops it there, as the window system
  // does; whether the window said it would take it.
  bool drop(QMimeData& data) {
    const QPoint at(100, 100);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    return enter.isAccepted();
  }
  // Lets the event loop take in the drops made (on Windows each waits a
  // moment after its drop).
  void take_in_drops() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while (window->drops_waiting() > 0 && std::chrono::steady_clock::now() < deadline);
    ASSERT_EQ(window->drops_waiting(), 0u);
  }
  QTemporaryDir dir;
};

// What the area shows at its top-left after the row's paste.
void expect_background(const IncomingRow& row, const PixelRaster& shown, Pixel fill) {
  const std::string first = row.files.empty() ? std::string() : row.files.front();
  if (first == "red.bmp") {
    EXPECT_EQ(shown.at(0, 0), make_pixel(255, 0, 0));
    EXPECT_EQ(shown.at(1, 0), make_pixel(255, 0, 0));
    EXPECT_EQ(shown.at(2, 0), fill);
  } else if (row.image_width > 0) {
    EXPECT_EQ(shown.at(0, 0), make_pixel(0, 0, 255));
    // 255 + (0 - 255) * 127 / 255, rounded: over white.
    EXPECT_EQ(shown.at(1, 0), make_pixel(128, 128, 128));
    EXPECT_EQ(shown.at(2, 0), make_pixel(255, 255, 255));
    EXPECT_EQ(shown.at(0, 1), fill);
  }
}

TEST_P(Incoming, CtrlVTakesTheClipboardsFileOrPicture) {
  const IncomingRow& row = GetParam();
  services.clipboard.held = incoming_for(row);
  const ByteBuffer before = area().pic();
  window->control("按钮3")->widget()->setFocus();
  handle_paste_key(*targets);
  EXPECT_EQ(area().pic() != before, row.changes_background);
  if (row.changes_background) expect_background(row, area().compose(QRect(0, 0, 460, 878)), fill());
  expect_told(row, false);
}

TEST_P(Incoming, ADropDoesWhatCtrlVDoes) {
  const IncomingRow& row = GetParam();
  QMimeData data;
  QList<QUrl> urls;
  for (const std::string& f : row.files) urls << QUrl::fromLocalFile(QString::fromStdString(path(f)));
  if (!urls.isEmpty()) data.setUrls(urls);
  if (row.image_width > 0) {
    const IncomingPicture in = incoming_for(row);
    QImage image(row.image_width, 1, QImage::Format_ARGB32);
    for (int x = 0; x < row.image_width; ++x) {
      const Pixel p = in.image.pixels[static_cast<std::size_t>(x)];
      image.setPixel(x, 0, ((255u - (p >> 24)) << 24) | (p & 0xFFFFFFu));
    }
    data.setImageData(image);
  }
  if (urls.isEmpty() && row.image_width == 0) data.setText(QStringLiteral("just words"));

  const ByteBuffer before = area().pic();
  EXPECT_EQ(drop(data), !row.files.empty() || row.image_width > 0)
      << "the pointer shows whether it is taken";
  // The drop has returned, and the other program has its drag back, before
  // anything is read, decoded or told.
  EXPECT_EQ(area().pic(), before);
  EXPECT_TRUE(services.messages.shown.empty());
  take_in_drops();  // the drop is taken in once it has ended
  EXPECT_EQ(area().pic() != before, row.changes_background);
  if (row.changes_background) expect_background(row, area().compose(QRect(0, 0, 460, 878)), fill());
  expect_told(row, true);
}

// Picture data dropped from another program comes as the bytes of a
// picture format (PNG first), read as a file's are: laid over white when
// they decode, told as damaged dropped data when they do not.
TEST_F(Incoming, DroppedPictureDataIsTakenInFromItsEncodedBytes) {
  QImage image(3, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, 0xFF0000FFu);  // opaque blue
  image.setPixel(1, 0, 0x7F000000u);  // half-transparent black
  image.setPixel(2, 0, 0x00123456u);  // fully transparent
  QByteArray png;
  QBuffer buffer(&png);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
  ASSERT_TRUE(image.save(&buffer, "PNG"));
  const struct {
    const char* name;
    QByteArray bytes;
    bool taken;
  } rows[] = {{"png", png, true}, {"cut_short_png", png.left(40), false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    services.messages.shown.clear();
    QMimeData data;
    data.setData(QStringLiteral("image/png"), row.bytes);
    // What Qt would decode for us is not looked at.
    data.setImageData(QImage(1, 1, QImage::Format_RGB32));
    const ByteBuffer before = area().pic();
    ASSERT_TRUE(drop(data));
    take_in_drops();
    if (row.taken) {
      const PixelRaster shown = area().compose(QRect(0, 0, 460, 878));
      EXPECT_EQ(shown.at(0, 0), make_pixel(0, 0, 255));
      EXPECT_EQ(shown.at(1, 0), make_pixel(128, 128, 128));
      EXPECT_EQ(shown.at(2, 0), make_pixel(255, 255, 255));
      EXPECT_EQ(shown.at(3, 0), fill());
      EXPECT_TRUE(services.messages.shown.empty());
    } else {
      EXPECT_EQ(area().pic(), before);
      ASSERT_EQ(services.messages.shown.size(), 1u);
      EXPECT_EQ(services.messages.shown[0].text,
                dropped_picture_failure_text(IntakeFailure::Damaged));
    }
  }
}

// Two drops in quick succession, the second before the first is taken in:
// both are taken, in order, each one step of the undo history.
TEST_F(Incoming, TwoQuickDropsAreBothTakenInTheirOrder) {
  const ByteBuffer builtin = area().pic();
  QMimeData file;
  file.setUrls({QUrl::fromLocalFile(QString::fromStdString(path("red.bmp")))});
  QMimeData picture;
  QImage green(2, 2, QImage::Format_RGB32);
  green.fill(QColor(0, 255, 0));
  picture.setImageData(green);
  ASSERT_TRUE(drop(file));
  ASSERT_TRUE(drop(picture));
  EXPECT_EQ(area().pic(), builtin);
  take_in_drops();
  EXPECT_EQ(services.history.undo_steps(), 2u);
  EXPECT_EQ(area().compose(QRect(0, 0, 460, 878)).at(0, 0), make_pixel(0, 255, 0));
  handle_undo_key(*targets);
  EXPECT_EQ(area().compose(QRect(0, 0, 460, 878)).at(0, 0), make_pixel(255, 0, 0));
  handle_undo_key(*targets);
  EXPECT_EQ(area().pic(), builtin);
  QCoreApplication::processEvents();
  EXPECT_EQ(services.history.redo_steps(), 2u) << "nothing was taken twice";
}

// Ctrl+Z walks back through the changes of background, Ctrl+Y and
// Ctrl+Shift+Z forward again; a failed paste is no step.
TEST_F(Incoming, UndoAndRedoKeysWalkTheBackgrounds) {
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  const ByteBuffer builtin = area().pic();
  services.clipboard.held = incoming_for(IncomingRow{"", {"red.bmp"}, 0, true, Told::kNothing});
  press(Qt::Key_V, Qt::ControlModifier);
  const ByteBuffer red = area().pic();
  services.clipboard.held = incoming_for(IncomingRow{"", {}, 3, true, Told::kNothing});
  press(Qt::Key_V, Qt::ControlModifier);
  const ByteBuffer data = area().pic();
  services.clipboard.held = incoming_for(IncomingRow{"", {"notes.txt"}, 0, false, Told::kNothing});
  press(Qt::Key_V, Qt::ControlModifier);  // refused: no step
  ASSERT_EQ(area().pic(), data);
  ASSERT_NE(red, builtin);
  ASSERT_NE(data, red);

  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const ByteBuffer& shown;
  } steps[] = {
      {Qt::Key_Z, Qt::ControlModifier, red},
      {Qt::Key_Z, Qt::ControlModifier, builtin},
      {Qt::Key_Z, Qt::ControlModifier, builtin},  // nothing further back
      {Qt::Key_Y, Qt::ControlModifier, red},
      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, data},
      {Qt::Key_Y, Qt::ControlModifier, data},  // nothing further forward
  };
  int i = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(i++);
    press(step.key, step.mods);
    EXPECT_EQ(area().pic(), step.shown);
  }
  // What the area shows follows: the red file at the top-left again.
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(area().compose(QRect(0, 0, 460, 878)).at(0, 0), make_pixel(255, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Offers, Incoming,
    ::testing::Values(
        IncomingRow{"picture_file", {"red.bmp"}, 0, true, Told::kNothing},
        IncomingRow{"first_of_two_files", {"red.bmp", "notes.txt"}, 0, true, Told::kNothing},
        IncomingRow{"file_wins_over_picture_data", {"red.bmp"}, 3, true, Told::kNothing},
        IncomingRow{"text_file_keeps_the_background_and_says_why", {"notes.txt"}, 0, false,
                    Told::kFileNotAPicture},
        IncomingRow{"empty_file_says_it_is_empty", {"empty.png"}, 0, false, Told::kFileEmpty},
        IncomingRow{"missing_file_says_it_cannot_be_read", {"gone.png"}, 0, false,
                    Told::kFileUnreadable},
        IncomingRow{"picture_data_over_white", {}, 3, true, Told::kNothing},
        IncomingRow{"text_changes_nothing", {}, 0, false, Told::kNothingToPaste}),
    [](const auto& info) { return std::string(info.param.name); });

// A screenshot with a card in it, pasted: the card lands under the
// overlay, so that the area shows exactly what it shows with the built-in
// card (but for its last row, under the overlay's transparent last row,
// which shows the screenshot below the card). Then the arrow keys, a drag
// and Home move it, each one step that Ctrl+Z takes back.
TEST_F(Commands, APastedCardIsPlacedAndMovedByHandOneStepAtATime) {
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  const PixelRaster builtin = save_capture();
  PixelRaster screenshot = card_test::desktop(1600, 1000, 11);
  card_test::paste(card_test::builtin_card(), screenshot, 517, 143);
  services.clipboard.held.image = screenshot;
  press(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(area().pic_origin(), (AreaPoint{-517, -143}));
  const PixelRaster placed = save_capture();
  ASSERT_EQ(placed.height, 878);
  for (int y = 0; y < 877; ++y)
    for (int x = 0; x < 460; ++x)
      ASSERT_EQ(placed.at(x, y), builtin.at(x, y)) << x << "," << y;

  QWidget& w = area();
  w.setFocus();
  const auto drag = [&w](QPoint from, QPoint to) {
    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, from);
    for (const QPoint p : {from + (to - from) / 2, to}) {
      QMouseEvent move(QEvent::MouseMove, p, w.mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
      QApplication::sendEvent(&w, &move);
    }
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, to);
  };
  const struct {
    const char* name;
    std::function<void()> act;
    AreaPoint origin;
  } moves[] = {
      {"right", [&] { press(Qt::Key_Right); }, {-516, -143}},
      {"shift_down", [&] { press(Qt::Key_Down, Qt::ShiftModifier); }, {-516, -133}},
      {"left_up", [&] { press(Qt::Key_Up); press(Qt::Key_Left); }, {-517, -134}},
      {"drag", [&] { drag({100, 80}, {130, 60}); }, {-487, -154}},
      {"click_without_moving", [&] { drag({100, 80}, {100, 80}); }, {-487, -154}},
      {"home", [&] { press(Qt::Key_Home); }, {-517, -143}},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.name);
    m.act();
    EXPECT_EQ(area().pic_origin(), m.origin);
  }
  // The composite follows: after the drag the card lies 30 right of and 11
  // above where it was placed.
  press(Qt::Key_Z, Qt::ControlModifier);  // back before Home
  const PixelRaster dragged = save_capture();
  EXPECT_EQ(dragged.at(130, 60), placed.at(100, 71));
  EXPECT_EQ(dragged.at(31, 0), placed.at(1, 11));
  // Every move was a step, the click none, and the paste one more.
  const AreaPoint back[] = {{-517, -134}, {-516, -134}, {-516, -133}, {-516, -143}, {-517, -143}};
  for (const AreaPoint& origin : back) {
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(area().pic_origin(), origin);
  }
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(area().pic_origin(), (AreaPoint{0, 0}));
  EXPECT_EQ(save_capture().pixels, builtin.pixels);
}

// Every picture that comes in is decoded once on its way to its first
// frame, by every way in and in every format a screenshot comes in. Moving
// it decodes nothing, nor does undoing a move; undo and redo decode a step
// again only when they reach another picture.
TEST_F(Commands, EveryPictureIsDecodedOnceAndMovesDecodeNothing) {
  // The built-in background, overlay and panel come with their pixels (the
  // panel's found as the program registers them when it starts): a window
  // to its first frame decodes only its small icon, once.
  ASSERT_TRUE(builtin::use_prepared_pixels());
  targets.reset();
  window.reset();
  std::uint64_t started = decodes_started();
  window = load_main_window(builtin_window_description(), builtin_control_factory(),
                            services.binder());
  ASSERT_NE(window, nullptr);
  targets.emplace(*find_command_targets(*window, services.all()));
  window->show();
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  EXPECT_FALSE(area().compose(QRect(0, 0, 460, 878)).empty());
  EXPECT_EQ(decodes_started() - started, 1u);

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Each arrival a picture of its own (`seed`), so that each changes the
  // background.
  const struct {
    const char* name;
    ByteBuffer (*make)(unsigned seed);
  } formats[] = {
      {"png", [](unsigned seed) { return test::encode_png_rgba(test::rgba_pattern(37, 23, seed)); }},
      {"webp",
       [](unsigned seed) { return test::encode_webp_lossless(test::rgba_pattern(37, 23, seed)); }},
      {"jpeg", [](unsigned seed) { return test::encode_jpeg(test::photo_raster(37, 23, seed)); }},
      {"bmp", [](unsigned seed) { return encode_bmp24(test::photo_raster(37, 23, seed)); }},
  };
  const auto drop = [this](QMimeData& data) {
    const QPoint at(100, 100);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &dropped);
    // The drop is taken in from the event loop (on Windows a moment after
    // it): until then nothing is decoded.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while (window->drops_waiting() > 0 && std::chrono::steady_clock::now() < deadline);
    ASSERT_EQ(window->drops_waiting(), 0u);
  };
  const struct {
    const char* name;
    std::function<void(const std::string& file, const ByteBuffer& bytes)> arrive;
  } ways[] = {
#ifndef _WIN32  // Windows shows the system's dialog, driven end to end instead
      {"uploaded_file",
       [&](const std::string& file, const ByteBuffer&) {
         when_shown<QFileDialog>([&](QFileDialog* d) {
           d->selectFile(QString::fromStdString(file));
           QMetaObject::invokeMethod(d, "accept");
         });
         handle_upload_click(*targets);
       }},
#endif
      {"pasted_file",
       [&](const std::string& file, const ByteBuffer&) {
         services.clipboard.held = IncomingPicture{{file}, {}, {}};
         press(Qt::Key_V, Qt::ControlModifier);
       }},
      {"dropped_file",
       [&](const std::string& file, const ByteBuffer&) {
         QMimeData data;
         data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
         drop(data);
       }},
      {"pasted_data",
       [&](const std::string&, const ByteBuffer& bytes) {
         services.clipboard.held = IncomingPicture{{}, bytes, {}};
         press(Qt::Key_V, Qt::ControlModifier);
       }},
      {"dropped_data",
       [&](const std::string&, const ByteBuffer& bytes) {
         QMimeData data;
         data.setData(QStringLiteral("image/png"),
                      QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                 static_cast<int>(bytes.size())));
         drop(data);
       }},
  };
  const auto first_frame = [this] { return area().compose(QRect(0, 0, 460, 878)); };
  unsigned seed = 0;
  for (const auto& format : formats) {
    for (const auto& way : ways) {
      SCOPED_TRACE(std::string(format.name) + " " + way.name);
      const ByteBuffer bytes = format.make(++seed);
      const std::string file = (dir.path() + QStringLiteral("/picture%1.").arg(seed) +
                                QString::fromLatin1(format.name))
                                   .toStdString();
      ASSERT_TRUE(write_whole_file(file, bytes));
      const ByteBuffer before = area().pic();
      std::uint64_t decodes = decodes_started();
      way.arrive(file, bytes);
      const PixelRaster shown = first_frame();
      EXPECT_EQ(decodes_started() - decodes, 1u);
      ASSERT_NE(area().pic(), before);
      EXPECT_EQ(area().arrival()->bytes, bytes);  // kept as it came

      // (After a dialog the window is made active again, as its closing does.)
      QApplication::setActiveWindow(window.get());
      area().setFocus();
      decodes = decodes_started();
      press(Qt::Key_Right);
      first_frame();
      press(Qt::Key_Home);
      first_frame();
      press(Qt::Key_Z, Qt::ControlModifier);  // the Home
      press(Qt::Key_Z, Qt::ControlModifier);  // the move
      EXPECT_EQ(first_frame().pixels, shown.pixels);
      EXPECT_EQ(decodes_started() - decodes, 0u);

      // Back to the picture before and forward again: one decode each way
      // (the built-in picture, the first time, is never decoded).
      decodes = decodes_started();
      press(Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(area().pic(), before);
      press(Qt::Key_Y, Qt::ControlModifier);
      EXPECT_EQ(first_frame().pixels, shown.pixels);
      EXPECT_EQ(decodes_started() - decodes, seed == 1 ? 1u : 2u);
    }
  }
  EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(Commands, CtrlOAndCtrlSOpenTheirDialogsAsAClickDoes) {
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  for (const auto& [key, title] : {std::pair{Qt::Key_O, "open"}, std::pair{Qt::Key_S, "save"}}) {
    SCOPED_TRACE(title);
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    bool shown = false;
    when_shown<QFileDialog>([&](QFileDialog* d) {
      shown = true;
      mode = d->acceptMode();
      d->reject();
    });
    press(key, Qt::ControlModifier);
    EXPECT_TRUE(shown);
    EXPECT_EQ(mode, key == Qt::Key_O ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  }
  // Ctrl with another key, or the letter alone, is nothing of ours.
  press(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  press(Qt::Key_C);
  EXPECT_TRUE(services.clipboard.put.empty());
}

// Saving onto a read-only file fails with a message that names the file and
// the reason; the file stays as it was. An empty capture writes nothing.
TEST_F(Commands, AFailedSaveSaysWhyAndLeavesTheOldFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string target = (dir.path() + QStringLiteral("/card.jpg")).toStdString();
  const ByteBuffer old_bytes{'o', 'l', 'd'};
  ASSERT_TRUE(write_whole_file(target, old_bytes));
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);

  struct Case {
    const char* name;
    QSize area_size;
    const char* reason;
  };
  for (const Case& c : {Case{"read_only_file", {460, 878}, "没有写入权限"},
                        Case{"empty_capture", {0, 0}, "无法截取显示区的图片"}}) {
    SCOPED_TRACE(c.name);
    area().resize(c.area_size);
    services.messages.shown.clear();
    when_shown<QFileDialog>([&](QFileDialog* d) {
      d->selectFile(QString::fromStdString(target));
      when_shown<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
      QMetaObject::invokeMethod(d, "accept");
    });
    handle_save_click(*targets);
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].title, "保存图片");
    EXPECT_EQ(services.messages.shown[0].text,
              "无法保存图片到 “" + target + "”：" + c.reason + "。");
    ::chmod(target.c_str(), 0644);
    EXPECT_EQ(read_whole_file(target), old_bytes);
    ::chmod(target.c_str(), 0444);
  }
}

// The whole screenshot's pixels from the PNG file it was put or saved as.
PixelRaster png_pixels(const ByteBuffer& png) {
  DecodeResult<Picture> decoded = decode_png(png.data(), png.size());
  if (!decoded || decoded->empty()) return {};
  PixelRaster r;
  r.width = decoded->width;
  r.height = decoded->height;
  r.pixels = std::move(decoded->frames[0].pixels).to_vector();
  return r;
}

// A desktop with the built-in card drawn at 150 %, pasted.
PixelRaster paste_scaled_card(FakeServices& services, QWidget& focus) {
  PixelRaster screenshot = card_test::desktop(1200, 1100, 5);
  card_test::paste(card_test::card_at_scale(card_test::builtin_card(), CardScale{3, 2}),
                   screenshot, 211, 37);
  services.clipboard.held = IncomingPicture{};
  services.clipboard.held.image = screenshot;
  QTest::keyClick(&focus, Qt::Key_V, Qt::ControlModifier);
  return screenshot;
}

// With the built-in background the whole screenshot is what a save writes;
// the copy carries the same pixels as PNG.
TEST_F(Commands, TheWholeScreenshotOfTheBuiltInBackgroundIsWhatASaveWrites) {
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  for (const bool panel_shown : {true, false}) {
    SCOPED_TRACE(panel_shown ? "panel shown" : "panel hidden");
    if (!panel_shown) handle_panel_toggle_click(*targets);
    services.clipboard.put.clear();
    services.clipboard.put_png.clear();
    press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(services.clipboard.put.size(), 1u);
    const PixelRaster saved = save_capture();
    EXPECT_EQ(services.clipboard.put[0].width, 460);
    EXPECT_EQ(services.clipboard.put[0].pixels, saved.pixels);
    EXPECT_EQ(png_pixels(services.clipboard.put_png[0]).pixels, saved.pixels);
  }
  EXPECT_TRUE(services.messages.shown.empty());
}

// A copy that cannot take the clipboard (another program holds it open)
// says so, for each copy, and puts nothing there.
TEST_F(Commands, ACopyThatCannotTakeTheClipboardSaysSo) {
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  services.clipboard.held_open_elsewhere = true;
  const struct {
    const char* copy;
    Qt::KeyboardModifiers modifiers;
  } rows[] = {{"复制图片", Qt::ControlModifier},
              {"复制整张截图", Qt::ControlModifier | Qt::ShiftModifier}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.copy);
    services.messages.shown.clear();
    press(Qt::Key_C, row.modifiers);
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].title, row.copy);
    EXPECT_EQ(services.messages.shown[0].text,
              std::string("无法") + row.copy + "：剪贴板正被其他程序占用，请稍后再试。");
  }
  EXPECT_TRUE(services.clipboard.put.empty());
}

// The area's context menu offers both saves and both copies, each doing
// what its key does; closed without a choice it does nothing. The right
// press still reaches the area's hit test as its own event.
TEST_F(Commands, TheAreasContextMenuOffersTheSavesAndTheCopies) {
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  const auto open_menu = [this](const std::string& pick) {
    services.menu.pick = pick;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(30, 40), area().mapToGlobal(QPoint(30, 40)));
    QApplication::sendEvent(&area(), &event);
  };
  open_menu("");
  ASSERT_EQ(services.menu.shown.size(), 1u);
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"保存图片", "Ctrl+S"}, {"复制图片", "Ctrl+C"},
      {"保存整张截图", "Ctrl+Shift+S"}, {"复制整张截图", "Ctrl+Shift+C"}};
  ASSERT_EQ(services.menu.shown[0].size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(services.menu.shown[0][i].text, entries[i].first);
    EXPECT_EQ(services.menu.shown[0][i].shortcut, entries[i].second);
  }
  EXPECT_TRUE(services.clipboard.put.empty());

  paste_scaled_card(services, area());
  open_menu("复制图片");
  ASSERT_EQ(services.clipboard.put.size(), 1u);
  EXPECT_EQ(services.clipboard.put[0].pixels, save_capture().pixels);
  EXPECT_TRUE(services.clipboard.put_png.empty());
  open_menu("复制整张截图");
  ASSERT_EQ(services.clipboard.put.size(), 2u);
  ASSERT_EQ(services.clipboard.put_png.size(), 1u);
  EXPECT_EQ(services.clipboard.put[1].width, 1200);
  EXPECT_EQ(services.clipboard.put[1].height, 1100);
  EXPECT_EQ(png_pixels(services.clipboard.put_png[0]).pixels, services.clipboard.put[1].pixels);
  EXPECT_TRUE(services.messages.shown.empty());
}

// The whole screenshot is made from the picture as it came: none decoded
// when the area shows it as it came, one when its card was brought to
// 100 % (and the built-in overlay and panel at the card's scale, which
// are kept as files). Moves and undo still decode as before.
TEST_F(Commands, TheWholeScreenshotDecodesThePictureAtMostOnce) {
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  area().setFocus();
  paste_scaled_card(services, area());
  ASSERT_TRUE(area().arrival()->scaling);
  for (const bool panel_shown : {true, false}) {
    SCOPED_TRACE(panel_shown ? "panel shown" : "panel hidden");
    if (!panel_shown) handle_panel_toggle_click(*targets);
    const std::uint64_t before = decodes_started();
    press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(decodes_started() - before, panel_shown ? 3u : 2u);
  }
  handle_panel_toggle_click(*targets);
  area().setFocus();
  std::uint64_t before = decodes_started();
  press(Qt::Key_Right);
  press(Qt::Key_Z, Qt::ControlModifier);
  area().compose(QRect(0, 0, 460, 878));
  EXPECT_EQ(decodes_started() - before, 0u);

  // A picture without a card is shown as it came: its whole screenshot
  // decodes nothing but nothing else either (the 100 % layers come with
  // their pixels).
  services.clipboard.held = IncomingPicture{};
  services.clipboard.held.data = test::encode_png_rgba(test::rgba_pattern(300, 200, 9));
  press(Qt::Key_V, Qt::ControlModifier);
  ASSERT_FALSE(area().arrival()->scaling);
  before = decodes_started();
  press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(decodes_started() - before, 0u);
  // Undo to the scaled card decodes it once, as before.
  before = decodes_started();
  press(Qt::Key_Z, Qt::ControlModifier);
  area().compose(QRect(0, 0, 460, 878));
  EXPECT_EQ(decodes_started() - before, 1u);
  EXPECT_EQ(services.clipboard.put.size(), 3u);
  EXPECT_TRUE(services.messages.shown.empty());
}

#ifndef _WIN32  // Windows shows the system's dialog, driven end to end instead
// The whole save's own dialog: PNG by default, BMP for a name ending in
// ".bmp"; a failed save says why and leaves the old file as it was.
TEST_F(Commands, TheWholeSaveWritesPngOrBmpAndTellsAFailure) {
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  area().setFocus();
  paste_scaled_card(services, area());
  press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(services.clipboard.put.size(), 1u);
  const PixelRaster whole = services.clipboard.put[0];

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto save_as = [&](const QString& name) {
    QString title;
    QString suffix;
    when_shown<QFileDialog>([&](QFileDialog* d) {
      title = d->windowTitle();
      suffix = d->defaultSuffix();
      const QString path = dir.path() + QLatin1Char('/') + name;
      d->selectFile(path);
      // Replacing a file is asked first.
      if (QFile::exists(path))
        when_shown<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
      QMetaObject::invokeMethod(d, "accept");
    });
    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(title, QStringLiteral("保存整张截图"));
    EXPECT_EQ(suffix, QStringLiteral("png"));
  };
  const std::string base = dir.path().toStdString() + "/";
  save_as(QStringLiteral("整张"));
  EXPECT_EQ(png_pixels(read_whole_file(base + "整张.png")).pixels, whole.pixels);
  save_as(QStringLiteral("whole.BMP"));
  EXPECT_EQ(read_whole_file(base + "whole.BMP"), encode_bmp24(whole));
  save_as(QStringLiteral("whole.bmp.png"));
  EXPECT_EQ(png_pixels(read_whole_file(base + "whole.bmp.png")).pixels, whole.pixels);
  // The BMP file type chosen, a name without an extension becomes a BMP.
  when_shown<QFileDialog>([&](QFileDialog* d) {
    const QString bmp = d->nameFilters().at(1);
    d->selectNameFilter(bmp);
    emit d->filterSelected(bmp);  // as the user's choice in the list says it
    d->selectFile(dir.path() + QStringLiteral("/chosen"));
    QMetaObject::invokeMethod(d, "accept");
  });
  press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(read_whole_file(base + "chosen.bmp"), encode_bmp24(whole));
  EXPECT_TRUE(services.messages.shown.empty());

  const std::string target = base + "locked.png";
  const ByteBuffer old_bytes{'o', 'l', 'd'};
  ASSERT_TRUE(write_whole_file(target, old_bytes));
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  save_as(QStringLiteral("locked.png"));
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].title, "保存整张截图");
  EXPECT_EQ(services.messages.shown[0].text, "无法保存整张截图到 “" + target + "”：没有写入权限。");
  ::chmod(target.c_str(), 0644);
  EXPECT_EQ(read_whole_file(target), old_bytes);
}
#endif

TEST(WholeShotFailureText, NamesTheWritesOrTheMakingsReason) {
  EXPECT_EQ(whole_save_failure_text("/家/整张.png", WriteFailure::kNoSpace, WholeShotFailure::kNone),
            "无法保存整张截图到 “/家/整张.png”：磁盘空间不足。");
  EXPECT_EQ(whole_save_failure_text("a.png", WriteFailure::kNone, WholeShotFailure::kOutOfMemory),
            "无法保存整张截图到 “a.png”：内存不足。");
  EXPECT_EQ(whole_save_failure_text("a.png", WriteFailure::kNone, WholeShotFailure::kTooLarge),
            "无法保存整张截图到 “a.png”：图片太大，无法写成文件。");
  EXPECT_EQ(whole_copy_failure_text(WholeShotFailure::kOutOfMemory), "无法复制整张截图：内存不足。");
}

TEST(WholeShotFormat, IsBmpOnlyForANameEndingInBmp) {
  const std::pair<const char*, WholeShotFormat> rows[] = {
      {"a.png", WholeShotFormat::kPng},      {"a.bmp", WholeShotFormat::kBmp},
      {"A.BMP", WholeShotFormat::kBmp},      {"a.bmp.png", WholeShotFormat::kPng},
      {"bmp", WholeShotFormat::kPng},        {"a.jpg", WholeShotFormat::kPng},
      {"/文件夹.bmp/a", WholeShotFormat::kPng}, {".bmp", WholeShotFormat::kBmp}};
  for (const auto& [name, format] : rows) EXPECT_EQ(whole_shot_format_for(name), format) << name;
}

TEST(SaveFailureText, NamesEveryReasonInPlainWords) {
  const std::pair<WriteFailure, const char*> rows[] = {
      {WriteFailure::kNoSpace, "磁盘空间不足"},     {WriteFailure::kNoPermission, "没有写入权限"},
      {WriteFailure::kLocked, "文件正被其他程序使用"}, {WriteFailure::kFolderMissing, "文件夹不存在"},
      {WriteFailure::kNone, "无法截取显示区的图片"},
  };
  for (const auto& [failure, words] : rows)
    EXPECT_EQ(save_failure_text("/家/卡片.bmp", failure),
              std::string("无法保存图片到 “/家/卡片.bmp”：") + words + "。");
}

}  // namespace
}  // namespace sorvane
