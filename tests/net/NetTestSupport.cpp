/*
 * Helpers for network tests that reach a local test server, whose listener ports and served
 * folders come from LUMIVANE_TEST_* and LUMIVANE_PKI environment variables. A listener name maps
 * to a port variable, then to a host string and an http or https URL. HaveTestServer gates tests
 * on the TRUSTED port and the files folder being set. Unix folders of the host become Wine paths
 * on drive Z:, so ServeFile and ReadPkiFile can use the wide-path file helpers. ServerText fetches
 * a path from the TRUSTED listener through a fresh HttpClient.
 */
#include "NetTestSupport.h"

#include <winsock2.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "net/HttpClient.h"

namespace {

std::string PortOf(const std::string& listener) {
  const char* port = std::getenv(("LUMIVANE_TEST_" + listener + "_PORT").c_str());
  return port ? port : "";
}

// The Wine path of a host folder: the host's root is drive Z:.
std::wstring WinePathOf(const std::string& unixPath) {
  std::wstring out = L"Z:";
  // Each byte is widened on its own, with no UTF-8 decoding, so a byte of 0x80 or above becomes
  // the code point of the same value; "/tmp/files" becomes "Z:\tmp\files".
  for (char c : unixPath) out += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
  return out;
}

}  // namespace

bool HaveTestServer() { return !PortOf("TRUSTED").empty() && std::getenv("LUMIVANE_TEST_FILES") != nullptr; }

std::string ServerHost(const std::string& listener) { return "127.0.0.1:" + PortOf(listener); }

std::string ServerUrl(const std::string& listener, const std::string& path) {
  // Only "PLAIN" gets http; every other name, an unknown one included, gets https.
  return (listener == "PLAIN" ? "http://" : "https://") + ServerHost(listener) + path;
}

int ClosedPort() {
  WSADATA wsa;
  WSAStartup(MAKEWORD(2, 2), &wsa);
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof(address);
  // The address is zeroed, so the port is 0 and the system picks a free one, which getsockname
  // then reads back into address.
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  closesocket(s);  // bound but never listening: the port is free again
  return ntohs(address.sin_port);
}

std::string ReadPkiFile(const std::string& name) {
  const char* pki = std::getenv("LUMIVANE_PKI");
  if (!pki) return std::string();
  return ReadWholeFile(WinePathOf(pki) + L"\\" + std::wstring(name.begin(), name.end()));
}

std::string ServeFile(const std::string& name, const std::string& content) {
  // The returned path is relative to the server, ready to pass to ServerUrl, which puts the host
  // in front of it.
  const std::wstring folder = WinePathOf(std::getenv("LUMIVANE_TEST_FILES"));
  WriteWholeFile(folder + L"\\" + std::wstring(name.begin(), name.end()), content);
  return "/files/" + name;
}

std::string RandomBytes(size_t size) {
  // One generator is seeded once per process from random_device, so later calls continue its
  // sequence and each run gives different bytes.
  static std::mt19937 generator(std::random_device{}());
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(generator() & 0xff);
  return bytes;
}

bool FileExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ReadWholeFile(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  // A missing file leaves the stream failed, so both iterators are equal and the result is empty.
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool WriteWholeFile(const std::wstring& path, const std::string& content) {
  std::ofstream file(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
  file.write(content.data(), static_cast<std::streamsize>(content.size()));
  file.close();
  // close flushes the buffered data, so checking fail afterwards also catches a failed open or
  // write.
  return !file.fail();
}

std::string ServerText(const std::string& path) {
  HttpClient client;
  client.InitLibCurl();
  std::string result;
  // The return value of HttpGet is ignored, so callers see only the body text left in result.
  client.HttpGet(ServerUrl("TRUSTED", path), result, std::wstring());
  return result;
}
