#pragma once

#include <QStringList>
#include <QTextStream>

namespace vellumo {

// `vellumo settings list | get KEY [--reveal] | set KEY VALUE [--file PATH]`: the persisted settings on
// the terminal, for users and support. Works on the user's settings box, or with --file on the box at
// exactly that path (created by set when missing, its lock and compaction files beside the real file).
// list and get only read: they never create, cut or move a file. Credentials (the sign-in session) show
// as "(hidden)" unless get --reveal asks for one. A box held by a running Vellumo, a damaged or foreign
// file, an unknown key or a value of the wrong type each give one clear line on the error stream and a
// non-zero exit code; a foreign file is never changed.
//
// args are the arguments after the word "settings". Exit codes: 0 done, 1 the box could not be used,
// 2 the command line was wrong.
int runSettingsCommand(const QStringList &args);
int runSettingsCommand(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace vellumo
