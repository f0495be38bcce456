#include "ui/folderpreview/file_icons.hpp"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QStyle>

namespace tavorin::ui {

namespace {

QIcon themed(const QString& name) {
  if (name.isEmpty()) return {};
  // Each look-up searches the theme's folders again, and a folder of thousands of files asks
  // for a handful of names over and over: each name is looked up once per theme. Icons belong
  // to the interface thread, and so does this cache.
  static QHash<QString, QIcon> found;
  static QString foundIn;
  if (const QString theme = QIcon::themeName(); theme != foundIn) {
    found.clear();
    foundIn = theme;
  }
  if (const auto known = found.constFind(name); known != found.cend()) return *known;
  QIcon icon = QIcon::fromTheme(name);
  found.insert(name, icon);
  return icon;
}

}  // namespace

QIcon fileIcon(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  const bool isFolder = !error && std::filesystem::is_directory(status);
  const bool isLink = std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));

  QIcon icon;
  if (isFolder) {
    icon = themed(QStringLiteral("folder"));
    if (icon.isNull()) icon = themed(QStringLiteral("inode-directory"));
  } else {
    const QMimeDatabase database;
    const QMimeType mime = database.mimeTypeForFile(QString::fromStdString(path.string()),
                                                    QMimeDatabase::MatchExtension);
    icon = themed(mime.iconName());
    if (icon.isNull()) icon = themed(mime.genericIconName());
    if (icon.isNull()) icon = themed(QStringLiteral("text-x-generic"));
  }
  if (!icon.isNull()) return icon;

  QStyle* style = QApplication::style();
  if (isFolder) return style->standardIcon(isLink ? QStyle::SP_DirLinkIcon : QStyle::SP_DirIcon);
  return style->standardIcon(isLink ? QStyle::SP_FileLinkIcon : QStyle::SP_FileIcon);
}

QIcon smallWindowIcon(const QIcon& icon) {
  // The window manager gets every size an icon has, up to 512 pixels square, each read and
  // sent when the window is made: the few sizes title bars and task lists draw are enough.
  QIcon small;
  for (const int size : {16, 24, 32, 48, 64}) {
    const QPixmap pixmap = icon.pixmap(size, size);
    if (!pixmap.isNull()) small.addPixmap(pixmap);
  }
  return small.isNull() ? icon : small;
}

void useInstalledIconThemeIfNeeded() {
  const QString probe = QStringLiteral("text-x-generic");
  // "hicolor" is only the fallback every theme builds on: a session with nothing better names
  // no theme. Probing it would read its index only to read it again after the search paths
  // change, so it is not probed.
  const QString named = QIcon::themeName();
  const bool sessionTheme = !named.isEmpty() && named != QLatin1String("hicolor");
  if (sessionTheme && !QIcon::fromTheme(probe).isNull()) return;
  // Themes live in "icons" below every data folder of the XDG convention, and in ~/.icons.
  QStringList paths = QIcon::themeSearchPaths();
  QStringList folders{QDir::homePath() + QStringLiteral("/.icons")};
  for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    folders << data + QStringLiteral("/icons");
  bool added = false;
  for (const QString& folder : folders) {
    if (!paths.contains(folder) && QDir(folder).exists()) {
      paths << folder;
      added = true;
    }
  }
  if (added) QIcon::setThemeSearchPaths(paths);
  if (sessionTheme && added && !QIcon::fromTheme(probe).isNull()) return;

  static const char* const themes[] = {"Adwaita", "breeze",     "gnome", "Papirus",
                                       "oxygen",  "elementary", "Tango"};
  for (const char* theme : themes) {
    for (const QString& folder : paths) {
      const QString index =
          folder + QLatin1Char('/') + QLatin1String(theme) + QStringLiteral("/index.theme");
      if (QFileInfo::exists(index)) {
        QIcon::setThemeName(QLatin1String(theme));
        return;
      }
    }
  }
}

}  // namespace tavorin::ui
