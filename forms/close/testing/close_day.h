// The close's fixture day (sales/testing/close_day.h) in a form test's
// installation, with the close workstation's session: where every test of
// the close screen and its report starts.
#pragma once
#include "forms/testing/fixture.h"
#include "sales/testing/close_day.h"

#include <string>
#include <vector>

namespace ludramek::close_testing {

// REG-07-PAR and the company record of the close's workstation.
inline void closeSession(testing::Fixture& f) {
    closeStation(f.session.reg07Par, f.session.regEmpPar);
    f.session.fechaSistema = "20240305";
}

class CloseDayFixture : public testing::Fixture {
public:
    // On the PostgreSQL server of `server` when given.
    explicit CloseDayFixture(const std::string& server = "") : testing::Fixture(server) {
        closeDay(*store);
        closeSession(*this);
    }

    // Box `caja`'s figures as the close screen computes them; throws when a
    // read failed.
    CloseValues values(const std::string& caja = "01", std::vector<std::string> userKeys = {}) {
        return closeValuesOf(*store, session.reg07Par, session.regEmpPar, caja, std::move(userKeys));
    }
};

} // namespace ludramek::close_testing
