#include "data/file_outcome.h"

#include <cerrno>
#include <cstring>

namespace ludramek {

std::string failureWords(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return "el disco está lleno";
    case EROFS:
    case EACCES:
    case EPERM: return "la carpeta no se puede escribir";
    default: return "error del sistema " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

std::string causeWords(const FileOutcome& outcome) {
    using Kind = FileOutcome::Kind;
    switch (outcome.kind) {
    case Kind::Done: break;
    case Kind::Link: return "es un enlace";
    case Kind::HardLink: return "es un enlace duro";
    case Kind::NotAFile: return "no es un archivo común";
    case Kind::FolderLink: return "una carpeta de su camino es un enlace";
    case Kind::NotAFolder: return "una parte de su camino no es una carpeta";
    case Kind::Outside: return "lleva fuera de la instalación";
    case Kind::Failed: return failureWords(outcome.error);
    }
    return "";
}

std::string fileAndCause(std::string_view name, const FileOutcome& outcome) {
    const std::string words = causeWords(outcome);
    return std::string(name) + (words.empty() ? "" : ": " + words);
}

} // namespace ludramek
