#include "forms/all_forms.h"
#include "forms/orders/order_screen.h"

namespace ludramek {
void registerOrdersForms(FormRegistry& r) {
    r.add("FRMPEDIDOS", makeOrderScreen);
}
}
