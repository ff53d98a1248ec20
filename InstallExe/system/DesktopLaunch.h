// Starting programs from the elevated installer: as the logged-on desktop
// user (so the product does not inherit administrator rights), and through
// the shell.
#pragma once

#include <string>

// `path` in quotation marks, so that a path with spaces names exactly one
// program (unquoted, "C:\Program Files\x.exe" would first try C:\Program.exe).
std::wstring QuotedCommandLine(const std::wstring& path);

// Starts the program at `commandPath` with the token of the desktop shell's
// process, in `workingFolder` (the current folder when empty). On Windows XP,
// which has no CreateProcessWithTokenW, it starts it with the installer's own
// token in the installer's current folder. True when the program started;
// false, with nothing started, when there is no desktop shell or a token step
// fails. The started process's handles are closed; nothing waits for it.
bool LaunchAsDesktopUser(const std::wstring& commandPath, const std::wstring& workingFolder);

// The command line that opens `address` with the program the user has chosen
// for it: "<systemFolder>\rundll32.exe" url.dll,FileProtocolHandler <address>.
// "" for an address holding a quotation mark or a control character, which
// could change what the command does.
std::wstring AddressOpenCommandLine(const std::wstring& systemFolder, const std::wstring& address);

// Opens `address` (a web or mail address) as the desktop user, like
// LaunchAsDesktopUser: the browser or mail program must not inherit the
// installer's administrator rights. True when the opener started.
bool OpenAddressAsDesktopUser(const std::wstring& address);

// Opens `file` with the shell's "open" verb and `parameters`, shown normally,
// with COM and OLE initialised on the calling thread for the call. True when
// the shell accepted the request; the started process is not waited for.
// A failure shows no error dialog.
bool ShellOpen(const std::wstring& file, const std::wstring& parameters);
