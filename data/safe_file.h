// Writing, emptying and deleting a file by its path, for every file the
// system changes in an installation, its data folder or an exchange folder
// (the scale's, the fiscal interface's, the pole display's, the documents',
// the reports'). Other programs, often on other machines sharing the folder,
// write there too, so whatever stands at a name is untrusted:
//
//   - a symbolic link at the name is never followed: it is left as it is,
//     and so is the file it leads to;
//   - only a regular file is changed: a folder, a pipe or a device at the
//     name is left as it is, never opened to write (so never waited on);
//   - a missing file is made, as it always was.
//
// What stands at the name is looked at before anything is opened, and the
// opened file itself is checked again before a byte of it changes, so
// nothing put in its place in between is written either. A name refused
// this way comes back as a refusal (Link, NotAFile) for the caller to tell,
// naming the file; nothing was changed. So does a name the path resolver
// refused (Outside: a link on the way leads out of the installation), which
// the caller never hands here.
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
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace ludramek {

class PathResolver;

// What became of a write, an emptying or a deletion.
struct FileOutcome {
    enum class Kind {
        Done,
        Link,       // a symbolic link stands at the name: refused
        NotAFile,   // a folder, a pipe or a device stands there: refused
        Outside,    // the name leads out of the installation (data/paths.h): refused before a look
        Failed,     // the system refused it (no such folder, a full disk, no permission): `error`
    };
    Kind kind = Kind::Done;
    int error = 0;   // errno, for Failed

    bool done() const { return kind == Kind::Done; }
    explicit operator bool() const { return done(); }
    // Something other than a regular file of the installation stood at the
    // name: nothing was opened and nothing changed.
    bool refused() const { return kind == Kind::Link || kind == Kind::NotAFile || kind == Kind::Outside; }
};

// What a name the path resolver refused comes to.
inline constexpr FileOutcome kLeadsOut{FileOutcome::Kind::Outside};

// A refusal in words for the screens: "es un enlace", "no es un archivo
// común", "lleva fuera de la instalación"; "" for an outcome that is not a
// refusal.
std::string refusalWords(const FileOutcome& outcome);

// `name` as a message names the file: with its refusal's words after it
// ("DOCUMENTOS\01-00000001.TXT: es un enlace"), or alone.
std::string fileAndCause(std::string_view name, const FileOutcome& outcome);

// What stands at `file` now, as a write or a deletion would find it: Done
// when it is missing or a regular file, else the refusal.
FileOutcome refusalAt(const std::filesystem::path& file);

// A file opened to be written, under the rules above.
class WritableFile {
public:
    enum class Opening {
        Emptied,    // written from its start, what it held before gone
        Appended,   // every write goes to its end
        Kept,       // held as it is, read and written in place (a lock file)
    };

    // Opens `file`, making it with `mode` (less the process's umask) when
    // it is missing. outcome() says whether it was opened.
    WritableFile(const std::filesystem::path& file, Opening opening, mode_t mode = 0666);
    WritableFile(const WritableFile&) = delete;
    WritableFile& operator=(const WritableFile&) = delete;
    ~WritableFile();

    bool opened() const { return fd_ >= 0; }
    // The opening's outcome, then the first failed write's.
    const FileOutcome& outcome() const { return outcome_; }
    // Writes all of `bytes`; false (and a Failed outcome) when the system
    // refused, or when the file was not opened.
    bool write(std::string_view bytes);
    // Closes the file: the outcome of the opening and of every write.
    FileOutcome close();
    // Hands the open descriptor over to the caller, who closes it; -1 when
    // the file was not opened.
    int release();

private:
    int fd_ = -1;
    FileOutcome outcome_;
};

// Writes `bytes` as the whole file (or at its end, Appended).
FileOutcome writeFile(const std::filesystem::path& file, std::string_view bytes,
                      WritableFile::Opening opening = WritableFile::Opening::Emptied);

// Writes `bytes` as the whole file of the installation named `windowsName`
// ("DOCUMENTOS\01-00000001.TXT"), making its folder when it is missing; a
// name that leads out of the installation is refused (kLeadsOut).
FileOutcome writeInstallationFile(const PathResolver& paths, std::string_view windowsName, std::string_view bytes);

// Empties the file, making it when missing.
FileOutcome emptyFile(const std::filesystem::path& file);

// Deletes the file. A missing one is Done: there is nothing to delete.
FileOutcome removeFile(const std::filesystem::path& file);

} // namespace ludramek
