// The main window as its description builds it, on the offscreen platform.
#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "app/builtin_window_description.h"
#include "app/commands.h"
#include "tests/app/fake_services.h"
#include "app/controls/main_window.h"
#include "app/program.h"
#include "app/controls/window_loader.h"
#include "display/cartoon_box.h"

namespace sorvane {
namespace {

// One row of the centring table: the test name's suffix, a screen size, and the top-left a 523 x
// 905 window should get on it.
struct PlacementRow {
  const char* name;
  QSize screen;
  QPoint expected;
};

class CentredPlacement : public ::testing::TestWithParam<PlacementRow> {};

// The halves are cut toward zero: on 1366 x 768, (1366 - 523) / 2 = 421.5 gives 421, and (768 -
// 905) / 2 = -68.5 gives -68, not -69, so the window's top lies above the screen.
TEST_P(CentredPlacement, TruncatesTowardZero) {
  EXPECT_EQ(centred_window_position(GetParam().screen, QSize(523, 905)), GetParam().expected);
}

// The name lambda makes each row's name the instance's suffix, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Screens, CentredPlacement,
    ::testing::Values(PlacementRow{"laptop_1366x768_top_above_screen", {1366, 768}, {421, -68}},
                      PlacementRow{"full_hd", {1920, 1080}, {698, 87}},
                      PlacementRow{"exactly_the_window", {523, 905}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Handlers that count what reaches them, bound by the real names.
struct Counts {
  int created = 0;
  int upload = 0;
  int toggle = 0;
  int save = 0;
};
// Global because the handlers are captureless lambdas stored in the table; SetUp zeroes it, since
// it outlives each test.
Counts counts;

// Shared by every test here, FailedStart included; its binder supplies the handler table that
// counting_handlers starts from.
FakeServices services;

// Keeps every other handler the fake services bind, so the description's remaining events still
// resolve, and replaces four by name with counters. If the binder gives no table, that empty
// result is passed on unchanged, so loading still fails as it would with the real binder.
std::optional<HandlerTable> counting_handlers(MainWindow& window) {
  std::optional<HandlerTable> table = services.binder()(window);
  if (!table) return table;
  (*table)["handle_window_created"] = [](const EventArgs&) { ++counts.created; };
  (*table)["handle_upload_click"] = [](const EventArgs&) { ++counts.upload; };
  (*table)["handle_panel_toggle_click"] = [](const EventArgs&) { ++counts.toggle; };
  (*table)["handle_save_click"] = [](const EventArgs&) { ++counts.save; };
  return table;
}

class LoadedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset before loading, because loading itself fires handle_window_created.
    counts = {};
    window = load_main_window(builtin_window_description(), builtin_control_factory(),
                              counting_handlers);
    ASSERT_NE(window, nullptr);
    // Key presses go to QApplication::focusWidget(), which is only set once the window is active;
    // the wait covers activation that arrives after this call.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  // Dereferences control(name) unchecked, so only names known to the description may be passed.
  QWidget* widget_of(const char* name) const { return window->control(name)->widget(); }
  std::string focused_name() const {
    // The five controls with widgets; the two file dialogs are left out. "(none)" means focus is
    // on none of them.
    for (const char* name : {"动画框1", "按钮1", "图片框1", "按钮2", "按钮3"})
      if (widget_of(name)->hasFocus()) return name;
    return "(none)";
  }
  void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Sends to whatever holds focus at the moment, so a Tab changes where the next press lands.
    QTest::keyClick(QApplication::focusWidget(), key, mods);
  }

  std::unique_ptr<MainWindow> window;
};

TEST_F(LoadedWindow, ControlsComeFromTheDescription) {
  struct Expected {
    const char* name;
    const char* kind;
    QRect place;
  };
  const Expected table[] = {
      {"动画框1", "CartoonBox", {1, 0, 460, 878}}, {"按钮1", "Button", {467, 13, 40, 64}},
      {"图片框1", "PicBox", {36, 169, 372, 435}},  {"按钮2", "Button", {467, 133, 40, 88}},
      {"按钮3", "Button", {467, 77, 40, 56}},      {"通用对话框1", "CommonDlg", {464, 224, 26, 26}},
      {"通用对话框2", "CommonDlg", {489, 224, 26, 26}},
  };
  for (const Expected& e : table) {
    SCOPED_TRACE(e.name);
    Control* c = window->control(e.name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind(), e.kind);
    // Rebuilds left, top, width and height from the control's settings, in QRect's (x, y, width,
    // height) order.
    const QRect place(static_cast<int>(setting_int(*c->setting(Control::kLeft))),
                      static_cast<int>(setting_int(*c->setting(Control::kTop))),
                      static_cast<int>(setting_int(*c->setting(Control::kWidth))),
                      static_cast<int>(setting_int(*c->setting(Control::kHeight))));
    EXPECT_EQ(place, e.place);
    const bool dialog = std::string(e.kind) == "CommonDlg";
    EXPECT_EQ(setting_bool(*c->setting(Control::kVisible)), !dialog);
    // Index 8 names a different setting per kind: "kind" for a dialog, "caption" for a button,
    // "border" for the others, so a numeric index means something only together with the kind.
    EXPECT_EQ(c->setting_name(8), dialog ? "kind" : (std::string(e.kind) == "Button" ? "caption"
                                                                                   : "border"));
  }
  EXPECT_EQ(window->windowTitle(), "Sorvane");
  EXPECT_EQ(window->own_control().kind(), "window");
  EXPECT_EQ(setting_text(*window->own_control().setting(8)), "Sorvane");
  EXPECT_EQ(setting_text(*window->control("按钮1")->setting("caption")), "上传图片");
  EXPECT_EQ(setting_text(*window->control("按钮2")->setting("caption")), "不要服务图标管理");
  EXPECT_EQ(setting_text(*window->control("按钮3")->setting("caption")), "保存图片");
  EXPECT_EQ(window->control("动画框1")->setting_index("pic"), 10);
  // One load, one handle_window_created.
  EXPECT_EQ(counts.created, 1);
}

// What a screen reader (Orca over AT-SPI) announces for each control.
TEST_F(LoadedWindow, ControlsHaveAccessibleNames) {
  const struct {
    const char* control;
    const char* name;
    bool described;
  } table[] = {{"动画框1", "名片预览", true},      {"图片框1", "服务图标管理面板", true},
               {"按钮1", "上传图片", false},       {"按钮2", "不要服务图标管理", false},
               {"按钮3", "保存图片", false}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.control);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget_of(row.control));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(row.name));
    // Only the two picture controls carry a description; the buttons have a name alone.
    EXPECT_EQ(!a->text(QAccessible::Description).isEmpty(), row.described);
  }
}

