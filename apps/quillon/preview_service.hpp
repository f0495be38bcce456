#pragma once

#include <QDBusVirtualObject>
#include <QPointer>
#include <QWindow>
#include <optional>

#include "ui/folderpreview/preview_window.hpp"

namespace tavorin {

// The previewer on the session bus, under the name and interface Nemo calls when Space is
// pressed on an item ("org.nemo.Preview": ShowFile(s uri, i xid, b closeIfShown), Close()),
// and under the program's own name. Nautilus calls the same methods under its own names
// ("org.gnome.NautilusPreviewer"), which the program takes only when the user handed it
// Nautilus' Space key. One window serves every call, so a preview after the first opens at once.
class PreviewService final : public QDBusVirtualObject {
 public:
  static constexpr const char* objectPath = "/org/nemo/Preview";
  static constexpr const char* interfaceName = "org.nemo.Preview";
  static constexpr const char* ownName = "org.tavorin.Quillon";
  static constexpr const char* nautilusObjectPath = "/org/gnome/NautilusPreviewer";
  static constexpr const char* nautilusInterfaceName = "org.gnome.NautilusPreviewer";

  // `interfaceName` for the object at `objectPath`, and `nautilusInterfaceName` at
  // `nautilusObjectPath`.
  explicit PreviewService(ui::PreviewWindow& window, const char* interface = interfaceName);

  // Shows the item at `uri` (a "file:" URI or an absolute path) above the window `xid` of the
  // caller (0: none). With `closeIfShown`, a second call for what is on screen closes it.
  // Answers an error text, or nothing.
  std::optional<QString> showFile(const QString& uri, quint32 xid, bool closeIfShown);
  void close();

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  ui::PreviewWindow& window_;
  const char* interface_;
  QPointer<QWindow> caller_;
};

}  // namespace tavorin
