#include "app/controls/main_window.h"

#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScreen>
#include <QWindow>
#include <QTimer>
#include <QUrl>

#include "common/startup_trace.h"

namespace sorvane {

MainWindow::MainWindow(QSize outer_size)
    : QWidget(nullptr), outer_size_(outer_size), own_control_("", *this) {
  // Until the window system reports the frame, the whole outer size is
  // taken for the client area; keep_outer_size() corrects it once shown.
  resize(outer_size_);
  qApp->installEventFilter(this);
}

MainWindow::~MainWindow() { qApp->removeEventFilter(this); }

void MainWindow::add_control(std::unique_ptr<Control> control, bool tab_stop, int tab_index) {
  PlanRect place;
  if (QWidget* w = control->widget()) {
    w->setFocusPolicy(tab_stop ? Qt::StrongFocus : Qt::NoFocus);
    required_client_ = required_client_.united(w->geometry());
    place = {w->x(), w->y(), w->width(), w->height()};
  }
  controls_.push_back({std::move(control), tab_stop, tab_index, place});
}

Control* MainWindow::control(std::string_view name) const {
  for (const Entry& e : controls_)
    if (e.control->name() == name) return e.control.get();
  return nullptr;
}

std::vector<QWidget*> MainWindow::tab_cycle() const {
  std::vector<const Entry*> entries;
  for (const Entry& e : controls_) {
    QWidget* w = e.control->widget();
    if (e.tab_stop && w && w->isVisible() && w->isEnabled()) entries.push_back(&e);
  }
  // Equal tab indices keep their creation order.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry* a, const Entry* b) { return a->tab_index < b->tab_index; });
  std::vector<QWidget*> cycle;
  for (const Entry* e : entries) cycle.push_back(e->control->widget());
  return cycle;
}

void MainWindow::focus_next(bool forward) {
  const std::vector<QWidget*> cycle = tab_cycle();
  if (cycle.empty()) return;
  const auto at = std::find(cycle.begin(), cycle.end(), QApplication::focusWidget());
  std::size_t next = 0;
  if (at == cycle.end()) {
    next = forward ? 0 : cycle.size() - 1;
  } else {
    const std::size_t i = static_cast<std::size_t>(at - cycle.begin());
    next = forward ? (i + 1) % cycle.size() : (i + cycle.size() - 1) % cycle.size();
  }
  cycle[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool MainWindow::event(QEvent* event) {
  // Nothing that the window or its controls show comes from the toolkit's
  // translations, so a new translation (installed after the first frame)
  // leaves them as they are rather than repainting them all.
  if (event->type() == QEvent::LanguageChange) return true;
  return QWidget::event(event);
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Another screen may have another scale: the window lays itself out for
  // it where it now stands.
  if (event->type() == QEvent::ScreenChangeInternal && isVisible()) lay_out(false);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  if (static_cast<QWidget*>(watched)->window() != this) return false;
  return handle_key(static_cast<QKeyEvent*>(event));
}

bool MainWindow::handle_key(QKeyEvent* key) {
  // A key held with Ctrl, Shift or Alt is another key (Shift+Tab arrives
  // as Backtab with Shift).
  const Qt::KeyboardModifiers mods =
      key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  switch (key->key()) {
    case Qt::Key_Escape:
      if (mods != Qt::NoModifier) return false;
      close();
      return true;
    case Qt::Key_Tab:
      if (mods != Qt::NoModifier) return false;
      focus_next(true);
      return true;
    case Qt::Key_Backtab:
      if (mods != Qt::ShiftModifier) return false;
      focus_next(false);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // No button is a default button, so Enter presses nothing.
      return mods == Qt::NoModifier || mods == Qt::KeypadModifier;
    case Qt::Key_F1:
      if (mods != Qt::NoModifier) return false;
      open_help_file();
      return true;
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
      return false;
    default:
      // A key held with Ctrl or Alt that the description binds, such as
      // Ctrl+C, is the window's event "key Ctrl+C"; every other key goes on
      // to the focused control.
      if (!(mods & (Qt::ControlModifier | Qt::AltModifier))) return false;
      return own_control_.raise_event(
          "key " + QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key->key())))
                       .toString(QKeySequence::PortableText)
                       .toStdString());
  }
}

void MainWindow::set_drop_handler(DropHandler handler) {
  drop_handler_ = std::move(handler);
  setAcceptDrops(static_cast<bool>(drop_handler_.accepts));
}

bool MainWindow::takes_drop(const QMimeData* data) const {
  return data != nullptr && drop_handler_.accepts && drop_handler_.accepts(*data);
}

