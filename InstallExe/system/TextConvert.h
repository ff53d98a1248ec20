// Conversions between wide (UTF-16) text and the installer's narrow
// encodings: UTF-8 (resources, archive entry names), code page 936
// (Simplified Chinese GBK: main.ini, statistics fields) and the system's
// ANSI code page (narrow registry text, which the ANSI registry functions
// read and write in that code page: 936 on a Chinese system, 1252 on a
// Western one, 949 on a Korean one).
//
// All conversions name their code page explicitly and never touch the
// process locale, so they are safe on any number of threads at once.
// Every conversion stops at the first zero character of its input.
#pragma once

#include <string>

// Code page 936 (Simplified Chinese, GBK).
constexpr unsigned kChineseCodePage = 936;

// The system's ANSI code page (GetACP), the one narrow registry text is in.
unsigned SystemCodePage();

// UTF-8 to wide text. Invalid sequences become U+FFFD (Windows XP drops
// them); failure gives "".
std::wstring Utf8ToWide(const std::string& text);

// Wide text to code page 936. A character the code page cannot represent
// becomes '?' rather than a look-alike, so a path never silently names a
// different file; the rest of the text is kept.
std::string WideToAnsi(const std::wstring& text);
// The same in code page `codePage`.
std::string WideToAnsi(const std::wstring& text, unsigned codePage);

// Code page 936 to wide text. A byte that does not start a valid character
// (an unknown single byte, a lead byte without a valid trail byte, a lead
// byte at the very end) becomes one U+FFFD and conversion resumes at the next
// byte, so an ASCII trail byte is never swallowed.
std::wstring AnsiToWide(const std::string& text);
// The same from code page `codePage`.
std::wstring AnsiToWide(const std::string& text, unsigned codePage);
