// Two small reads of the order screen: the next document number of this
// cash box (shown beside "Próx. Doc.:"), and the table's order header read
// again into the screen's header area.
#pragma once

namespace ludramek {

class Form;
class Runtime;
struct OrderScreenState;

// BUSCACONSECUTIVO: "<cash box>-<8 digits>" in lblProximoDocumento from the
// cash box's counter in CONSECUTIVOS "01" (input only, nothing held). A
// missing counters record shows "Tabla consecutivos no existe!" and the
// number found last (eight zeros before any) stays; so does it at a cash box
// outside 01 to 09.
void showNextNumber(Runtime& rt, Form& screen, OrderScreenState& st);

// REVISAEXISTEPEDIDO: the header of the screen's table into st.header; a table
// without one leaves the area with a zero total and a blank customer. False,
// after telling it, when the header could not be read: the area stays as it
// was.
bool reReadHeader(Runtime& rt, OrderScreenState& st);

} // namespace ludramek
