#include "ui/settings/permissions_pane.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "localization/localizer.hpp"
#include "ui/settings/settings_style.hpp"

namespace tavorin::ui {

namespace style = settingsStyle;

namespace {

constexpr int symbolSize = 17;

QColor symbolColor(std::optional<bool> granted) {
  if (!granted) return style::secondaryText(QApplication::palette());
  return *granted ? style::green() : style::orange();
}

}  // namespace

// ---- PermissionRowView ----

PermissionRowView::PermissionRowView(QWidget* parent) : QWidget(parent) {
  const QFont body = QApplication::font();
  const QPalette colors = QApplication::palette();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(style::rowHorizontalPadding, style::rowVerticalPadding + 2,
                             style::rowHorizontalPadding, style::rowVerticalPadding + 2);
  layout->setSpacing(10);

  symbolLabel_ = new QLabel;
  symbolLabel_->setFixedSize(18, symbolSize + 2);
  symbolLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  layout->addWidget(symbolLabel_, 0, Qt::AlignTop);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  title_ = makeTextLabel({}, body, colors.color(QPalette::Text), true);
  detail_ = makeSecondaryLabel({}, style::callout(body));
  note_ = makeTextLabel({}, style::callout(body), style::orange(), true);
  texts->addWidget(title_);
  texts->addWidget(detail_);
  texts->addWidget(note_);
  layout->addLayout(texts, 1);

  auto* trailing = new QVBoxLayout;
  trailing->setSpacing(6);
  state_ = makeSecondaryLabel({}, body);
  state_->setWordWrap(false);
  state_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  button_ = new QPushButton(qs(L("Open Settings")));
  QObject::connect(button_, &QPushButton::clicked, this, [this] {
    if (action_) action_();
  });
  trailing->addWidget(state_, 0, Qt::AlignRight);
  trailing->addWidget(button_, 0, Qt::AlignRight);
  trailing->addStretch(1);
  layout->addLayout(trailing);
}

std::string PermissionRowView::symbolFor(std::optional<bool> granted) {
  if (!granted) return "questionmark.circle";
  return *granted ? "checkmark.circle.fill" : "exclamationmark.triangle.fill";
}

std::string PermissionRowView::stateText(std::optional<bool> granted) {
  if (!granted) return L("Unknown");
  return *granted ? L("Granted") : L("Required");
}

void PermissionRowView::setRow(const PermissionRow& row) {
  const std::string symbol = symbolFor(row.granted);
  if (symbol != symbol_) {
    symbol_ = symbol;
    symbolLabel_->setPixmap(symbolPixmap(symbol_, symbolColor(row.granted), symbolSize));
  }
  title_->setText(qs(row.title));
  detail_->setText(qs(row.detail));
  note_->setText(qs(row.note.value_or("")));
  note_->setVisible(row.note.has_value());
  state_->setText(qs(stateText(row.granted)));
  action_ = row.action;
  // The desktop has no page to send the user to: no button that would do nothing.
  button_->setVisible(static_cast<bool>(action_));
}

// ---- PermissionsPane ----

PermissionsPane::PermissionsPane(Platform& platform, const SettingsServices& services,
                                 QWidget* parent)
    : FormPage(parent), platform_(platform), services_(services) {
  setObjectName("permissions");
  FormSection* section = addSection(
      {}, qs(L("If Tavorin isn't in the list, add it with \"+\" from the Applications folder. "
               "This page updates by itself.")));
  accessibility_ = new PermissionRowView;
  section->addRow(accessibility_);
  if (services_.folderPreviewStatus) {
    extension_ = new PermissionRowView;
    section->addRow(extension_);
  }
  readPermissions();
  updateRows();
}

void PermissionsPane::readPermissions() {
  // A desktop without such grants counts as granting them.
  const Permissions* permissions = platform_.permissions;
  axTrusted_ = permissions == nullptr || permissions->isAccessibilityTrusted();
  canPost_ = permissions == nullptr || permissions->canPostEvents();
}

void PermissionsPane::updateRows() {
  std::optional<std::string> note;
  if (axTrusted_ && !canPost_) note = L("Granted. Tavorin restarts once to start using it.");
  accessibility_->setRow(PermissionRow{
      accessibilitySettingsName(services_.systemMajorVersion),
      L("Lets Tavorin press Finder's menu items, move windows and notice the ⌃ key. Used by Cut "
        "& Paste, Window Layout and Pointer Locator."),
      note, axTrusted_ && canPost_, services_.openAccessibilitySettings});
  if (extension_ != nullptr) {
    std::optional<bool> granted;
    if (extensionStatus_ != QuickLookExtensionStatus::unknown) {
      granted = extensionStatus_ == QuickLookExtensionStatus::enabled;
    }
    extension_->setRow(PermissionRow{L("Quick Look extension"),
                                   extensionSettingsHint(services_.systemMajorVersion),
                                   std::nullopt, granted, services_.openExtensionSettings});
  }
}

void PermissionsPane::refreshExtension() {
  readFolderPreviewStatus(platform_, services_, lifetime_, [this](QuickLookExtensionStatus status) {
    extensionStatus_ = status;
    updateRows();
  });
}

void PermissionsPane::showEvent(QShowEvent* event) {
  FormPage::showEvent(event);
  if (!timer_.isScheduled()) {
    timer_ = Timer(platform_.runLoop,
                   platform_.runLoop.scheduleRepeating(
                       refreshInterval, [this, alive = std::weak_ptr<int>(lifetime_)] {
                         if (alive.expired()) return;
                         readPermissions();
                         updateRows();
                       }));
  }
  if (!event->spontaneous()) {
    readPermissions();
    updateRows();
    refreshExtension();
  }
}

void PermissionsPane::hideEvent(QHideEvent* event) {
  FormPage::hideEvent(event);
  // Nothing to watch while nobody looks.
  timer_.cancel();
}

}  // namespace tavorin::ui
