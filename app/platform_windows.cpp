#include "app/platform.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace sorvane {

// Windows links a Chinese font to its interface font only where the system
// has one installed under a name it knows (Microsoft YaHei on a Chinese
// Windows); elsewhere, wine among them, Qt draws boxes. Take the interface
// font itself when it has Chinese, else the first Chinese font the system
// has, preferring the ones Windows ships.
void use_chinese_interface_font() {
  QFont font = QApplication::font();
  const auto has_chinese = [](const QString& family) {
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese);
  };
  if (has_chinese(font.family())) return;

  const QStringList preferred = {QStringLiteral("Microsoft YaHei UI"),
                                 QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun"),
                                 QStringLiteral("DengXian")};
  QStringList candidates;
  for (const QString& family : preferred) {
    if (QFontDatabase::hasFamily(family)) candidates << family;
  }
  candidates << QFontDatabase::families(QFontDatabase::SimplifiedChinese);
  for (const QString& family : candidates) {
    if (!has_chinese(family) || QFontDatabase::isPrivateFamily(family)) continue;
    font.setFamilies({family});
    QApplication::setFont(font);
    return;
  }
}

// The Windows heap already gives blocks of more than about half a
// megabyte memory of their own, which goes back to the system when they
// are freed.
void return_large_blocks_when_freed() {}

}  // namespace sorvane
