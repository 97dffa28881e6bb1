/*
 * Converts null-terminated text between UTF-8 and UTF-16 in two passes: the first call measures,
 * the second fills a string of that size. A failed measurement yields an empty string, just as
 * empty text does.
 */
#include "platform/win32_text.hpp"

#include <windows.h>

namespace zentob::platform::system {

std::wstring wideFromUtf8(const char* text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    // Passing -1 as the input length makes the count include the terminator: "abc" measures 4 and
    // is cut to 3.
    wide.resize(static_cast<std::size_t>(length - 1));
    return wide;
}

std::string utf8FromWide(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return std::string();
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
    narrow.resize(static_cast<std::size_t>(length - 1));
    return narrow;
}

}  // namespace zentob::platform::system
