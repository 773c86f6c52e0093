// Line dialogs of the order screen: quantity, price, comment, line delete, total discount, product look-ups.
#include "forms/all_forms.h"

namespace ludramek {
void registerLinesForms(FormRegistry& r) {
    (void)r;
}
}
