// Until invoicing is in: the invoice button leaves the order as it is.
#include "forms/orders/order_procedures.h"

namespace ludramek {

InvoiceOutcome invoiceOrder(Runtime&, Form&, OrderScreenState&) { return InvoiceOutcome::Stay; }

} // namespace ludramek
