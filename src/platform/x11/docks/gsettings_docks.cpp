#include <gio/gio.h>

#include "platform/x11/docks/settings_docks.hpp"

namespace tavorin::x11 {

namespace {

template <typename T, void (*Free)(T*)>
struct GPtr {
  T* p = nullptr;
  explicit GPtr(T* pointer) : p(pointer) {}
  ~GPtr() {
    if (p != nullptr) Free(p);
  }
  GPtr(const GPtr&) = delete;
  GPtr& operator=(const GPtr&) = delete;
  explicit operator bool() const { return p != nullptr; }
};

void unrefObject(GSettings* settings) {
  g_object_unref(settings);
}
using Settings = GPtr<GSettings, unrefObject>;
using Schema = GPtr<GSettingsSchema, g_settings_schema_unref>;
using Variant = GPtr<GVariant, g_variant_unref>;
void freeText(gchar* text) {
  g_free(text);
}
using Text = GPtr<gchar, freeText>;
void freeStrings(gchar** strings) {
  g_strfreev(strings);
}
using Strings = GPtr<gchar*, freeStrings>;

// The schema when it is installed and has `key`; null otherwise.
GSettingsSchema* lookUp(const std::string& id, const std::string& key) {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (source == nullptr) return nullptr;
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, id.c_str(), TRUE);
  if (schema == nullptr) return nullptr;
  if (!g_settings_schema_has_key(schema, key.c_str())) {
    g_settings_schema_unref(schema);
    return nullptr;
  }
  return schema;
}

class GSettingsDock final : public DockAdapter {
 public:
  GSettingsDock(GSettingsDockKeys keys, std::string edge)
      : keys_(std::move(keys)), edge_(std::move(edge)) {}

  std::string name() const override { return keys_.name; }

  std::vector<std::string> targets() override {
    Schema list(lookUp(keys_.listSchema, keys_.listKey));
    Schema item(lookUp(keys_.itemSchema, keys_.key));
    if (!list || !item) return {};
    Settings settings(g_settings_new_full(list.p, nullptr, nullptr));
    Strings names(g_settings_get_strv(settings.p, keys_.listKey.c_str()));
    std::vector<std::string> result;
    for (gchar** name = names.p; name != nullptr && *name != nullptr; ++name) {
      const std::string text = *name;
      // A name that cannot make a path is skipped rather than handed to GSettings.
      if (text.empty() ||
          text.find_first_not_of(
              "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.") !=
              std::string::npos) {
        continue;
      }
      result.push_back(text);
    }
    return panelsAlong(std::move(result), edge_,
                       [&](const std::string& target) { return edgesOf(target); });
  }

  std::optional<DockRawValue> read(const std::string& target) override {
    Schema item(lookUp(keys_.itemSchema, keys_.key));
    if (!item) return std::nullopt;
    Settings settings(g_settings_new_full(item.p, nullptr, pathOf(target).c_str()));
    Variant value(g_settings_get_user_value(settings.p, keys_.key.c_str()));
    if (!value) return DockRawValue();
    Text text(g_variant_print(value.p, FALSE));
    return DockRawValue(std::string(text.p));
  }

  bool write(const std::string& target, const DockRawValue& value) override {
    Schema item(lookUp(keys_.itemSchema, keys_.key));
    if (!item) return false;
    Settings settings(g_settings_new_full(item.p, nullptr, pathOf(target).c_str()));
    bool stored = true;
    if (!value) {
      g_settings_reset(settings.p, keys_.key.c_str());
    } else {
      GSettingsSchemaKey* key = g_settings_schema_get_key(item.p, keys_.key.c_str());
      const GVariantType* type = g_settings_schema_key_get_value_type(key);
      GVariant* parsed = g_variant_parse(type, value->c_str(), nullptr, nullptr, nullptr);
      g_settings_schema_key_unref(key);
      // g_settings_set_value takes the floating reference.
      stored = parsed != nullptr && g_settings_set_value(settings.p, keys_.key.c_str(), parsed);
    }
    g_settings_sync();
    return stored;
  }

  bool means(const DockRawValue& value) const override {
    // Never set: the schema's default, which is off for both docks' purposes only when it says
    // so; read it to be sure.
    const std::string text = value ? *value : defaultText();
    return text != keys_.offValue && text != "false";
  }

  DockRawValue switched(const DockRawValue&, bool on) const override {
    return on ? keys_.onValue : keys_.offValue;
  }

 private:
  std::string pathOf(const std::string& target) const { return keys_.pathPrefix + target + "/"; }

  // The edge a dock's settings name ("'bottom'" as text); none without such a key.
  std::vector<std::string> edgesOf(const std::string& target) const {
    if (keys_.edgeKey.empty()) return {};
    Schema item(lookUp(keys_.itemSchema, keys_.edgeKey));
    if (!item) return {};
    Settings settings(g_settings_new_full(item.p, nullptr, pathOf(target).c_str()));
    Variant value(g_settings_get_value(settings.p, keys_.edgeKey.c_str()));
    if (!value || !g_variant_is_of_type(value.p, G_VARIANT_TYPE_STRING)) return {};
    return {g_variant_get_string(value.p, nullptr)};
  }

  std::string defaultText() const {
    Schema item(lookUp(keys_.itemSchema, keys_.key));
    if (!item) return keys_.offValue;
    GSettingsSchemaKey* key = g_settings_schema_get_key(item.p, keys_.key.c_str());
    Variant value(g_settings_schema_key_get_default_value(key));
    g_settings_schema_key_unref(key);
    Text text(g_variant_print(value.p, FALSE));
    return text.p;
  }

  GSettingsDockKeys keys_;
  std::string edge_;
};

}  // namespace

GSettingsDockKeys plankKeys() {
  return {"plank",
          "net.launchpad.plank",
          "enabled-docks",
          "net.launchpad.plank.dock.settings",
          "/net/launchpad/plank/docks/",
          "hide-mode",
          "position",
          "'autohide'",
          "'none'"};
}

GSettingsDockKeys matePanelKeys() {
  return {"mate-panel",
          "org.mate.panel",
          "toplevel-id-list",
          "org.mate.panel.toplevel",
          "/org/mate/panel/toplevels/",
          "auto-hide",
          "orientation",
          "true",
          "false"};
}

std::unique_ptr<DockAdapter> makeGSettingsDock(GSettingsDockKeys keys, std::string edge) {
  return std::make_unique<GSettingsDock>(std::move(keys), std::move(edge));
}

}  // namespace tavorin::x11
