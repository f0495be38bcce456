#include "ui/tiling/backup_panels.hpp"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "localization/localizer.hpp"
#include "ui/settings/settings_style.hpp"

namespace tavorin::ui {

namespace {

QString jsonFilter() {
  return "JSON (*.json)";
}

// Runs a panel for one JSON file; none when the user cancelled.
std::optional<std::filesystem::path> choose(QFileDialog::AcceptMode mode, const QString& title,
                                            const QString& start) {
  QFileDialog panel(QApplication::activeWindow(), title);
  panel.setAcceptMode(mode);
  panel.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                    : QFileDialog::ExistingFile);
  panel.setNameFilter(jsonFilter());
  // A name typed without it still makes a JSON file.
  panel.setDefaultSuffix("json");
  if (mode == QFileDialog::AcceptSave) {
    panel.selectFile(start);
  } else {
    panel.setDirectory(start);
  }
  if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return std::nullopt;
  return std::filesystem::path(panel.selectedFiles().front().toStdString());
}

}  // namespace

BackupFilePanels qtBackupFilePanels() {
  BackupFilePanels panels;
  panels.activate = [] {
    // Over the settings window when that is where the button was pressed.
    if (QWidget* window = QApplication::activeWindow()) {
      window->raise();
      window->activateWindow();
    }
  };
  panels.chooseExportFile = [](const BackupFilePanels::Request& request) {
    return choose(QFileDialog::AcceptSave, qs(request.message),
                  QDir::home().filePath(qs(request.suggestedName)));
  };
  panels.chooseImportFile = [](const BackupFilePanels::Request& request) {
    return choose(QFileDialog::AcceptOpen, qs(request.message), QDir::homePath());
  };
  panels.alert = [](const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::Information, qs(title), qs(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
  };
  return panels;
}

}  // namespace tavorin::ui
