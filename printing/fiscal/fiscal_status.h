// What the fiscal interface program answers, and the names the fiscal
// driver gives its files.
//
// The status check reads C:\IntTFHKA\Status_Error.txt: the printer is ready
// when the file has at least one line and every line has "TRUE" in positions
// 1 to 4, "4" or "1" in position 8 and "0" or "1" in position 12. A missing,
// unreadable or empty file is a printer that did not answer: not ready.
//
// The read-back reads the first line of C:\IntTFHKA\Status.txt: the
// printer's document number in positions 22 to 29, a counter in 48 to 51 and
// the printer's serial in 67 to 76. Only a line that holds them is an answer:
// eight digits, four digits and ten printable characters that do not all
// print blank; anything else (an error text, a sign, control bytes, a serial
// of blanks or no-break spaces, a line that ends before the serial) is no
// answer, like a missing file.
//
// Both are device answers (data/answer_file.h): only a regular file is read,
// and only as much of it as the answer needs.
#pragma once
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ludramek::printing::fiscal {

inline constexpr std::string_view kStatusErrorFile = "C:\\IntTFHKA\\Status_Error.txt";
inline constexpr std::string_view kStatusFile = "C:\\IntTFHKA\\Status.txt";

// What the status check's answer says, and how many bytes of the file were
// read to tell it (the reading stops at the first line that is not ready).
struct ReadyAnswer {
    bool ready = false;
    size_t bytesRead = 0;
};
ReadyAnswer readReadyAnswer(const std::filesystem::path& file);

struct FiscalNumbers {
    std::string numero;     // 8: FACTURAS-T.NUMERO-FISCAL
    std::string contador;   // 5: the 4 counter digits and a blank (FACTURAS-T.CONTADOR-FISCAL)
    std::string serial;     // 10: FACTURAS-T.SERIAL-FISCAL
};
// The numbers of a status line; nullopt when it does not hold them.
std::optional<FiscalNumbers> numbersOf(std::string_view statusLine);

// What the read-back's answer gives: the numbers of its first line (nullopt
// when the file is no answer or its first line holds none), and how many
// bytes of the file were read for them.
struct StatusAnswer {
    std::optional<FiscalNumbers> numbers;
    size_t bytesRead = 0;
};
StatusAnswer readStatusAnswer(const std::filesystem::path& file);

// A document number (REFERENCIA-07): two digits of cash box and eight of
// number, nothing else. Only such a number makes a file name.
bool isDocumentNumber(std::string_view referencia);
// "DOCUMENTOS\" + cash box + "-" + number + extension (".FAC", ".NCR", ".PAG").
std::string documentFile(std::string_view referencia, std::string_view extension);
// "BM" + cash box + "\BEMAFI32.CMD".
std::string bematechFile(std::string_view referencia);

// A printer destination that may be handed to an interface program: letters,
// digits, blanks and "-", "_", ".", ":" only.
bool isSafeDestination(std::string_view destination);

// The pause between the two files sent to a shared printer, from
// IMPRESORAS.SEGUNDOS-ESPERA (two characters): N + 1 seconds for N from 1,
// at most 59 seconds; none for "00", blanks or anything but two digits.
std::chrono::seconds sharedPrinterPause(std::string_view segundosEspera);

} // namespace ludramek::printing::fiscal
