// The day every report test prints: company 001 "RESTAURANTE DE PRUEBA",
// RIF J-12345678-9, 5 March 2024 at 22:05:09, and where the golden files lie.
#pragma once
#include "app/session.h"
#include "data/layouts/empresas.h"
#include "forms/testing/fixture.h"

#include <filesystem>

namespace ludramek::testing {

inline const std::filesystem::path kReportGolden = std::filesystem::path(LUDRAMEK_SOURCE) / "forms/reports/golden";

inline void setUpReportDay(Fixture& fx) {
    namespace E = layout::EMPRESAS;
    fx.session.regEmpPar.setText(E::CODIGO, "1");
    fx.session.regEmpPar.setText(E::NOMBRE, "RESTAURANTE DE PRUEBA");
    fx.session.regEmpPar.setText(E::ETIQUETA_RIF, "RIF:");
    fx.session.regEmpPar.setText(E::RIF, "J-12345678-9");
    fx.session.fechaSistema = "20240305";
    fx.clock.set({2024, 3, 5, 22, 5, 9, 0});
}

} // namespace ludramek::testing
