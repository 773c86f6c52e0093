// Used length of the fixed-width, blank-padded texts that get joined with
// something else: a printer's command parts before the file to print, the
// company's report command, the picture folder (CAMPO, app/picture_path.h)
// before a picture's file name, a typed customer code.
//
// The used length is the position of the last character that is not a blank
// (a NUL byte counts as a blank) among the text's first `width` positions;
// positions beyond the given text count as blanks. Blanks inside the text are
// part of it: "ABCD  E" is 7 long, so joining after it never cuts the text.
#pragma once
#include "app/command.h"

#include <optional>
#include <string>
#include <string_view>

namespace ludramek {

// The used length of `text` looked at over `width` positions (0..width).
int usedLength(std::string_view text, int width);

// TAMANOCOMANDO: a 120-character command text (printer command parts,
// IMPRESORAS.DESTINO folders, EMPRESAS.COMANDO-REPORTES); 0..120.
int tamanoComando(std::string_view text120);
// TAMANOVARIABLE: a 12-character code (the customer code); 0..12.
int tamanoVariable(std::string_view text12);
// TAMANOCAMPO: the 80-character picture folder (CAMPO); 0..80. The start form
// keeps this value + 1 as TAMANO-CAMPO, the position a picture name goes to.
int tamanoCampo(std::string_view text80);

// A print command as an argument list for CommandRunner::run: the used part
// of `command` split into words (the program first), `file` as one argument
// whatever it holds, then the words of `commandFinal`'s used part.
// nullopt when `command` is all blanks ("Comandos de impresora inválidos!").
std::optional<CommandSpec> printCommand(std::string_view command, std::string_view file,
                                        std::string_view commandFinal = {});

} // namespace ludramek
