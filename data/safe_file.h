// Writing, emptying and deleting a file by its path, for every file the
// system changes in an installation, its data folder or an exchange folder
// (the scale's, the fiscal interface's, the pole display's, the documents',
// the reports'). Other programs, often on other machines sharing the folder,
// write there too, so whatever stands on the way and at the name is
// untrusted:
//
//   - the folders on the way are opened one by one from the installation's
//     own folder (data/open_folder.h), or on a drive whose folder was a link
//     when the installation was opened, from the root along the real folder
//     it led to (data/paths.h): a link, or anything but a folder, at any of
//     them is refused, and a missing one below the base is made the same way;
//   - a file is written whole under a temporary name in its own folder, then
//     renamed over its name. A reader (or an interface program polling the
//     folder) sees the old file or the new one, never half of one; a write
//     that fails leaves what stood there as it was. Emptying is writing an
//     empty file this way. The new file takes the old one's mode, owner and
//     group: what an installer set up for the programs sharing the file
//     stays;
//   - a file the process may not write is refused (ReadOnly), although the
//     rename would need only the folder's leave;
//   - a file the process may write but may not give its owner or group as a
//     new file (another user's, or of a group the process is not in), or
//     may not replace (another user's in a sticky folder), is written over
//     in place as below, keeping them;
//   - a symbolic link at the name is refused, and so is a folder, a pipe or a
//     device there: left as it is, never opened (so never waited on); so is
//     a file with another name too (HardLink), whether written, emptied,
//     appended to or deleted: the other name keeps every byte;
//   - a missing file is made, as it always was;
//   - where the folder cannot take a new name (the process may not make one
//     there) but the file may be written, it is written over in place, its
//     bytes synced: such a file is not written whole, and a reader may meet
//     it half written. The room for the new bytes is taken first: a disk
//     that has none (a full disk) refuses it while the file is as it was.
//
// The temporary names are ".ludramek-" and eight hex digits, ending ".tmp":
// hidden, and of an extension no interface program polls for. Each is held
// (an open-file lock) while it is written; one that nobody holds is what a
// process killed meanwhile left, and goes at the first write in its folder
// of a process (each clears a folder once, so a write lists its folder at
// most once: for that, or to find its name's letter case).
//
// Two files are written in place instead, since their identity matters:
// the record locks file (its byte locks and its change count are shared
// through that one file by every workstation) and a command's output
// appended to (the program adds to the file it was given).
//
// A refusal comes back as its kind for the caller to tell, naming the file;
// nothing was changed. A failure of the system comes back with its errno
// (fileAndCause words both).
//
// Devices. The system opens no device itself: what goes to a port (the
// cash drawer's "PRINT /D:LPT1 ABRECAJA.TXT", devices/cash_drawer.h; the
// kitchen tickets one client firm prints on LPT2 and LPT3,
// printing/kitchen/kitchen_pass.cpp), to the pole display (VISOR.BAT) or to
// a fiscal printer (its interface program) is handed to a program of the
// installation by the command runner (app/command.h), and the port is that
// program's to open. So no file written through here is ever a device, and
// nothing here makes an exception for one.
#pragma once
#include "data/durability.h"
#include "data/file_outcome.h"
#include "data/open_folder.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace ludramek {

class PathResolver;

// A hold on the whole file open as `fd`, through its open file description
// (an open-file lock, taken without waiting): another description of the
// same file, in this process or another, is refused a hold that conflicts
// with it, and the hold goes when the description is closed. Shared holds
// stand together; a sole one stands alone. False when one in the way is
// held elsewhere (or the system refused).
enum class Hold { Shared, Sole };
bool holdWholeFile(int fd, Hold hold);

// Durability::Synced: the file and its folder's listing are on the disk when
// the write returns (what the cashier is told was kept, and what leaves the
// machine).

// A file's name, its folder opened for a change.
struct OpenedName {
    Folder folder;
    std::string name;      // in the folder: the entry found whatever its case, or as written
    FileOutcome outcome;   // Done when the folder was opened
};

// The installation's file `windowsName` ("DOCUMENTOS\01-00000001.TXT"), its
// folders opened part by part from their base (data/paths.h `place`); a
// name that climbs out of its base is Outside.
OpenedName openName(const PathResolver& paths, std::string_view windowsName, MissingFolders missing);
// `file` in its folder, which is taken as it is (a data folder).
OpenedName openName(const std::filesystem::path& file);

// What stands at `file` now: Done when it is missing or a regular file, else
// the refusal (Link, NotAFile). For the database, which its engine opens.
FileOutcome refusalAt(const std::filesystem::path& file);
// What stands at `name` in `folder` now, to a change: Done when it is
// missing or a regular file of one name, else the refusal (Link, NotAFile,
// HardLink).
FileOutcome refusalAt(const Folder& folder, const std::string& name);
// The same for a file written in place (WritableFile): a regular file with
// another name too is HardLink.
FileOutcome inPlaceRefusalAt(const std::filesystem::path& file);

