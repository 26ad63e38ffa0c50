// Another program to drag from, for the end-to-end drop tests: a small
// window that starts a drag when the left button goes down on it, carrying
//   drag_source --file PATH    the local file PATH (text/uri-list)
//   drag_source --image PATH   the picture in PATH as image data
//   drag_source --text TEXT    plain text
// While dragging it prints "accepts" once the window under the pointer says
// it would take the drop; when the drag ends it prints "copied" if the
// target took it, else "ignored". It keeps running after that, since the
// target may still be reading the dragged data from it; the test ends it.
#include <QApplication>
#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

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
    const Qt::DropAction done = drag->exec(Qt::CopyAction);
    std::printf("%s\n", done == Qt::CopyAction ? "copied" : "ignored");
    std::fflush(stdout);
  }

 private:
  QString kind_;
  QString value_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) return 2;
  DragSource source(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
  source.show();
  return QApplication::exec();
}
