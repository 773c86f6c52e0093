/*
 * Turns an errno or a FileOutcome into the Spanish words a message shows. causeWords words the
 * refusals itself and hands a system failure to failureWords; fileAndCause puts the file's name
 * before the result. An empty cause means the operation was done, and the name then stands alone.
 */
#include "data/file_outcome.h"

#include <cerrno>

namespace ludramek {

std::string failureWords(int error, std::string_view folder) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return "el disco está lleno";
    case EROFS:
    case EACCES:
    case EPERM: return std::string(folder) + " no se puede escribir";
    case ENOENT: return std::string(folder) + " no existe";
    case EIO: return "el disco falló al leer o escribir";
    case EFBIG: return "el archivo es demasiado grande";
    case EMFILE:
    case ENFILE: return "hay demasiados archivos abiertos";
    case ENOMEM: return "no hay memoria suficiente";
    case ENAMETOOLONG: return "el nombre es demasiado largo";
    case EBUSY:
    case ETXTBSY: return "el archivo está en uso";
    // A folder shared from another machine that stopped answering.
    case ESTALE:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH: return "se perdió la conexión con la carpeta compartida";
    default: return "error del sistema " + std::to_string(error);
    }
}

// The switch has no default: a Kind without a case would fall through to the empty string and read
// as Done in fileAndCause.
std::string causeWords(const FileOutcome& outcome) {
    using Kind = FileOutcome::Kind;
    switch (outcome.kind) {
    case Kind::Done: break;
    case Kind::Link: return "es un enlace";
    case Kind::HardLink: return "es un enlace duro";
    case Kind::ReadOnly: return "es de solo lectura";
    case Kind::NotAFile: return "no es un archivo común";
    case Kind::FolderLink: return "una carpeta de su camino es un enlace";
    case Kind::NotAFolder: return "una parte de su camino no es una carpeta";
    case Kind::Outside: return "lleva fuera de la instalación";
    // No folder name is known here, so the default stands and EACCES reads "la carpeta no se puede
    // escribir".
    case Kind::Failed: return failureWords(outcome.error);
    }
    return "";
}

std::string fileAndCause(std::string_view name, const FileOutcome& outcome) {
    const std::string words = causeWords(outcome);
    return std::string(name) + (words.empty() ? "" : ": " + words);
}

} // namespace ludramek
