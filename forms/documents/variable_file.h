// Variable files for the external designer and report viewer: records of
// 500 characters, each a named variable (<VAR NAME='VALUE'>, the name in 30
// characters and the value in 250, both blank padded) or a directive such
// as <INCLUDE 'X.def'> or <PRINT 'DETALLE'>, ended by CR LF.
//
// A value never carries a CR, an LF or another control byte: they are taken
// out, so no value can start a record or a directive of its own.
#pragma once
#include <string>
#include <string_view>

namespace ludramek::documents {

std::string variableRecord(std::string_view name, std::string_view value);
std::string directiveRecord(std::string_view directive);

} // namespace ludramek::documents
