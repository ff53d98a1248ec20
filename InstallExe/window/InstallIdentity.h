// The per-user install identifier: 32 lower-case hexadecimal digits kept in
// HKEY_CURRENT_USER "Software\TOVRIX" value "mn", so every run of the
// installer on one account reports the same identity.
#pragma once

#include <string>

// A new identifier: the MD5 digest of a new GUID text, the local timestamp
// and the tick count.
std::string GenerateInstallId();

// The stored identifier, or, when there is no usable one (missing,
// unreadable, not text, or anything but 32 hexadecimal digits, see
// IsUsableInstallId), a new one written back as REG_SZ. A failed write is not an error: the next
// run simply generates another identifier.
std::string ReadOrCreateInstallId();
