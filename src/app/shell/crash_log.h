#pragma once

#include <QString>

namespace tolvera::CrashLog {

inline constexpr const char* fileName = "crash.log";

// The user's state folder for this program, where the XDG base directories keep logs:
// $XDG_STATE_HOME (by default ~/.local/state), then the organisation and application names.
[[nodiscard]] QString folder();

// Makes the folder and catches SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT: a crash appends its
// signal, thread and stack to fileName there, then the process dies of that signal as it would
// have. False when the folder cannot be opened, and under a sanitizer, whose own report is fuller:
// nothing is caught then.
bool install(const QString& folder = CrashLog::folder());

} // namespace tolvera::CrashLog
