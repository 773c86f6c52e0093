// What became of a write, an emptying or a deletion of a file by its path
// (data/safe_file.h), and its cause in words for the screens.
#pragma once
#include <string>
#include <string_view>

namespace ludramek {

struct FileOutcome {
    enum class Kind {
        Done,
        Link,         // a symbolic link stands at the name: refused
        HardLink,     // the file has another name too: refused
        ReadOnly,     // the file may not be written by this process: refused
        NotAFile,     // a folder, a pipe or a device stands there: refused
        FolderLink,   // a folder on the way is a symbolic link: refused
        NotAFolder,   // a part on the way is a file, a pipe ..., not a folder: refused
        Outside,      // the name leads out of its base (data/paths.h): refused before a look
        Failed,       // the system refused it (a full disk, no permission): `error`
    };
    Kind kind = Kind::Done;
    int error = 0;   // errno, for Failed

    bool done() const { return kind == Kind::Done; }
    explicit operator bool() const { return done(); }
    // Something other than what the system writes stood at the name or on
    // the way to it: nothing was opened and nothing changed.
    bool refused() const { return kind != Kind::Done && kind != Kind::Failed; }
};

// What a name the path resolver refused comes to.
inline constexpr FileOutcome kLeadsOut{FileOutcome::Kind::Outside};

inline FileOutcome failedWith(int error) { return {FileOutcome::Kind::Failed, error}; }

// The cause in words: "es un enlace", "no es un archivo común", "lleva fuera
// de la instalación" ... for a refusal; "el disco está lleno", "la carpeta no
// se puede escribir" ... for a failure; "" for Done.
std::string causeWords(const FileOutcome& outcome);

// A failure of the system in words: "el disco está lleno", "la carpeta no se
// puede escribir", "hay demasiados archivos abiertos" ..., for the causes a
// workstation meets; "error del sistema N" for any other. `folder` is how
// the words name the file's folder ("la carpeta de las notas pendientes").
std::string failureWords(int error, std::string_view folder = "la carpeta");

// `name` as a message names the file: with its cause after it
// ("DOCUMENTOS\01-00000001.TXT: es un enlace"), or alone when Done.
std::string fileAndCause(std::string_view name, const FileOutcome& outcome);

} // namespace ludramek
