// Text between the forms and the screen. The forms hold screen text as
// UTF-8 (they convert the records' Windows-1252 where they read them); text
// that is not valid UTF-8 is taken as Windows-1252 bytes, so a record's bytes
// handed on unconverted still read right.
#pragma once
#include <QChar>
#include <QString>
#include <string>
#include <string_view>

namespace ludramek::qt {

// A control's text or caption to screen text.
QString fromModel(std::string_view text);
// Screen text to a control's text (UTF-8).
std::string toModel(const QString& text);

// A caption: "\r\n" or "\n" separate lines; each line loses its trailing
// blanks. The access-key marker
// "&" is kept (the button draws it); "&&" stands for a literal "&".
QString captionText(std::string_view bytes);
// The caption without access-key markers ("&&" becomes "&").
QString withoutAccessMarks(const QString& caption);
// The access letter of a caption ("&Aceptar" -> 'A'), upper case; null when
// the caption has none.
QChar accessKey(const QString& caption);

// The Windows-1252 code of one typed character, or -1 when it has none.
int charCode(QChar c);
// The character of a Windows-1252 code.
QChar codeChar(int code);

} // namespace ludramek::qt
