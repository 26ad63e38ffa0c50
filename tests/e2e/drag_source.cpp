// Another program to drag from, for the end-to-end drop tests: a small
// window that starts a drag when the left button goes down on it, carrying
//   drag_source --file PATH    the local file PATH (text/uri-list)
//   drag_source --image PATH   the picture in PATH as image data
//   drag_source --text TEXT    plain text
// It prints "dragging" as its drag starts, and "accepts" once the window under the pointer says
// it would take the drop. When its drag is over it prints "copied T" if
// the target took it, else "ignored T", and "ended T" once the target has
// handed the drag back, T being the steady clock's seconds (on Linux the
// monotonic clock's, as the test reads it). On Windows QDrag::exec is
// DoDragDrop, which returns only when the target's drop has returned, so
// both come together. On X11 Qt ends the drag at the drop; the target
// hands it back later with its XdndFinished message, and "ended" is when
// that message came (a target that refused the drop sends none). The
// program keeps running, since the target may still be reading the dragged
// data from it; the test ends it.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#if defined(SORVANE_DRAG_SOURCE_XCB)
#include <xcb/xcb.h>
#endif

namespace {

double now_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void say(const char* what) {
  std::printf("%s %.6f\n", what, now_seconds());
  std::fflush(stdout);
}

#if defined(SORVANE_DRAG_SOURCE_XCB)
// Notes the target's XdndFinished, which tells the source that the target
// is done with the drop.
class FinishedWatch : public QAbstractNativeEventFilter {
 public:
  FinishedWatch() {
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
      xcb_connection_t* c = x11->connection();
      const char name[] = "XdndFinished";
      xcb_intern_atom_reply_t* reply =
          xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
      if (reply) {
        finished_ = reply->atom;
        std::free(reply);
      }
    }
  }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (finished_ == XCB_NONE || type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
        reinterpret_cast<const xcb_client_message_event_t*>(event)->type == finished_)
      say("ended");
    return false;  // Qt goes on with it
  }

 private:
  xcb_atom_t finished_ = XCB_NONE;
};
#endif

class DragSource : public QWidget {
 public:
  DragSource(QString kind, QString value) : kind_(std::move(kind)), value_(std::move(value)) {
    setWindowTitle(QStringLiteral("drag source"));
    setGeometry(0, 0, 200, 200);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    auto* data = new QMimeData;  // the drag takes it over
    if (kind_ == QLatin1String("--file"))
      data->setUrls({QUrl::fromLocalFile(value_)});
    else if (kind_ == QLatin1String("--image"))
      data->setImageData(QImage(value_));
    else
      data->setText(value_);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction action) {
      if (action == Qt::CopyAction) {
        std::printf("accepts\n");
        std::fflush(stdout);
      }
    });
    // The drag follows the pointer from here on: the pointer's moves that
    // come after this line are the drag's.
    std::printf("dragging\n");
    std::fflush(stdout);
    const Qt::DropAction done = drag->exec(Qt::CopyAction);
    say(done == Qt::CopyAction ? "copied" : "ignored");
#if !defined(SORVANE_DRAG_SOURCE_XCB)
    say("ended");
#endif
  }

 private:
  QString kind_;
  QString value_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) return 2;
#if defined(SORVANE_DRAG_SOURCE_XCB)
  FinishedWatch watch;
  app.installNativeEventFilter(&watch);
#endif
  DragSource source(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
  source.show();
  return QApplication::exec();
}
