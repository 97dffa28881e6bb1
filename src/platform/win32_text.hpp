#pragma once
// Text between the program's UTF-8 and the UTF-16 of the Win32 wide calls.

#include <string>

namespace zentob::platform::system {

std::wstring wideFromUtf8(const char* text);
std::string utf8FromWide(const wchar_t* text);

}  // namespace zentob::platform::system
