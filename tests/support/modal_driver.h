#pragma once

// Drives modal windows (file dialogs, message boxes) from inside the event
// loop that shows them.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace sorvane {

// Runs `action` on the first visible top-level window of type T once it
// shows up, from within the event loop that runs it.
template <typename T>
void when_shown(std::function<void(T*)> action) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, action]() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* found = qobject_cast<T*>(w); found != nullptr && found->isVisible()) {
        timer->stop();
        timer->deleteLater();
        action(found);
        return;
      }
    }
  });
  timer->start();
}

}  // namespace sorvane
