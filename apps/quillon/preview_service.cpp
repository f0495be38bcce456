#include "preview_service.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QUrl>

namespace tavorin {

PreviewService::PreviewService(ui::PreviewWindow& window, const char* interface)
    : window_(window), interface_(interface) {}

std::optional<QString> PreviewService::showFile(const QString& uri, quint32 xid,
                                                bool closeIfShown) {
  const QUrl url(uri);
  QString local;
  if (url.isLocalFile()) {
    local = url.toLocalFile();
  } else if (uri.startsWith(QLatin1Char('/'))) {
    local = uri;
  } else {
    return QStringLiteral("only local files can be previewed: ") + uri;
  }
  const std::filesystem::path path = local.toStdString();
  if (closeIfShown && window_.isVisible() && window_.shown() == path) {
    window_.close();
    return std::nullopt;
  }
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return local + QStringLiteral(" does not exist");
  window_.preview(path);
  // Kept above the file manager's window that asked.
  if (xid != 0) {
    window_.winId();
    if (caller_) delete caller_.data();
    caller_ = QWindow::fromWinId(static_cast<WId>(xid));
    if (caller_ && window_.windowHandle()) window_.windowHandle()->setTransientParent(caller_);
  }
  window_.show();
  window_.raise();
  window_.activateWindow();
  return std::nullopt;
}

void PreviewService::close() {
  if (window_.isVisible()) window_.close();
}

QString PreviewService::introspect(const QString&) const {
  return QStringLiteral("<interface name=\"") + QLatin1String(interface_) +
         QStringLiteral(
             "\">"
             "<method name=\"ShowFile\">"
             "<arg name=\"uri\" type=\"s\" direction=\"in\"/>"
             "<arg name=\"xid\" type=\"i\" direction=\"in\"/>"
             "<arg name=\"closeIfShown\" type=\"b\" direction=\"in\"/>"
             "</method>"
             "<method name=\"Close\"/>"
             "</interface>");
}

bool PreviewService::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  if (message.type() != QDBusMessage::MethodCallMessage) return false;
  if (!message.interface().isEmpty() && message.interface() != QLatin1String(interface_)) {
    return false;
  }
  const QList<QVariant> arguments = message.arguments();
  auto reply = [&](const std::optional<QString>& error) {
    connection.send(error ? message.createErrorReply(QDBusError::InvalidArgs, *error)
                          : message.createReply());
  };
  if (message.member() == QLatin1String("ShowFile") && message.signature() == "sib") {
    reply(showFile(arguments.at(0).toString(), static_cast<quint32>(arguments.at(1).toInt()),
                   arguments.at(2).toBool()));
    return true;
  }
  if (message.member() == QLatin1String("Close") && message.signature().isEmpty()) {
    close();
    reply(std::nullopt);
    return true;
  }
  return false;
}

}  // namespace tavorin
