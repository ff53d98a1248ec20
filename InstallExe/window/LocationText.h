// The install location page's space line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A byte count as the page shows it: GB above 2^30 bytes (or from 2^32 on),
// MB above 2^20, KB above 1024, else B, with two decimals of the value
// rounded to single precision (5000000000 -> "4.66 GB", 1024 -> "1024.00 B").
std::wstring FormatByteSize(uint64_t bytes);

// "所需空间：258MB 可用空间：4.66 GB".
std::wstring SpaceLine(const std::wstring& required, const std::wstring& free);
