// Prints owed to a fiscal printer: the credit note of a document annulled in
// the records and not yet printed. A step that annuls a document promises its
// credit note before its unit of work commits, by writing a small file for it
// in the owed-prints folder, on the disk when promise() returns; it takes the
// file back when its unit does not commit, and settles it once the note went
// to the printer. A file left behind (a print that failed after the commit, a
// workstation killed in between) is claimed at the next start of a
// workstation on the installation, which prints the note when the document is
// annulled in the records, and drops the file when it is not (the commit
// never landed).
//
// The file of an owed print is held by the workstation that works on it (an
// open-file lock, gone with the process however it ends): a workstation
// picking up owed prints passes over a file another one holds, so a note is
// never printed by two at once.
//
// The file: the document's number with ".NCR" as its name, two lines of
// text: the printing form of the family (as the model table gives it,
// "frmImprimirDT230"), then the code of the table the print looks at (20
// characters, blanks for none).
#pragma once
#include "data/open_folder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ludramek {
class PathResolver;
}

namespace ludramek::printing::fiscal {

struct OwedPrint {
    std::string document;   // cash box (2 digits) and number (8 digits)
    std::string form;       // the family's printing form, "frmImprimirDT230"
    std::string table;      // MESAS.CODIGO of the table the print looks at, 20 characters
};

class OwedPrintClaim {
public:
    // Writes the owed print's file into the installation's folder `folder`
    // ("DOCUMENTOS\PENDIENTES", made when missing; data/safe_file.h), whole
    // and synced, held by this claim. A print of the same document already
    // owed there is taken over (inherited()). nullopt when it cannot (a full
    // disk, another workstation holding the document's file): `why` then
    // says why in words for the screens ("el disco está lleno").
    static std::optional<OwedPrintClaim> promise(const PathResolver& paths, std::string_view folder,
                                                 const OwedPrint& print, std::string& why);
    // Every owed print of the installation's folder `folder` that no other
    // claim holds, each claimed, in document order. A file that is not an
    // owed print's is left alone.
    static std::vector<OwedPrintClaim> claimAll(const PathResolver& paths, std::string_view folder);

    OwedPrintClaim(OwedPrintClaim&& other) noexcept;
    OwedPrintClaim& operator=(OwedPrintClaim&& other) noexcept;
    OwedPrintClaim(const OwedPrintClaim&) = delete;
    OwedPrintClaim& operator=(const OwedPrintClaim&) = delete;
    // Lets the file go, still owed unless settled.
    ~OwedPrintClaim();

    const OwedPrint& print() const { return print_; }
    // The document's print was owed before this claim promised it.
    bool inherited() const { return inherited_; }
    // The print went out, or never will (its document was not annulled):
    // the file goes.
    void settle();
    // Lets the file go now, still owed.
    void release();

private:
    OwedPrintClaim(int fd, Folder folder, std::string name, OwedPrint print);
    int fd_ = -1;
    Folder folder_;
    std::string name_;
    OwedPrint print_;
    bool inherited_ = false;
};

} // namespace ludramek::printing::fiscal