void MainWindow::answer_drag(QDragMoveEvent* event) const {
  // Accepting is what makes the pointer show that a drop would be taken.
  if (takes_drop(event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) { answer_drag(event); }

void MainWindow::dragMoveEvent(QDragMoveEvent* event) { answer_drag(event); }

void MainWindow::dropEvent(QDropEvent* event) {
  if (!takes_drop(event->mimeData())) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  // The other program's drag ends when this returns (on Windows its
  // DoDragDrop waits for it): take the data in later.
  if (drop_handler_.copy_out) drops_.add(drop_handler_.copy_out(*event->mimeData()));
}

void MainWindow::open_help_file() const {
  const QFileInfo program(QCoreApplication::applicationFilePath());
  const QFileInfo help(QDir::current(), program.completeBaseName() + QStringLiteral(".hlp"));
  if (help.isFile()) QDesktopServices::openUrl(QUrl::fromLocalFile(help.absoluteFilePath()));
}

void MainWindow::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The window itself never keeps the focus: it goes to the first control
  // of the tab cycle.
  const std::vector<QWidget*> cycle = tab_cycle();
  if (!cycle.empty()) cycle.front()->setFocus(Qt::OtherFocusReason);
}

void MainWindow::after_first_frame(std::function<void()> work) {
  if (first_frame_shown_) {
    work();
    return;
  }
  after_first_frame_.push_back(std::move(work));
}

void MainWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (first_frame_painted_) return;
  first_frame_painted_ = true;
  startup_trace::step("window painting");
  // The window paints first and its controls after it, all in this one
  // pass, which ends with the frame handed to the window system; the timer
  // fires once that pass is over.
  QTimer::singleShot(0, this, [this] { run_after_first_frame(); });
}

void MainWindow::run_after_first_frame() {
  startup_trace::step("first frame shown");
  first_frame_shown_ = true;
  // Work that asks for more work from here on runs it at once.
  const std::vector<std::function<void()>> queued = std::move(after_first_frame_);
  after_first_frame_.clear();
  for (const std::function<void()>& work : queued) work();
  startup_trace::finish("work after the first frame done");
}

// Where the frame is known as soon as the window exists (Windows), no move
// or resize follows the show; fit the outer size then.
void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  keep_outer_size();
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  keep_outer_size();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  keep_outer_size();
}

ScreenFacts MainWindow::screen_facts() const {
  ScreenFacts facts;
  const QScreen* s = screen();
  if (s == nullptr) return facts;
  facts.scale = s->devicePixelRatio();
  const QRect screen_rect = s->geometry();
  const QRect usable = s->availableGeometry();
  facts.screen = {screen_rect.x(), screen_rect.y(), screen_rect.width(), screen_rect.height()};
  facts.usable = {usable.x(), usable.y(), usable.width(), usable.height()};
  // The frame is known once the window system has made it; until then the
  // window counts as frameless and is placed again when it learns better.
  if (isVisible()) {
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    facts.frame = {client.x() - frame.x(), client.y() - frame.y(), frame.right() - client.right(),
                   frame.bottom() - client.bottom()};
  }
  return facts;
}

void MainWindow::place_on_screen() { lay_out(true); }

void MainWindow::lay_out(bool recentre) {
  std::vector<PlannedControl> planned;
  for (const Entry& e : controls_) {
    QWidget* w = e.control->widget();
    planned.push_back(
        {e.place_at_100, w != nullptr && dynamic_cast<PixelGridOwner*>(w) != nullptr, w == nullptr});
  }
  planned_for_ = screen_facts();
  plan_ = plan_window(planned, outer_size_.width(), outer_size_.height(), planned_for_);
  const bool at_100 = planned_for_.scale == 1.0;

  fitting_ = true;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    QWidget* w = controls_[i].control->widget();
    if (w == nullptr) continue;
    const ControlPlan& c = plan_.controls[i];
    w->setGeometry(c.place.x, c.place.y, c.place.width, c.place.height);
    if (auto* owner = dynamic_cast<PixelGridOwner*>(w))
      owner->set_pixel_grid(at_100 ? std::nullopt : std::optional<PixelGrid>(c.grid), c.exact);
  }
  // On a scaled display the toolkit asks the window manager for sizes in
  // steps of one logical pixel, counted from its base size; with the plan's
  // size as the base, that size itself is one the manager grants.
  if (!at_100) {
    setBaseSize(plan_.client.width, plan_.client.height);
    // The widget hands its base size on only when the window is made.
    if (QWindow* handle = windowHandle()) handle->setBaseSize(baseSize());
  }
  resize(plan_.client.width, plan_.client.height);
  // A window's position is its frame's.
  if (recentre) move(plan_.outer.x, plan_.outer.y);
  fitting_ = false;
}

void MainWindow::keep_outer_size() {
  if (fitting_ || !isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen |
                                                     Qt::WindowMinimized)))
    return;
  const ScreenFacts facts = screen_facts();
  if (facts.scale != 1.0 || planned_for_.scale != 1.0) {
    // On a scaled display the window wraps its controls. Once its frame is
    // known it is placed again, centred in the usable area with the frame;
    // a new scale lays it out again where it stands.
    if (facts.scale != planned_for_.scale)
      lay_out(false);
    else if (facts.frame != planned_for_.frame)
      lay_out(true);
    return;
  }
  const QRect frame = frameGeometry();
  const QRect client = geometry();
  const QSize decoration(frame.width() - client.width(), frame.height() - client.height());
  // The outer size is kept exactly, unless the frame is so large that the
  // controls would not fit: then the window grows just enough to hold them.
  const QSize wanted = (outer_size_ - decoration)
                           .expandedTo(QSize(required_client_.right() + 1,
                                             required_client_.bottom() + 1));
  if (wanted == client.size()) return;
  fitting_ = true;
  resize(wanted);
  fitting_ = false;
}

}  // namespace sorvane
