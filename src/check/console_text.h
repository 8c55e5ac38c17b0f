#pragma once

#include <string>
#include <string_view>

namespace orv::check {

// The text with each character that the console cannot show put by a name
// in angle brackets ("<Euro-Zeichen>", "<U+201E>"), so that a reader can
// still tell it, where the console would show "?" or nothing; shows tells
// which Windows-1252 bytes the console has.
std::string ForConsole(std::string_view text, bool (*shows)(unsigned char c));

}  // namespace orv::check
