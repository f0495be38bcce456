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
  if (services_.desktopRequirements) {
    for (std::size_t i = 0; i < services_.desktopRequirements().size(); ++i) {
      requirementRows_.push_back(new PermissionRowView);
      section->addRow(requirementRows_.back());
    }
  } else {
    accessibility_ = new PermissionRowView;
    section->addRow(accessibility_);
  }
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

PermissionRow PermissionsPane::rowFor(const DesktopRequirement& requirement) {
  using Kind = DesktopRequirement::Kind;
  PermissionRow row;
  row.granted = requirement.met;
  switch (requirement.kind) {
    case Kind::hotKeys: {
      row.title = L("Global hot keys");
      row.detail =
          L("Window Layout's shortcuts. When another program holds a combination, Tavorin cannot "
            "use it: free it in that program's or your desktop's keyboard settings.");
      std::string keys;
      for (const std::string& display : requirement.refusedHotKeys) {
        if (!keys.empty()) keys += ", ";
        keys += shortcutNotation(display);
      }
      if (!keys.empty()) row.note = L("Held by another program: %@", keys);
      break;
    }
    case Kind::inputMonitoring:
      row.title = L("Keyboard and pointer monitoring (XInput 2)");
      row.detail =
          L("Lets Pointer Locator notice modifier taps and Window Layout notice drags. It needs "
            "an X server with the XInput 2 extension.");
      break;
    case Kind::windowManager:
      row.title = L("Window manager (EWMH)");
      row.detail =
          L("Lets Window Layout and Smart Dock Hiding move and measure windows. Run a window "
            "manager that supports EWMH, such as Openbox, Xfwm or KWin.");
      break;
    case Kind::compositing:
      row.title = L("Compositing manager");
      row.detail =
          L("Makes overlays translucent; without one they are cut to their shape and drawn in "
            "solid colours. Run one such as picom or xcompmgr, or turn on your window manager's "
            "compositing.");
      break;
  }
  return row;
}

void PermissionsPane::updateRows() {
  if (accessibility_ != nullptr) {
    std::optional<std::string> note;
    if (axTrusted_ && !canPost_) note = L("Granted. Tavorin restarts once to start using it.");
    accessibility_->setRow(PermissionRow{
        accessibilitySettingsName(services_.systemMajorVersion),
        L("Lets Tavorin press Finder's menu items, move windows and notice the ⌃ key. Used by "
          "Cut & Paste, Window Layout and Pointer Locator."),
        note, axTrusted_ && canPost_, services_.openAccessibilitySettings});
  }
  if (!requirementRows_.empty()) {
    const auto requirements = services_.desktopRequirements();
    for (std::size_t i = 0; i < requirementRows_.size() && i < requirements.size(); ++i) {
      requirementRows_[i]->setRow(rowFor(requirements[i]));
    }
  }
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
