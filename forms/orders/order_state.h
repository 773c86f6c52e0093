// The order screen's own data: what its procedures share while the screen is
// open (the order-header area, the table lock's outcome, the touch panel's
// mode, the listing's last line numbers ...). One struct for the screen and
// the line entry, display and invoicing procedures that run on it.
#pragma once
#include "data/layouts/pedidos_t.h"
#include "data/record.h"
#include "data/store.h"
#include <array>
#include <memory>
#include <string>

namespace ludramek {

struct OrderScreenState {
    static constexpr int kPanelButtons = 20;

    // The order-header area (PEDIDOS-T), shared by every procedure of the
    // screen and never cleared as a whole.
    Record header{layout::PEDIDOS_T::def};

    // The table lock: the screen's own connection to BLOQUEO, open with the
    // table's record held from the opening until the screen has closed, and
    // the status its read left (ESTADO-ARCHIVO: "99" refused, "35" no file).
    std::unique_ptr<RecordFile> lock;
    std::string lockStatus = "00";
    // True once the opening found the table held elsewhere or the lock file
    // missing: the screen is closing and must not touch the table's order.
    bool refused = false;

    // PRODUCTOS.CODIGO of the product area: the code the line entry reads
    // (20 characters, as stored).
    std::string productCode = std::string(20, ' ');

    // Touch panel: MODO-PANEL ("GRUPO", "PRODUCTO", "CONTORNO"), RETORNO-PANEL
    // ("SALIR", "QUEDARSE"), and per button GRUPO-BOTON and QUEDARSE-BOTON.
    std::string modoPanel = "GRUPO";
    std::string retornoPanel = "SALIR";
    std::array<std::string, kPanelButtons> grupoBoton{};
    std::array<int, kPanelButtons> quedarseBoton{};

    // Set by the order listing: the number of the last line listed and of the
    // last line of class 0 (0 when none).
    int ultimoRenglon = 0;
    int ultimoRenglonClase0 = 0;

    // The picture of the order list's quantity column: "ZZZ9,999", or the
    // whole-number "ZZZ.ZZZ" at a cash box without decimal quantities.
    std::string quantityPicture = "ZZZ9,999";

    // The next document number last found in CONSECUTIVOS (kept while the
    // program runs; 0 until one was found).
    long long nextNumber = 0;
};

} // namespace ludramek
