#pragma once

#include <QByteArray>
#include <QString>

namespace tavorin {

// `tavorin COMMAND [ARGS] [--json]`: whether the command line asks the running program to do
// something, rather than being the program's own start.
bool isRemoteCommandLine(int argc, char** argv);

// Sends the command to the running program over the single-instance socket beside `lockPath`,
// prints the answer and gives the exit status: 0 done, 1 failed (also when no Tavorin runs),
// 2 wrong usage. `settings` is the one command that starts Tavorin when none runs: it answers
// -1, and the caller goes on starting as with --open-settings.
int runRemoteCommand(int argc, char** argv, const QString& lockPath);

}  // namespace tavorin
