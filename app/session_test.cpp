#include "app/session.h"

#include "data/layouts/mesas.h"

#include <gtest/gtest.h>

using namespace ludramek;

TEST(Session, StartsSafeToUseBeforeTheStartFormFillsIt) {
    Session s;
    const std::pair<const Record*, size_t> records[] = {
        {&s.regEmpPar, 3422}, {&s.regUsrPar, 643}, {&s.reg07Par, 1209}, {&s.reg08Par, 575},
        {&s.regIvaPar, 537}, {&s.impresoras, 2115}, {&s.clientes, 1056}};
    for (const auto& [rec, length] : records) EXPECT_EQ(rec->bytes().size(), length) << rec->def().name;
    EXPECT_EQ(s.reg08Par.sw(layout::MESAS::PARA_LLEVAR), 0);
    EXPECT_EQ(s.reg08Par.text(layout::MESAS::PARA_LLEVAR), "0");   // numeric fields are zero digits
    EXPECT_EQ(s.fechaSistema.view(), "00000000");
    EXPECT_EQ(s.cajaLectura.view(), "00");
    EXPECT_TRUE(s.campo.blank());
    EXPECT_EQ(s.campo.view().size(), 80u);
    EXPECT_EQ(s.tamanoCampo, 1);
    EXPECT_TRUE(s.mesaLectura.blank());
    EXPECT_TRUE(s.montoVueltoLec.isZero());
    EXPECT_FALSE(s.impresorasFile);
}

TEST(SessionItem, HoldsExactlyItsSizeBlankPadded) {
    Item<5> item;
    item = "SI";
    EXPECT_EQ(item.view(), "SI   ");
    EXPECT_TRUE(item == "SI");
    item = "DEMASIADO";
    EXPECT_EQ(item.view(), "DEMAS");
}
