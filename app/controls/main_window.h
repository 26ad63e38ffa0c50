#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <QWidget>

#include "app/controls/control_kinds.h"
#include "app/controls/drop_queue.h"
#include "app/controls/window_plan.h"

class QMimeData;

namespace sorvane {

// Kind `window`: the program's one top-level window. It keeps its controls,
// finds them by name, and sees every key press meant for it or any of its
// controls before the focused control does (Esc, Tab, Shift+Tab, Enter, F1,
// and the Ctrl and Alt keys that its description binds).
class MainWindow : public QWidget {
 public:
  // What a drop onto the window does: `accepts` tells from a drag's data
  // whether it would be taken (the pointer shows it while dragging);
  // `copy_out` copies out of the dropped data what taking it in needs (no
  // decoding, no message) and gives back the work that takes it in. That
  // work runs after the drop has returned, in the order of the drops: its
  // reading and decoding on a worker thread, its effect on the window from
  // the event loop (see DropQueue).
  struct DropHandler {
    std::function<bool(const QMimeData& data)> accepts;
    std::function<DropQueue::Prepare(const QMimeData& data)> copy_out;
  };

  explicit MainWindow(QSize outer_size);
  ~MainWindow() override;

  // The window's own record (kind `window`, setting 8 `caption`).
  Control& own_control() { return own_control_; }

  // `tab_stop` controls join the keyboard's tab cycle, ordered by tab
  // index and then by the order they were added in.
  void add_control(std::unique_ptr<Control> control, bool tab_stop, int tab_index);
  // The control of that name, or nullptr.
  Control* control(std::string_view name) const;
  // The component of the control of that name when it is of kind
  // `Component`; nullptr when there is none or it is of another kind.
  template <typename Component>
  Component* component(std::string_view name) const {
    auto* typed = dynamic_cast<ControlOf<Component>*>(control(name));
    return typed ? &typed->component() : nullptr;
  }

  // The controls of the tab cycle that can take the focus now, in order.
  std::vector<QWidget*> tab_cycle() const;
  void focus_next(bool forward);

  // Raises the window's "created" event; the loader calls it once, while
  // the window is still hidden.
  void raise_created() { own_control_.raise_event("created"); }

  // Without a handler (the start) the window takes no drops.
  void set_drop_handler(DropHandler handler);
  // Drops taken and not yet taken in.
  std::size_t drops_waiting() const { return drops_.waiting(); }

  // The outer size the window keeps at 100 % (frame included).
  QSize outer_size() const { return outer_size_; }

  // Lays the window and its controls out for the screen it is on (see
  // plan_window) and moves it to the plan's place: the loader calls it
  // once before the window is shown. Later the window lays itself out again
  // when its frame becomes known, and when it comes to a screen of another
  // scale.
  void place_on_screen();
  // The plan last applied.
  const WindowPlan& plan() const { return plan_; }

  // Work that the first frame does not need: it runs once, on the event
  // loop's turn after the window's first frame has been painted, in the
  // order given (at once when that frame is already there).
  void after_first_frame(std::function<void()> work);
  bool first_frame_painted() const { return first_frame_painted_; }

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  struct Entry {
    std::unique_ptr<Control> control;
    bool tab_stop;
    int tab_index;
    PlanRect place_at_100;  // where the description puts its widget
  };

  bool handle_key(QKeyEvent* key);
  void open_help_file() const;
  void keep_outer_size();
  ScreenFacts screen_facts() const;
  // Plans for the screen as it is now and applies the plan; `recentre`
  // also moves the window to the plan's place.
  void lay_out(bool recentre);
  bool takes_drop(const QMimeData* data) const;
  void answer_drag(QDragMoveEvent* event) const;
  void run_after_first_frame();

  QSize outer_size_;
  ControlOf<MainWindow> own_control_;
  // Destroyed before the QWidget base deletes the controls' widgets.
  std::vector<Entry> controls_;
  QRect required_client_;  // where the controls lie; the client area holds it
  bool fitting_ = false;
  WindowPlan plan_;
  ScreenFacts planned_for_;  // the facts plan_ was made for
  DropHandler drop_handler_;
  DropQueue drops_{*this};
  bool first_frame_painted_ = false;
  bool first_frame_shown_ = false;
  std::vector<std::function<void()>> after_first_frame_;
};

}  // namespace sorvane
