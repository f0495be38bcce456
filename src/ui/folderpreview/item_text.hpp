#pragma once

#include <QString>
#include <string>

namespace tavorin::ui {

// A file name as it is drawn on one line: control characters (a newline, a tab, an escape…)
// become their visible stand-ins from the Control Pictures block ("\n" becomes "␊"), so that a
// name can never break its row or hide part of itself. Bytes that are not UTF-8 show as "�".
QString displayName(const QString& name);
QString displayName(const std::string& name);

}  // namespace tavorin::ui
