#pragma once

#include <string>
#include <string_view>

namespace bilvor {

// A tagged line is a row of fields separated by single tabs; each field is a tag ("#" and a name),
// one blank and the value. Values hold blanks but never a tab or a line break.
//
// A field counts only when its tag is the whole tag of the field: it starts the line or follows a
// tab, and is followed by a blank, a tab or the line end. So "#kwota1" never reads "#kwota10" and a
// description that merely mentions "#typ" never hides the real "#typ" field.

// The value of the first field with the tag; empty when there is none. A field without a blank
// yields the field itself.
std::string FieldValue(std::string_view line, std::string_view tag);

// Replaces the field with the tag by tag + " " + value, or appends tab + tag + " " + value when the
// line has no such field.
std::string SetFieldValue(std::string_view line, std::string_view tag, std::string_view value);

// Removes the field with the tag and one adjacent tab (the one before it, or the one after it when
// the field starts the line). A line without the field is returned unchanged.
std::string RemoveField(std::string_view line, std::string_view tag);

} // namespace bilvor
