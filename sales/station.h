// The workstation a sales procedure works for: the records and items it reads
// of the logged-in session, passed in explicitly so that the procedures below
// the screens know nothing of the session or the forms. A screen builds one
// from its session (forms/common/station_of.h); the references must outlive
// the call.
#pragma once
#include "data/record.h"
#include <string_view>

namespace ludramek {

struct Station {
    const Record& company;       // EMPRESAS of the installation (REG-EMP-PAR)
    const Record& cashBox;       // CAJAS of this workstation (REG-07-PAR)
    const Record& user;          // USUARIOS of the logged-in user (REG-USR-PAR)
    const Record& table;         // MESAS of the table worked on (REG-08-PAR)
    std::string_view tableCode;  // the table worked on, 20 bytes (MESA-LECTURA)
    std::string_view date;       // the system date YYYYMMDD (FECHA-SISTEMA)
};

} // namespace ludramek
