// Shared pieces of the network tests: the local test server started by the
// rig, and files on both sides of a transfer.
#pragma once

#include <cstdint>
#include <string>

// True when the rig's test server is running (its ports are in the
// environment).
bool HaveTestServer();

// "https://127.0.0.1:<port>" + path for a listener of the test server:
// "TRUSTED", "UNTRUSTED", "WRONGHOST", "MISSINGROOT" or "PLAIN" (the latter
// "http://").
std::string ServerUrl(const std::string& listener, const std::string& path);
// Host and port of a listener: "127.0.0.1:<port>".
std::string ServerHost(const std::string& listener);
// A port on 127.0.0.1 where nothing listens.
int ClosedPort();

// Puts `content` on the server as /files/<name>; returns that path.
std::string ServeFile(const std::string& name, const std::string& content);
// `size` bytes that differ from run to run.
std::string RandomBytes(size_t size);

bool FileExists(const std::wstring& path);
bool FolderExists(const std::wstring& path);
std::string ReadWholeFile(const std::wstring& path);
bool WriteWholeFile(const std::wstring& path, const std::string& content);

// A file of the rig's test PKI (LUMIVANE_PKI), e.g. "missing-root.der".
std::string ReadPkiFile(const std::string& name);

// GET of a test-server path with a fresh HttpClient; returns the body.
std::string ServerText(const std::string& path);
