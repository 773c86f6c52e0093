// frmCierreCaja (FRMCIERRECAJA): closes one cash box, as a partial close
// ("CORTE X") or a total close ("CORTE Z") as its caller asks.
//
// Choosing a box in cmbCaja computes and shows its figures
// (sales/close_values.h) and lists the records a Z close of it may move.
// "Ejecutar" runs the close:
// the checks and the question; the close number from the counters record
// (read, not held); the close report written and printed; the further
// reports the workstation asks for, each built by its report form and
// printed; then an X close sends the fiscal X report, and a Z close asks
// "Desea Borrar Ventas e Inicializar la Caja?" and runs its data steps as
// one unit of work (z_close.h). "Solo Fiscal X" / "Solo Fiscal Z" send the
// fiscal report alone. An X close and the fiscal buttons write no record.
//
// While it is on top, scripts see the box chosen as CAJA-GLOBAL-EXTERNAL and
// the printer of its fiscal reports as IMPRESORA-PARA-CORTESXZ.
#pragma once
#include "app/calls/close.h"
#include "app/form.h"
#include "data/layouts/cajas.h"
#include "sales/close_values.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

class CloseScreen : public Called<CloseCall> {
public:
    CloseScreen();

    const CloseValues& values() const { return values_; }
    // The box chosen (CAJA-GLOBAL-EXTERNAL), the printer of its fiscal
    // reports (IMPRESORA-PARA-CORTESXZ), whether it has a count
    // (EXISTE-REGISTRO).
    KeptItems keptItems() override;

private:
    void opening();
    void chooseBox();
    void show();
    void execute();
    void fiscalOnly(bool x);

    bool isZ() const { return request().kind == CloseCall::Kind::Z; }
    // The close's name, 20 characters ("CORTE Z" and blanks).
    std::string kindText() const;
    // The ending of a run: success message, fiscal Z step, the screen closes.
    void ending(bool initialized);
    // The fiscal Z report step of a Z close (with its own question).
    void fiscalZStep();
    void sendFiscal(bool x);
    // Prints a report file on `printer` (IMPRESORAS); false when the printer
    // cannot print (the run ends).
    bool print(const std::string& windowsFile, const Record& printer);
    bool furtherReports(const Record& printer);

    CloseValues values_;
    Shared<bool> existeRegistro_ = false;   // EXISTE-REGISTRO: the chosen box has a cash count
    Shared<std::optional<std::string>> chosenBox_;   // the box last chosen in cmbCaja
    Record cajaElegida_;      // the chosen box's CAJAS record (or its SERIE box's)
    // IMPRESORA-PARA-CORTESXZ, the printer of the fiscal X/Z reports (two
    // digits): what it held when the screen opened until a box is chosen,
    // then the box's.
    Shared<std::optional<std::string>> fiscalPrinter_;
    std::vector<std::string> userKeys_, userNames_;
    std::array<std::string, 12> printerNames_{};
};

} // namespace ludramek
