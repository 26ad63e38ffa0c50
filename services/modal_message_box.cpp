/*
 * Shows a window-modal Qt warning box with a single OK button over `parent`, named kObjectName,
 * and returns only once it has been closed.
 */
#include "services/modal_message_box.h"

#include <QMessageBox>

namespace sorvane {

void ModalMessageBox::warn(QWidget* parent, const std::string& title, const std::string& text) {
  QMessageBox box(QMessageBox::Warning, QString::fromStdString(title),
                  QString::fromStdString(text), QMessageBox::Ok, parent);
  box.setObjectName(QString::fromLatin1(kObjectName));
  box.setWindowModality(Qt::WindowModal);
  box.exec();
}

}  // namespace sorvane
