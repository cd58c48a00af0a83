#pragma once
// The statement language of vistrel-script, one statement a line:
//   Name(arg, ...)   calls a method
//   Name = value     puts a property
//   Name             gets a property, or calls a method without arguments
// Literals: decimal and 0x hexadecimal integers with an optional sign, decimal floats, TRUE and
// FALSE, double-quoted strings with \" and \\ escapes. '#' outside a string starts a comment.

#include "platform/com/variant.h"

#include <string>
#include <vector>

namespace vistrel::script {

struct Statement {
    enum class Kind { none, call, put, get };
    Kind kind = Kind::none; // none: a blank or comment-only line
    std::string name;
    std::vector<VARIANT> args; // call: the arguments; put: the value
};

// Parses one line; false with the reason in error when it does not parse.
bool ParseLine(const std::string& line, Statement* statement, std::string* error);

// A result as the harness prints it: integers in decimal (colours unsigned), floats as %g, TRUE or
// FALSE, strings in double quotes with \", \\ and \n escaped, "void" for none.
std::string FormatResult(const VARIANT& value);
// Newlines written as \n.
std::string EscapeNewlines(const std::string& text);

} // namespace vistrel::script
