// Measures how quickly a window's UI thread answers: every 10 ms it sends
// the window WM_NULL with SendMessageTimeoutW and times the round trip with
// QueryPerformanceCounter. A thread busy with anything but its message loop
// (a blocking request, a long paint) shows up as a long round trip.
//   lv_ui_ping CLASS OUT [STOPFILE]
// Waits up to 30 s for a top-level window of CLASS, then pings it until the
// window is gone or STOPFILE exists. OUT gets one line per round trip:
//   <send time, Unix seconds> <round trip, ms> <1 answered | 0 timed out>
// Exit codes: 0 pinged, 1 no window came, 2 bad arguments or no OUT file.
#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

constexpr DWORD kWaitForWindowMs = 30000;
constexpr double kPeriodMs = 10.0;
// Far longer than any stall worth reporting, short enough that a window
// that never answers again does not keep the benchmark waiting for ever.
constexpr UINT kAnswerTimeoutMs = 60000;

struct Sample {
  double sentUnix;
  double roundTripMs;
  bool answered;
};

double Milliseconds(LONGLONG ticks, LONGLONG frequency) {
  return static_cast<double>(ticks) * 1000.0 / static_cast<double>(frequency);
}

// Unix time of "now" as precisely as the system tells it; the driver puts
// these beside the test server's arrival times, which are Unix times too.
double UnixNow() {
  using PreciseTime = void(WINAPI*)(FILETIME*);
  static const auto precise = reinterpret_cast<PreciseTime>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetSystemTimePreciseAsFileTime"));
  FILETIME now;
  if (precise)
    precise(&now);
  else
    GetSystemTimeAsFileTime(&now);
  const ULONGLONG ticks = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return static_cast<double>(ticks - 116444736000000000ULL) / 1e7;
}

bool Exists(const wchar_t* path) { return path && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: lv_ui_ping CLASS OUT [STOPFILE]\n");
    return 2;
  }
  const wchar_t* className = argv[1];
  const wchar_t* stopFile = argc > 3 ? argv[3] : nullptr;
  FILE* out = _wfopen(argv[2], L"w");
  if (!out) return 2;

  const ULONGLONG waitEnd = GetTickCount64() + kWaitForWindowMs;
  HWND window = nullptr;
  while (!(window = FindWindowW(className, nullptr))) {
    if (GetTickCount64() > waitEnd || Exists(stopFile)) {
      fclose(out);
      return 1;
    }
    Sleep(5);
  }

  LARGE_INTEGER frequency, origin;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&origin);
  std::vector<Sample> samples;
  samples.reserve(1 << 16);
  for (long tick = 1; IsWindow(window) && !Exists(stopFile); ++tick) {
    LARGE_INTEGER before, after;
    const double sent = UnixNow();
    QueryPerformanceCounter(&before);
    DWORD_PTR result = 0;
    const LRESULT answered =
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerTimeoutMs, &result);
    QueryPerformanceCounter(&after);
    samples.push_back({sent, Milliseconds(after.QuadPart - before.QuadPart, frequency.QuadPart), answered != 0});
    // On a fixed 10 ms grid: a long round trip is followed at once by the
    // next ping, not by a further pause.
    const double elapsed = Milliseconds(after.QuadPart - origin.QuadPart, frequency.QuadPart);
    if (elapsed < tick * kPeriodMs) {
      Sleep(static_cast<DWORD>(tick * kPeriodMs - elapsed));
    } else {
      tick = static_cast<long>(elapsed / kPeriodMs);
    }
  }
  for (const Sample& s : samples) std::fprintf(out, "%.6f %.3f %d\n", s.sentUnix, s.roundTripMs, s.answered ? 1 : 0);
  fclose(out);
  return 0;
}
