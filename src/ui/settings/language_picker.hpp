#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <string>
#include <string_view>
#include <vector>

#include "localization/localizer.hpp"

namespace tavorin::ui {

// One line of the language list: the name, a second name in the secondary colour, and a
// checkmark on the language in use. Pressing it chooses the language.
class LanguageRow final : public QAbstractButton {
 public:
  LanguageRow(std::string id, QString title, QString subtitle, bool current,
              QWidget* parent = nullptr);

  const std::string& id() const { return id_; }
  QString title() const { return text(); }
  const QString& subtitle() const { return subtitle_; }
  bool isCurrent() const { return current_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  std::string id_;
  QString subtitle_;
  bool current_;
};

// The interface language picker: a search field over a short scrolling list of the system's
// language and the twelve languages, each shown by its own name. Choosing a row switches the
// interface language at once.
class LanguagePicker final : public QWidget {
 public:
  static constexpr int listHeight = 170;

  LanguagePicker(const Platform& platform, Localizer& localizer, QWidget* parent = nullptr);

  QLineEdit* searchField() const { return search_; }
  QToolButton* clearButton() const { return clear_; }
  // The rows shown now, top to bottom.
  const std::vector<LanguageRow*>& rows() const { return rows_; }
  // "No matching language"; shown when no language matches.
  QLabel* noMatchLabel() const { return noMatch_; }

  // The languages that match `query`, by their own names in the order of the interface
  // language `localeCode` (a stable sort).
  static std::vector<Language> languages(std::string_view query, std::string_view localeCode);

 private:
  void rebuildRows();

  const Platform& platform_;
  Localizer& localizer_;
  QLineEdit* search_;
  QToolButton* clear_;
  QWidget* list_;
  QVBoxLayout* listLayout_;
  QLabel* noMatch_ = nullptr;
  std::vector<LanguageRow*> rows_;
  std::vector<QWidget*> listed_;
  Subscription localizerObserver_;
};

}  // namespace tavorin::ui
