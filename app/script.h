// The script runner: drives a session headless from a plain text script, one
// action or expectation per line, and prints what a person would have seen.
//
//   # comment
//   start FRMACCESO            (optional; the program starts on FRMACCESO
//                               before the first line that needs it)
//   type txtClave 1234         click btnAcceso(3)        key Enter
//   answer Yes                 expect message "Mesa no existe o está desactivada!"
//   expect form FRMESCOGERMESA expect color mesa(1) 255,255,0
//   workstation B              (a second session on the same installation)
//
// Every command is one line of the table in script.cpp: its syntax, its help
// and its procedure. The table dispatches the lines, checks their arguments
// and prints the help and the README's list (scriptHelp, scriptCommandList).
#pragma once
#include <iosfwd>
#include <string>

namespace ludramek {

struct Installation;

// Runs `text` (UTF-8) against the installation, starting `startForm` unless
// the script starts another. `name` is the script's path: the failure names
// it, and the files a script compares with (expect file ... equals FILE) are
// found in its folder. Writes the transcript to `out` and the first failure
// to `err` as "<name>:<line>: <command>: expected ..., got ...". Access keys
// are masked in both. Returns 0 when every line passed, 1 at the first
// failed line.
int runScript(Installation& inst, const std::string& text, const std::string& name,
              std::ostream& out, std::ostream& err, const std::string& startForm = "FRMACCESO");

// The script language, for --help-script and the usage on bad arguments.
std::string scriptHelp();

// The commands as the README lists them: "- Actions: `click CONTROL` · ..."
// and "- Expectations: ...", lines of at most 80 characters.
std::string scriptCommandList();

} // namespace ludramek
