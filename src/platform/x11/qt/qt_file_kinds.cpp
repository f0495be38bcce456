#include "platform/x11/qt/qt_file_kinds.hpp"

#include <QHash>
#include <QLocale>
#include <QMimeDatabase>
#include <mutex>

namespace tavorin::qt {

namespace {

// A folder of thousands of files holds a handful of types, and the database reads a type's
// description from its XML file each time it is asked: each description is read once per
// language.
struct KindCache {
  std::mutex mutex;
  QString locale;
  QHash<QString, std::string> byType;
};

KindCache& kindCache() {
  static KindCache cache;
  return cache;
}

}  // namespace

std::string QtFileKindProvider::kind(const std::filesystem::path& path, FileEntryType type,
                                     std::string_view /*languageCode*/) const {
  // The database is safe to use from several threads; every instance shares one cache.
  const QMimeDatabase database;
  QMimeType mime;
  switch (type) {
    case FileEntryType::folder:
      mime = database.mimeTypeForName(QStringLiteral("inode/directory"));
      break;
    case FileEntryType::symbolicLink:
      mime = database.mimeTypeForName(QStringLiteral("inode/symlink"));
      break;
    case FileEntryType::regularFile:
    case FileEntryType::other:
      mime = database.mimeTypeForFile(QString::fromStdString(path.filename().string()),
                                      QMimeDatabase::MatchExtension);
      break;
  }
  if (!mime.isValid() || mime.isDefault()) return {};

  KindCache& cache = kindCache();
  const QString locale = QLocale().name();
  {
    const std::lock_guard lock(cache.mutex);
    if (cache.locale != locale) {
      cache.locale = locale;
      cache.byType.clear();
    }
    if (const auto known = cache.byType.constFind(mime.name()); known != cache.byType.cend()) {
      return *known;
    }
  }
  const QString comment = mime.comment();
  // "PNG image" rather than "PNG image" in lower case at the start of a column.
  const std::string kind = comment.isEmpty()
                               ? std::string()
                               : (comment.left(1).toUpper() + comment.mid(1)).toStdString();
  const std::lock_guard lock(cache.mutex);
  if (cache.locale == locale) cache.byType.insert(mime.name(), kind);
  return kind;
}

void QtFileKindProvider::followInterfaceLanguage(std::string_view languageCode) {
  QLocale::setDefault(
      QLocale(QString::fromUtf8(languageCode.data(), static_cast<qsizetype>(languageCode.size()))
                  .replace('-', '_')));
}

}  // namespace tavorin::qt
