// The script runner: drives a session headless from a plain text script, one
// action or expectation per line, and prints what a person would have seen.
//
//   # comment
//   start FRMACCESO            (optional; the program starts on FRMACCESO
//                               before the first line that needs it)
//   type txtClave 1234         click btnAcceso(3)        key Enter
//   answer Yes                 expect message "Mesa no existe o está desactivada!"
//   expect form FRMESCOGERMESA expect color mesa(1) 255,255,0
//
// The whole language is described in scriptHelp().
#pragma once
#include <iosfwd>
#include <string>

namespace ludramek {

struct Installation;

// Runs `text` (UTF-8) against the installation, starting `startForm` unless
// the script starts another. Writes the transcript to `out` and the first
// failure to `err` as "<name>:<line>: <command>: expected ..., got ...".
// Returns 0 when every line passed, 1 at the first failed line.
int runScript(Installation& inst, const std::string& text, const std::string& name,
              std::ostream& out, std::ostream& err, const std::string& startForm = "FRMACCESO");

// The script language, for --help and the documentation.
const char* scriptHelp();

} // namespace ludramek
