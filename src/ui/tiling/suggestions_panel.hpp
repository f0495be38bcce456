#pragma once

#include "tiling/kit/window_suggestions.hpp"

namespace tavorin::ui {

// The window suggestions panel as a small dark Qt window over the zone: a title, one button per
// window (its application's icon, name and title) and "Skip this zone" and "Close". It never
// takes the keyboard focus; its buttons work with one click.
SuggestionsPanelFactory suggestionsPanelFactory();

}  // namespace tavorin::ui