TEST_F(LoadedWindow, StackedWithTheLastCreatedOnTop) {
  // children() lists the widgets from bottom to top, so the last one in the list is the one on
  // top.
  const QObjectList children = window->children();
  std::vector<QWidget*> stacked;
  for (QObject* o : children)
    if (o->isWidgetType()) stacked.push_back(static_cast<QWidget*>(o));
  const std::vector<QWidget*> expected = {widget_of("动画框1"), widget_of("按钮1"),
                                          widget_of("图片框1"), widget_of("按钮2"),
                                          widget_of("按钮3")};
  EXPECT_EQ(stacked, expected);
}

TEST_F(LoadedWindow, TabCyclesTheTabStopsAndNeverThePanel) {
  // The display area starts with focus; Tab then goes through the three buttons and back, never
  // stopping on the panel 图片框1.
  EXPECT_EQ(focused_name(), "动画框1");
  const char* forward[] = {"按钮1", "按钮2", "按钮3", "动画框1"};
  for (const char* name : forward) {
    press(Qt::Key_Tab);
    EXPECT_EQ(focused_name(), name);
  }
  press(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(focused_name(), "按钮3");
}

TEST_F(LoadedWindow, EnterPressesNothingAndSpacePressesTheFocusedButton) {
  // Four Tabs pass the four tab stops once and return to the area, so both Enter keys were pressed
  // on every button without reaching a handler.
  for (int i = 0; i < 4; ++i) {
    press(Qt::Key_Return);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    press(Qt::Key_Tab);
  }
  EXPECT_EQ(counts.upload + counts.toggle + counts.save, 0);
  // From the area, the first Tab reaches the upload button and the second the toggle button, so
  // save stays at zero.
  press(Qt::Key_Tab);  // 按钮1
  press(Qt::Key_Space);
  press(Qt::Key_Tab);  // 按钮2
  press(Qt::Key_Space);
  EXPECT_EQ(counts.upload, 1);
  EXPECT_EQ(counts.toggle, 1);
  EXPECT_EQ(counts.save, 0);
}

TEST_F(LoadedWindow, EscapeClosesTheWindowFromAnyControl) {
  // Two Tabs leave focus on a button, not the first control, before Escape.
  press(Qt::Key_Tab);
  press(Qt::Key_Tab);
  press(Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  // Visible reads true only while the control and its window are shown.
  EXPECT_FALSE(setting_bool(*window->control("图片框1")->setting(Control::kVisible)));
}

// Each row spoils one part of the builtin description. Both the loader and run_program must refuse
// it, and no top-level window may be left behind.
TEST(FailedStart, AnUnloadableDescriptionEndsWithMinusOne) {
  struct Row {
    const char* name;
    void (*spoil)(WindowDescription&);
  };
  const Row rows[] = {
      {"unknown_kind", [](WindowDescription& d) { d.controls[3].kind = "Slider"; }},
      {"refused_setting", [](WindowDescription& d) { d.controls[0].settings.push_back({"no_such", std::int64_t{1}}); }},
      {"unknown_handler", [](WindowDescription& d) { d.events[1].handler = "handle_nothing"; }},
      {"binding_names_no_control", [](WindowDescription& d) { d.events[1].source = "按钮9"; }},
      // The commands find their controls once, by name and kind.
      {"command_control_missing", [](WindowDescription& d) { d.controls[6].name = "通用对话框3"; }},
      {"command_control_of_another_kind",
       [](WindowDescription& d) { std::swap(d.controls[1].name, d.controls[2].name); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WindowDescription d = builtin_window_description();
    row.spoil(d);
    // The same spoiled copy goes through both entry points: load_main_window gives null,
    // run_program gives -1.
    EXPECT_EQ(load_main_window(d, builtin_control_factory(), services.binder()), nullptr);
    EXPECT_EQ(run_program(d, builtin_control_factory(), services.binder()), -1);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
  }
}

}  // namespace
}  // namespace sorvane
