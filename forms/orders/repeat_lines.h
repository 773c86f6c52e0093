// Adding order lines again: by the number typed in FRMREPETIRRENGLON (the
// line's product and quantity), or the last line with one key (its product,
// at the pending quantity). With EMPRESAS.OPCION-RENGLON 1 a whole group is
// repeated: the chosen line (never one of class 1 by number; the last line of
// class 0 with the key) and the lines of class 1 after it, up to the last
// line the order held at the click. Each product goes through the line
// entry as if chosen anew. The caller lists the order and gives the product
// box the focus afterwards.
#pragma once

namespace ludramek {

class Form;
class Runtime;
struct OrderScreenState;

void repeatLineByNumber(Runtime& rt, Form& screen, OrderScreenState& st);
void repeatLastLines(Runtime& rt, Form& screen, OrderScreenState& st);

} // namespace ludramek
