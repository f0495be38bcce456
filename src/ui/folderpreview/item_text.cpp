#include "ui/folderpreview/item_text.hpp"

namespace tavorin::ui {

QString displayName(const QString& name) {
  QString shown = name;
  for (QChar& c : shown) {
    const char16_t code = c.unicode();
    if (code < 0x20) {
      c = QChar(static_cast<char16_t>(0x2400 + code));
    } else if (code == 0x7f) {
      c = QChar(static_cast<char16_t>(0x2421));
    } else if (code == 0x2028 || code == 0x2029 || (code >= 0x80 && code < 0xa0)) {
      // Line and paragraph separators and the C1 controls break or hide text too.
      c = QChar(static_cast<char16_t>(0xfffd));
    }
  }
  return shown;
}

QString displayName(const std::string& name) {
  return displayName(QString::fromStdString(name));
}

}  // namespace tavorin::ui
