#include "app/commands.h"

#include <QDir>
#include <QPoint>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <new>

#include "app/background_history.h"
#include "app/controls/main_window.h"
#include "app/intake_messages.h"
#include "app/controls/push_button.h"
#include "app/pictures/builtin_pictures.h"
#include "display/intake/card_placement.h"
#include "display/cartoon_box.h"
#include "display/decode/picture.h"
#include "display/intake/picture_intake.h"
#include "display/pic_box.h"
#include "services/common_dlg.h"
#include "services/mime_picture.h"
#include "services/snapshot.h"
#include "services/whole_file.h"

namespace sorvane {

std::optional<CommandTargets> find_command_targets(MainWindow& window,
                                                   const CommandServices& services) {
  auto* area = window.component<CartoonBox>("动画框1");
  auto* upload_button = window.component<PushButton>("按钮1");
  auto* panel = window.component<PicBox>("图片框1");
  auto* panel_button = window.component<PushButton>("按钮2");
  auto* save_button = window.component<PushButton>("按钮3");
  auto* open_dialog = window.component<CommonDlg>("通用对话框1");
  auto* save_dialog = window.component<CommonDlg>("通用对话框2");
  if (!area || !upload_button || !panel || !panel_button || !save_button || !open_dialog ||
      !save_dialog)
    return std::nullopt;
  return CommandTargets{window,       *area,        *upload_button, *panel, *panel_button,
                        *save_button, *open_dialog, *save_dialog,   services};
}

namespace {

// Whether the picture is the built-in background as the window's
// description gave it, whose pixels the build made.
bool is_builtin_background(const std::shared_ptr<const ArrivedPicture>& picture) {
  const builtin::EmbeddedBytes jpeg = builtin::background_picture();
  return picture && picture->shown_as_is && picture->bytes.size() == jpeg.size &&
         std::equal(picture->bytes.begin(), picture->bytes.end(), jpeg.data);
}

}  // namespace

void handle_window_created(const CommandTargets& t) {
  // The built-in background and overlay come with their pixels, made when
  // the program was built: nothing is decoded before the first frame. The
  // background is the same JPEG the window's description gave the area.
  const SharedPixels background = builtin::background_pixels();
  if (!background.empty() && is_builtin_background(t.display_area.arrival()))
    t.display_area.set_background(t.display_area.arrival(), background);
  const int id = t.display_area.create_object(0, 0);
  // No transparent colour: the overlay's alpha channel alone decides, so its
  // opaque white pixels stay opaque.
  const SharedPixels overlay = builtin::overlay_pixels();
  if (overlay.empty()) {
    t.display_area.set_object_picture(id, builtin::overlay_picture().to_buffer(), -1);
    return;
  }
  Picture picture;
  picture.width = overlay.width();
  picture.height = overlay.height();
  try {
    picture.frames.resize(1);
  } catch (const std::bad_alloc&) {
    return;
  }
  picture.frames[0].pixels = FramePixels::borrowed(overlay.data(), overlay.pixel_count());
  t.display_area.model().set_object_picture(id, std::move(picture));
}

namespace {

// The built-in card, whose shared parts every user's card is compared
// with; made the first time a picture comes in.
const CardReference* builtin_card_reference() {
  static const std::optional<CardReference> reference = [] {
    const PixelRaster card = builtin::background_pixels().to_raster();
    return card.empty() ? std::nullopt : CardReference::from_card(card);
  }();
  return reference ? &*reference : nullptr;
}

BackgroundState shown_background(const CommandTargets& t) {
  return {t.display_area.arrival(), t.display_area.pic_origin(), t.display_area.pic_home()};
}

// Shows a step of the history. A step that only moved keeps the pixels
// shown; any other picture is decoded again from its bytes as they came.
void show_state(const CommandTargets& t, BackgroundState state) {
  if (state.picture != t.display_area.arrival()) {
    SharedPixels pixels;
    if (is_builtin_background(state.picture)) {
      pixels = builtin::background_pixels();
    } else if (IntakeResult again = remake_background(state.picture)) {
      pixels = std::move(again).take_picture().pixels;
    }
    // The bytes decoded when they came in; only memory can fail now, and
    // the step then shows the fill.
    t.display_area.set_background(std::move(state.picture), std::move(pixels));
  }
  t.display_area.set_pic_origin(state.origin);
  t.display_area.set_pic_home(state.home);
}

// A picture taken in, placed: a card in it goes under the overlay (brought
// to 100 % first when it was taken at another display scale); any other
// picture goes to the top-left.
PlacedBackground placed(IntakePicture picture) {
  if (const CardReference* reference = builtin_card_reference())
    return place_background(std::move(picture), *reference);
  PlacedBackground placed;
  placed.picture = std::move(picture);
  return placed;
}

// What a picture that comes in turns into: the background to show, or what
// to tell the user, or nothing. Worked out without touching the window (a
// drop works it out on a worker thread).
struct Arrived {
  std::optional<PlacedBackground> background;
  std::string message;  // empty: nothing to tell
};

// Why a file gave no bytes, in the intake's terms: an empty file is no
// picture at all.
IntakeFailure intake_failure_for(ReadFailure failure) {
  switch (failure) {
    case ReadFailure::kEmpty: return IntakeFailure::NoData;
    case ReadFailure::kTooLarge: return IntakeFailure::TooLarge;
    case ReadFailure::kOutOfMemory: return IntakeFailure::OutOfMemory;
    case ReadFailure::kNone:
    case ReadFailure::kUnreadable: break;
  }
  return IntakeFailure::Unreadable;
}

// A picture file from the upload dialog, a paste or a drop; one that cannot
// be the background says which file and why.
Arrived file_arrived(const std::string& utf8_path) {
  ReadResult read = read_whole_file_with_reason(utf8_path);
  IntakeResult result = read ? intake_picture(std::move(read.bytes))
                             : IntakeResult(intake_failure_for(read.failure));
  if (!result) {
    const std::string shown_name =
        QDir::toNativeSeparators(QString::fromStdString(utf8_path)).toStdString();
    return {std::nullopt, file_intake_failure_text(shown_name, result.failure())};
  }
  return {placed(std::move(result).take_picture()), {}};
}

// Shows what arrived: a new background (the old one kept for undo), or the
// message.
void show_arrived(const CommandTargets& t, Arrived arrived) {
  if (!arrived.background) {
    if (!arrived.message.empty())
      t.services.messages.warn(&t.window, intake_message_title(), arrived.message);
    return;
  }
  PlacedBackground& placed = *arrived.background;
  const AreaPoint origin{placed.origin_x, placed.origin_y};
  t.services.history.record_change(shown_background(t));
  t.display_area.set_background(std::move(placed.picture.arrival), std::move(placed.picture.pixels));
  t.display_area.set_pic_origin(origin);
  t.display_area.set_pic_home(origin);
}

}  // namespace

void handle_upload_click(const CommandTargets& t) {
  if (!t.open_dialog.open(&t.window)) return;
  show_arrived(t, file_arrived(t.open_dialog.file_name()));
}

void handle_undo_key(const CommandTargets& t) {
  if (std::optional<BackgroundState> back = t.services.history.undo(shown_background(t)))
    show_state(t, std::move(*back));
}

void handle_redo_key(const CommandTargets& t) {
  if (std::optional<BackgroundState> forward = t.services.history.redo(shown_background(t)))
    show_state(t, std::move(*forward));
}

void handle_picture_moved(const CommandTargets& t, AreaPoint before) {
  BackgroundState was = shown_background(t);
  was.origin = before;
  t.services.history.record_change(std::move(was));
}

void handle_panel_toggle_click(const CommandTargets& t) {
  // The visibility changes first, then the caption names the next press.
  // (A control reads as visible only while it and its window are shown.)
  if (t.panel.isVisible()) {
    t.panel.setVisible(false);
    t.panel_button.set_caption(QStringLiteral("显示服务图标管理"));
  } else {
    t.panel.setVisible(true);
    t.panel_button.set_caption(QStringLiteral("隐藏服务图标管理"));
  }
}

namespace {

const char* write_failure_reason(WriteFailure failure) {
  switch (failure) {
    case WriteFailure::kNone: return "无法截取显示区的图片";
    case WriteFailure::kBadName: return "文件名无效";
    case WriteFailure::kFolderMissing: return "文件夹不存在";
    case WriteFailure::kNoPermission: return "没有写入权限";
    case WriteFailure::kLocked: return "文件正被其他程序使用";
    case WriteFailure::kNoSpace: return "磁盘空间不足";
    case WriteFailure::kNotAFile: return "同名的文件夹或设备已存在";
    case WriteFailure::kOutOfMemory: return "内存不足";
    case WriteFailure::kIoError: break;
  }
  return "写入文件时出错";
}

}  // namespace

std::string save_failure_text(const std::string& file_name, WriteFailure failure) {
  return "无法保存图片到 “" + file_name + "”：" + write_failure_reason(failure) + "。";
}

void handle_save_click(const CommandTargets& t) {
  if (!t.save_dialog.open(&t.window)) return;
  // Captured at once, before anything else is handled.
  const ByteBuffer picture = snapshot_window(window_handle(&t.display_area));
  const std::string name = t.save_dialog.file_name();
  // An empty capture writes nothing: an empty file would destroy the
  // picture saved there before. Either failure is told, never silent.
  const WriteFailure failure =
      picture.empty() ? WriteFailure::kNone : write_whole_file(name, picture).failure;
  if (picture.empty() || failure != WriteFailure::kNone)
    t.services.messages.warn(&t.window, "保存图片", save_failure_text(name, failure));
}

void handle_upload_key(const CommandTargets& t) { t.upload_button.click(); }

void handle_save_key(const CommandTargets& t) { t.save_button.click(); }

void handle_copy_key(const CommandTargets& t) {
  const PixelRaster picture = capture_control(window_handle(&t.display_area));
  if (!picture.empty() && !t.services.clipboard.put_picture(picture))
    t.services.messages.warn(&t.window, "复制图片", clipboard_refused_text("复制图片"));
}

namespace {

// The whole screenshot as the area shows it now. With the built-in
// background (or no picture of its own) it is what a save writes.
WholeShot whole_shot_of(const CommandTargets& t) {
  const std::shared_ptr<const ArrivedPicture>& arrival = t.display_area.arrival();
  if (!arrival || is_builtin_background(arrival)) {
    WholeShot shot;
    SharedPixels captured = SharedPixels::own(capture_control(window_handle(&t.display_area)));
    if (captured.empty())
      shot.failure = WholeShotFailure::kOutOfMemory;
    else
      shot.picture = WholePicture(std::move(captured), {});
    return shot;
  }
  WholeShotSource source;
  source.arrival = arrival;
  source.shown = t.display_area.model().picture_pixels();
  source.origin_x = t.display_area.pic_origin().x;
  source.origin_y = t.display_area.pic_origin().y;
  source.panel_shown = t.panel.isVisibleTo(&t.window);
  return make_whole_shot(source);
}

const char* whole_shot_reason(WholeShotFailure f) {
  switch (f) {
    case WholeShotFailure::kNoPicture: return "显示区没有图片";
    case WholeShotFailure::kTooLarge: return "图片太大，无法写成文件";
    case WholeShotFailure::kOutOfMemory: return "内存不足";
    case WholeShotFailure::kNone: break;
  }
  return "无法生成整张截图";
}

// The save dialog of the whole screenshot: PNG first, BMP as the other
// choice; a name typed without an extension becomes a PNG file.
bool choose_whole_save_file(const CommandTargets& t, std::string& name) {
  CommonDlg dialog;
  dialog.set_kind(CommonDlg::kSave);
  dialog.set_title("保存整张截图");
  dialog.set_filter("PNG 图片(*.png)|*.png|BMP 图片(*.bmp)|*.bmp");
  dialog.set_default_extension("png");
  dialog.set_overwrite_prompt(true);
  dialog.set_path_must_exist(true);
  if (!dialog.open(&t.window)) return false;
  name = dialog.file_name();
  return true;
}

}  // namespace

std::string whole_save_failure_text(const std::string& file_name, WriteFailure write,
                                    WholeShotFailure making) {
  const char* reason =
      making != WholeShotFailure::kNone ? whole_shot_reason(making) : write_failure_reason(write);
  return "无法保存整张截图到 “" + file_name + "”：" + reason + "。";
}

std::string whole_copy_failure_text(WholeShotFailure making) {
  return std::string("无法复制整张截图：") + whole_shot_reason(making) + "。";
}

std::string clipboard_refused_text(const std::string& copy) {
  return "无法" + copy + "：剪贴板正被其他程序占用，请稍后再试。";
}

void handle_whole_save_key(const CommandTargets& t) {
  std::string name;
  if (!choose_whole_save_file(t, name)) return;
  // Made at once from what the area shows, before anything else is handled.
  WholeShotFailure making = WholeShotFailure::kNone;
  WholeShotFile file;
  {
    const WholeShot shot = whole_shot_of(t);
    making = shot.failure;
    if (shot.ok()) {
      file = encode_whole_shot(shot.picture, whole_shot_format_for(name));
      making = file.failure;
    }
  }
  // Nothing is written without a file: the one saved there before stays.
  const WriteFailure failure =
      making == WholeShotFailure::kNone ? write_whole_file(name, file.bytes).failure
                                        : WriteFailure::kNone;
  if (making != WholeShotFailure::kNone || failure != WriteFailure::kNone)
    t.services.messages.warn(&t.window, "保存整张截图",
                             whole_save_failure_text(name, failure, making));
}

void handle_whole_copy_key(const CommandTargets& t) {
  WholeShotFailure making = WholeShotFailure::kNone;
  bool refused = false;
  {
    const WholeShot shot = whole_shot_of(t);
    making = shot.failure;
    if (shot.ok()) {
      const PixelRaster pixels = shot.picture.to_raster();
      WholeShotFile png = pixels.empty() ? WholeShotFile{{}, WholeShotFailure::kOutOfMemory}
                                         : encode_whole_shot(shot.picture, WholeShotFormat::kPng);
      making = png.failure;
      if (making == WholeShotFailure::kNone)
        refused = !t.services.clipboard.put_picture_with_png(pixels, png.bytes);
    }
  }
  // Told once the pictures are let go.
  if (making != WholeShotFailure::kNone)
    t.services.messages.warn(&t.window, "复制整张截图", whole_copy_failure_text(making));
  else if (refused)
    t.services.messages.warn(&t.window, "复制整张截图", clipboard_refused_text("复制整张截图"));
}

std::vector<MenuEntry> area_menu_entries() {
  return {{"保存图片", "Ctrl+S"},
          {"复制图片", "Ctrl+C"},
          {"保存整张截图", "Ctrl+Shift+S"},
          {"复制整张截图", "Ctrl+Shift+C"}};
}

void handle_area_context_menu(const CommandTargets& t, int x, int y) {
  switch (t.services.menu.choose(&t.display_area, QPoint(x, y), area_menu_entries())) {
    case 0: t.save_button.click(); break;
    case 1: handle_copy_key(t); break;
    case 2: handle_whole_save_key(t); break;
    case 3: handle_whole_copy_key(t); break;
    default: break;
  }
}

namespace {

enum class Arrival { kPaste, kDrop };

// A paste or a drop, as an upload: the first local file, else the picture
// data laid over white. What cannot become the background leaves it as it
// was and says why; a paste of nothing says so.
Arrived incoming_arrived(const IncomingPicture& incoming, Arrival arrival) {
  if (!incoming.local_files.empty()) return file_arrived(incoming.local_files.front());
  if (incoming.data.empty() && incoming.image.empty())
    return {std::nullopt, arrival == Arrival::kPaste ? nothing_to_paste_text() : std::string()};
  // Another program's data are decoded here, as a file's bytes; the
  // program's own picture is already pixels.
  IntakeResult result = incoming.data.empty() ? intake_pixels(incoming.image)
                                              : intake_picture(incoming.data);
  if (!result) {
    return {std::nullopt, arrival == Arrival::kPaste
                              ? pasted_picture_failure_text(result.failure())
                              : dropped_picture_failure_text(result.failure())};
  }
  return {placed(std::move(result).take_picture()), {}};
}

}  // namespace

void handle_paste_key(const CommandTargets& t) {
  show_arrived(t, incoming_arrived(t.services.clipboard.incoming(), Arrival::kPaste));
}

void handle_panel_left_press(const CommandTargets&, int, int, int) {}

void handle_object_left_press(const CommandTargets&, int) {}

HandlerBinder command_handler_binder(CommandServices services) {
  return [services](MainWindow& window) -> std::optional<HandlerTable> {
    const std::optional<CommandTargets> found = find_command_targets(window, services);
    if (!found) return std::nullopt;
    const CommandTargets t = *found;
    t.display_area.set_picture_moved_handler(
        [t](AreaPoint before) { handle_picture_moved(t, before); });
    t.display_area.set_context_menu_handler(
        [t](int x, int y) { handle_area_context_menu(t, x, y); });
    // A drop copies its data out at once; they are read and decoded on a
    // worker thread, and what came of them is shown from the event loop.
    window.set_drop_handler(
        {[](const QMimeData& data) { return carries_picture(data); },
         [t](const QMimeData& data) -> DropQueue::Prepare {
           return [t, dropped = incoming_picture_from(data)]() -> DropQueue::Finish {
             auto arrived = std::make_shared<Arrived>(incoming_arrived(dropped, Arrival::kDrop));
             return [t, arrived] { show_arrived(t, std::move(*arrived)); };
           };
         }});
    auto to_int = [](std::int64_t v) { return static_cast<int>(v); };
    auto plain = [t](void (*handler)(const CommandTargets&)) {
      return [t, handler](const EventArgs&) { handler(t); };
    };
    return HandlerTable{
        {"handle_window_created", plain(handle_window_created)},
        {"handle_upload_click", plain(handle_upload_click)},
        {"handle_panel_toggle_click", plain(handle_panel_toggle_click)},
        {"handle_save_click", plain(handle_save_click)},
        {"handle_upload_key", plain(handle_upload_key)},
        {"handle_save_key", plain(handle_save_key)},
        {"handle_copy_key", plain(handle_copy_key)},
        {"handle_whole_save_key", plain(handle_whole_save_key)},
        {"handle_whole_copy_key", plain(handle_whole_copy_key)},
        {"handle_paste_key", plain(handle_paste_key)},
        {"handle_undo_key", plain(handle_undo_key)},
        {"handle_redo_key", plain(handle_redo_key)},
        {"handle_panel_left_press",
         [t, to_int](const EventArgs& a) {
           if (a.size() == 3) handle_panel_left_press(t, to_int(a[0]), to_int(a[1]), to_int(a[2]));
         }},
        {"handle_object_left_press",
         [t, to_int](const EventArgs& a) {
           if (a.size() == 1) handle_object_left_press(t, to_int(a[0]));
         }},
    };
  };
}

}  // namespace sorvane
