// Number of handles the current process holds, from the system's handle
// table (GetProcessHandleCount reports 0 under Wine).
#pragma once

#include <windows.h>

#include <vector>

inline long OwnHandleCount() {
  // Layout of one entry of the system handle table. The process id is held in 16 bits, so the
  // comparison below cuts GetCurrentProcessId to 16 bits the same way.
  struct Entry {
    USHORT processId;
    USHORT creatorBackTraceIndex;
    UCHAR objectType;
    UCHAR attributes;
    USHORT handle;
    PVOID object;
    ACCESS_MASK grantedAccess;
  };
  struct Table {
    ULONG count;
    // The one-element array stands for the count entries that follow in the buffer.
    Entry entries[1];
  };
  using QueryFn = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
  constexpr ULONG kSystemHandleInformation = 16;
  constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);
  auto query = reinterpret_cast<QueryFn>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation"));
  // A return of -1 means the count could not be taken.
  if (!query) return -1;
  std::vector<char> buffer(1 << 20);
  LONG status;
  ULONG length = 0;
  // The buffer starts at 1 MiB and doubles while the call reports it too small, until the handles
  // of every process fit.
  while ((status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &length)) ==
         kInfoLengthMismatch)
    buffer.resize(buffer.size() * 2);
  if (status != 0) return -1;
  const auto* table = reinterpret_cast<const Table*>(buffer.data());
  long count = 0;
  for (ULONG i = 0; i < table->count; ++i)
    if (table->entries[i].processId == static_cast<USHORT>(GetCurrentProcessId())) ++count;
  return count;
}