// What a file written whole does where its folder cannot take a new name
// (the process may not make one there) but the file may be written, where
// the file could not keep its owner or group as a new one, or where the
// folder refuses the rename (a sticky folder). With Refuse (a folder of the
// system's own) the new file takes the name as it is, or the refusal stands.
enum class ReadOnlyFolder {
    WriteInPlace,   // the file is written over in place when placed, synced
    Refuse,         // the folder's refusal is the outcome
};

// A new file being written under a temporary name in its folder, put in
// place over its name by place(). One never placed is removed with it.
// Where its folder cannot take the temporary name, see ReadOnlyFolder: the
// bytes written in place are kept until place().
class StagedFile {
public:
    explicit StagedFile(OpenedName at, mode_t mode = 0666,
                        ReadOnlyFolder readOnlyFolder = ReadOnlyFolder::WriteInPlace);
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    bool opened() const { return fd_ >= 0; }
    // The opening's outcome, then the first failed write's or placing's.
    const FileOutcome& outcome() const { return outcome_; }
    int fd() const { return fd_; }
    const Folder& folder() const { return at_.folder; }
    const std::string& name() const { return at_.name; }
    // Writes all of `bytes`; false (and a Failed outcome) when the system
    // refused, or when the file was not opened.
    bool write(std::string_view bytes);
    // Puts the file in place over its name, when nothing or a regular file
    // of one name this process may write stands there, taking its mode,
    // owner and group, or written over it in place where it could not take
    // them or the rename is refused (ReadOnlyFolder::WriteInPlace); else
    // the refusal, and the file is not placed.
    FileOutcome place(Durability durability);
    // Removes a placed file again, when its name still holds it (not one
    // written in place).
    void takeBack();
    // Hands the open file over to the caller, who closes it; -1 when not opened.
    int release();

private:
    // Opens the file at the name to be written in place; `folderError` is
    // the folder's refusal of the temporary name.
    void openInPlace(int folderError);
    FileOutcome writeInPlaceInstead(int folderError);
    FileOutcome placeInPlace();

    OpenedName at_;
    std::string temporary_;
    int fd_ = -1;
    bool placed_ = false;
    bool inPlace_ = false;
    bool mayWriteInPlace_ = true;   // ReadOnlyFolder::WriteInPlace
    std::string pending_;   // the bytes to write in place
    FileOutcome outcome_;
};

// A file opened to be written in place (see above): a link, anything but a
// regular file, a file with another name or one this process may not write
// at its name is refused.
class WritableFile {
public:
    enum class Opening {
        Appended,   // every write goes to its end
        Kept,       // held as it is, read and written in place (a lock file)
    };

    // Opens the file, making it with `mode` (less the process's umask) when
    // it is missing. outcome() says whether it was opened.
    WritableFile(OpenedName at, Opening opening, mode_t mode = 0666);
    WritableFile(const std::filesystem::path& file, Opening opening, mode_t mode = 0666);
    WritableFile(const WritableFile&) = delete;
    WritableFile& operator=(const WritableFile&) = delete;
    ~WritableFile();

    bool opened() const { return fd_ >= 0; }
    const FileOutcome& outcome() const { return outcome_; }
    bool write(std::string_view bytes);
    FileOutcome close();
    int release();

private:
    int fd_ = -1;
    FileOutcome outcome_;
};

// Writes `bytes` as the whole file of the installation named `windowsName`,
// making its folders when missing.
FileOutcome writeInstallationFile(const PathResolver& paths, std::string_view windowsName, std::string_view bytes,
                                  Durability durability = Durability::Fast);

// Files written together, all or none: each is written whole first, then
// they are put in place from the last to the first (an interface program
// given the first finds the others there); one that cannot be put in place
// takes back those already placed (but those written in place, in a folder
// that takes no new name). `failed` is the index of the file the outcome is
// of.
struct FileBytes {
    std::string_view windowsName;
    std::string_view bytes;
};
struct FilesOutcome {
    FileOutcome outcome;
    size_t failed = 0;
};
FilesOutcome writeInstallationFiles(const PathResolver& paths, std::span<const FileBytes> files,
                                    Durability durability);

// Writes the installation's file `windowsName` anew with nothing in it.
FileOutcome emptyInstallationFile(const PathResolver& paths, std::string_view windowsName);

// Deletes the installation's file `windowsName`. A missing one (or a
// missing folder on its way) is Done: there is nothing to delete.
FileOutcome removeInstallationFile(const PathResolver& paths, std::string_view windowsName);

// The same for a file whose folder is taken as it is (a data folder's).
FileOutcome writeFile(const std::filesystem::path& file, std::string_view bytes,
                      Durability durability = Durability::Fast);
FileOutcome removeFile(const std::filesystem::path& file);

} // namespace ludramek
