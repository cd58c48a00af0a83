#pragma once
// A text split into its lines, without the line ends ("\n" or "\r\n"); a last line without an end
// counts, an empty text has no lines.

#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

std::vector<std::string> SplitLines(std::string_view text);

} // namespace vistrel
