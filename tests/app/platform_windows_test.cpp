// The Windows start-up's font: Chinese captions never fall to boxes, on a
// Chinese Windows (Microsoft YaHei) or wherever the interface font lacks
// Chinese and another font of the system has it (wine).
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include "app/platform.h"

namespace sorvane {
namespace {

TEST(InterfaceFont, ShowsEveryCharacterOfTheCaptions) {
  use_chinese_interface_font();
  const QFont font = QApplication::font();
  EXPECT_TRUE(QFontDatabase::writingSystems(font.family()).contains(QFontDatabase::SimplifiedChinese))
      << QGuiApplication::platformName().toStdString() << ": " << font.family().toStdString() << "; the system's Chinese fonts: "
      << QFontDatabase::families(QFontDatabase::SimplifiedChinese).join(QStringLiteral(", ")).toStdString()
      << "; all: " << QFontDatabase::families().join(QStringLiteral(", ")).toStdString();
  const QFontMetrics metrics(font);
  for (const QString& caption : {QStringLiteral("上传图片"), QStringLiteral("保存图片"),
                                 QStringLiteral("不要服务图标管理"), QStringLiteral("确定")}) {
    for (const QChar c : caption) {
      EXPECT_TRUE(metrics.inFont(c)) << caption.toStdString() << ": U+" << std::hex << c.unicode();
    }
  }
}

}  // namespace
}  // namespace sorvane
