// Shared pieces of the cash count and expenses tests: the company, the
// report folder, golden files.
#pragma once
#include "data/layouts/empresas.h"
#include "data/testing/golden.h"
#include "forms/testing/fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace ludramek::cashtest {

namespace fs = std::filesystem;

inline const fs::path kGolden = fs::path(LUDRAMEK_SOURCE) / "forms/cashcount/golden";
using testing::readBytes;

// The company the reports head with, today's date, and the report folder.
inline void company(testing::Fixture& f) {
    namespace E = layout::EMPRESAS;
    Record& e = f.session.regEmpPar;
    e.setText(E::CODIGO, "1");
    e.setText(E::NOMBRE, "RESTAURANT LA ESQUINA DEL SABOR, C.A. SUCURSAL");
    e.setText(E::RIF, "J-12345678-9");
    e.setText(E::ETIQUETA_RIF, "RIF");
    e.setNum(E::FACTOR_DIVISA_1, Decimal(3550, 2));
    f.session.fechaSistema = "20240305";
    fs::create_directories(f.dir / "REPORTES");
}

// A written report against its golden file (forms/cashcount/golden/).
inline ::testing::AssertionResult isGolden(const fs::path& written, const std::string& golden) {
    return testing::matchesGolden(kGolden / golden, readBytes(written));
}

} // namespace ludramek::cashtest
