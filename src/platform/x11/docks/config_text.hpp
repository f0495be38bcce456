#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavorin::x11 {

// Editing one "key = value" line of a dock's configuration text and nothing else: every other
// byte (comments, spacing, line ends, order) stays as it was.
//
// `section` limits the search to the lines between a line "<section> {" and its closing "}"
// (lxpanel's panel files); empty means the whole text (tint2rc). Keys match exactly, with any
// spacing around the "=".

// The value of `key` with its spacing trimmed; nothing when the text has no such line.
std::optional<std::string> configValue(std::string_view text, std::string_view section,
                                       std::string_view key);

// The text with the value of `key` replaced (the spacing before it kept), or, without such a
// line, with "<key><separator><value>" added at the end of the section or of the text.
std::string withConfigValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view separator, std::string_view value);

}  // namespace tavorin::x11
