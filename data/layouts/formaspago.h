// FORMASPAGO: payment forms, maintained outside the system and only read
// here. The payment screen gives the n-th record in code order to its n-th
// payment slot and copies its kind, IGTF switch and percentage and fiscal
// code into the slot's payment entry of the document being paid.
#pragma once
#include "data/record.h"

namespace ludramek::layout::FORMASPAGO {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};                  // not read: no form is skipped for it
inline constexpr Field CODIGO{"CODIGO", 1, 3, K::Unsigned};       // primary key
inline constexpr Field NOMBRE{"NOMBRE", 4, 30};                   // alternate key; the slot button's caption
inline constexpr Field PORCENTAJE_IGTF{"PORCENTAJE-IGTF", 39, 5, K::Unsigned, 2};
// 1 cash, 2 cheque, 3 debit card, 4 credit card, 5 voucher, 6 other,
// 7 foreign currency 1, 8 foreign currency 2.
inline constexpr Field TIPO_PAGO{"TIPO-PAGO", 44, 1, K::Unsigned};
inline constexpr Field APLICA_IGTF{"APLICA-IGTF", 45, 1, K::Unsigned};  // 1 = IGTF charged on it
// The form's code for the fiscal printer (text, sent with the payment).
inline constexpr Field CODIGO_FISCAL{"CODIGO-FISCAL", 46, 2};
inline const FileDef def{"FORMASPAGO", 544, {{1, 3}, {4, 30, true}},
                         {&ESTATUS, &CODIGO, &NOMBRE, &PORCENTAJE_IGTF, &TIPO_PAGO, &APLICA_IGTF, &CODIGO_FISCAL}};
} // namespace ludramek::layout::FORMASPAGO
