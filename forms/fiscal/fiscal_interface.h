// The command lines of the fiscal interface programs, run through the
// command runner: argument lists, the "> x.lst" of a line done by the
// runner, never a shell. Every value in them has been checked first: the
// document number is ten digits and a printer destination holds only safe
// characters (printing/fiscal/fiscal_status.h).
//
//   send (Bixolon, PP9, DT 230): the program field (BIXOLON.EXE, or
//     "CLIENT QOVTEN #" for a shared printer) padded to the family's width,
//     "SendFileCmd(" + file + ") > x.lst"; the command file, then the
//     payments file, each waited for, with the shared printer's pause between.
//   Epson: "FISCAL.EXE QOVTEN " + file, started without waiting.
//   BMC: "BMC.EXE QOVTEN       " (or "CLIENT QOVTEN QOVTEN#") + file + " " +
//     the printer's destination (10), started without waiting.
//   status check: DELSE.BAT, "BIXOLON.EXE ReadFpStatus() > x.lst", BUSCARSE.BAT.
//   read-back: DELS1.BAT, "BIXOLON.EXE UploadStatusCmd(S1) > x.lst", BUSCARS1.BAT.
//   The last two never go through CLIENT: they ask this workstation's program.
#pragma once
#include "app/command.h"
#include "printing/fiscal/fiscal_family.h"
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace ludramek {

class Record;
class Runtime;
struct Session;

struct InterfaceCall {
    std::string line;      // the command line as the installation writes it
    CommandSpec command;   // what the runner runs
    bool wait = true;
};

// The words of a checked line as a command: the first word the program, the
// others its arguments, a final "> file" the output file.
CommandSpec commandOfLine(std::string_view line);

// The calls that hand a document's files to the family's interface program
// (none for a family whose file is left for another component). `file`: the
// command file's name; the payments file's name ends in ".PAG".
std::vector<InterfaceCall> sendCalls(const printing::fiscal::FamilyRow& row, const std::string& file, bool shared,
                                     std::string_view destination10);
std::vector<InterfaceCall> statusCheckCalls();
std::vector<InterfaceCall> readBackCalls();

// The fiscal printer is shared from another workstation: as the local
// configuration says when the company uses it (CONFIGURACIONLOCAL "S"), else
// as the document's cash box says (CAJAS.FISCAL-COMPARTIDA 1).
bool fiscalPrinterShared(const Session& session, const Record& documentCashBox);

// Runs one call. What the program did is not looked at (the answer files
// decide); a call whose output file was refused (app/command.h) did not run.
CommandResult runCall(Runtime& rt, const InterfaceCall& call);

// The pause between two files sent to a shared printer. Tests replace it.
using FiscalPause = std::function<void(std::chrono::milliseconds)>;
void setFiscalPause(FiscalPause pause);   // an empty function restores the real sleep
void fiscalPause(std::chrono::milliseconds length);

} // namespace ludramek
