// The sales procedures' view of the session (sales/station.h): the company,
// cash box, user and table records, MESA-LECTURA and FECHA-SISTEMA, read
// only. The session must outlive the station.
#pragma once
#include "app/session.h"
#include "sales/station.h"

namespace ludramek {

inline Station stationOf(const Session& s) {
    return Station{.company = s.regEmpPar,
                   .cashBox = s.reg07Par,
                   .user = s.regUsrPar,
                   .table = s.reg08Par,
                   .tableCode = s.mesaLectura.view(),
                   .date = s.fechaSistema.view()};
}

} // namespace ludramek
