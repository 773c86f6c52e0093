// The figures of one cash box that the close screen shows and the close
// report prints: what the records say the box took in, the money counted,
// the differences, document counts, the summary and the sums per table type
// and per user; and the records a Z close of the box may move, as they were
// read here.
//
// computeCloseValues reads the box's documents, expenses, receivable
// payments, count and audit records and every open order once, holds
// nothing and writes nothing. The Z close moves only the records listed in
// `movable`, and only those still unchanged when it runs: a document paid or
// annulled after the box was chosen waits for the next close.
#pragma once
#include "data/decimal.h"
#include "data/record_read.h"

#include <array>
#include <string>
#include <vector>

namespace ludramek {

class Store;

struct CountAndAmount {
    int count = 0;            // three digits: a 1000th adds up to 000
    Decimal amount{0, 2};
    void add(const Decimal& v);
};

struct TableTypeSums {
    Decimal documentos{0, 2}, subtotal{0, 2}, iva{0, 2}, servicio{0, 2}, total{0, 2};
};

// The records of the box a Z close may move, each as read (whole bytes).
struct MovableRecords {
    std::vector<std::string> documentos;  // FACTURAS-T with a status other than blank or "0"
    std::vector<std::string> gastos;      // GASTOS of the box
    std::vector<std::string> cuentas;     // CUENTASPORCOBRAR payments of the box not yet closed
    std::vector<std::string> auditorias;  // AUDITORIAS of the box but those marked "*"
};

struct CloseValues {
    std::string caja = "00";
    bool computed = false;    // a box has been chosen

    // Valores en computador. efectivo: the cash paid on documents and
    // receivables less the change handed back with them (less the expenses
    // when the box pays them from its cash). A document sent to credit
    // (status "P") took no money: the change and tip its header keeps count
    // nowhere.
    Decimal efectivo{0, 2}, debitos{0, 2}, creditos{0, 2}, bonos{0, 2}, cheques{0, 2}, otros{0, 2},
        divisa1{0, 2}, divisa1Moneda{0, 2}, divisa2{0, 2}, divisa2Moneda{0, 2}, propinas{0, 2}, gastos{0, 2},
        computador{0, 2}, igtf{0, 2};
    // Detalles.
    CountAndAmount anulados, porCobrar, noCobrados, mesasAbiertas, cancelados, cxcCobradas;
    // Resumen.
    Decimal resumenSubtotal{0, 2}, resumenIva{0, 2}, resumenSubtotalIva{0, 2}, resumenMesoneros{0, 2},
        resumenTotal{0, 2};
    std::array<TableTypeSums, 9> tiposMesa{};   // table types 1 to 9
    std::vector<Decimal> ventasUsuario, divisasUsuario;   // parallel to the user table

    // Valores conteo de dinero (the box's CONTEODINERO record, zero without one).
    bool existeConteo = false;
    Decimal contEfectivo{0, 2}, contDebitos{0, 2}, contCreditos{0, 2}, contBonos{0, 2}, contCheques{0, 2},
        contOtros{0, 2}, contDivisas{0, 2} /* valued in local currency */, contTotal{0, 2};
    // Diferencias: counted minus computer.
    Decimal difEfectivo{0, 2}, difDebitos{0, 2}, difCreditos{0, 2}, difBonos{0, 2}, difCheques{0, 2},
        difOtros{0, 2}, difDivisas{0, 2};

    MovableRecords movable;
};

struct CloseInputs {
    std::string caja;                       // "01".."09" (any two digits)
    const Record* reg07 = nullptr;          // this workstation's CAJAS record (switches)
    const Record* empresa = nullptr;        // REG-EMP-PAR
    std::vector<std::string> userKeys;      // USUARIOS.CLAVE of the user table, 12 bytes each
    // The client company's waiters' share typed on the screen (whole percent),
    // applied only when the company is that client.
    int porcentajeTumbarMesonero = 0;
};

// The company whose screen takes the waiters' share off the summary.
bool isPercentageClient(const Record& empresa);

// Computes every figure of `in.caja`. A failed read (a damaged file, a
// record that cannot be read) comes back failed() and the values are not to
// be used.
ReadResult computeCloseValues(Store& store, const CloseInputs& in, CloseValues& out);

} // namespace ludramek
