// Every declared layout holds together: fields and keys inside their records,
// no two fields over the same byte unless one is a declared overlay, field
// names unique per file.
#include "data/layouts/consecutivos.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/productos.h"
#include "data/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace ludramek {
namespace {

// Only these two kinds hold digits; checkShape lets them alone have decimals, so a Text or Binary
// field must declare 0.
bool isNumeric(FieldKind k) { return k == FieldKind::Unsigned || k == FieldKind::Signed; }

std::string where(const FileDef& def, const Field& f) {
    return def.name + "." + f.name + " (" + std::to_string(f.offset) + "+" + std::to_string(f.length) + ")";
}

// Each field covers offset up to, but not including, offset + length, so neighbours that merely
// touch do not overlap: 0+1 and 1+20 give 1 < 1, which is false.
bool overlap(const Field& a, const Field& b) {
    return a.offset < b.offset + b.length && b.offset < a.offset + a.length;
}

TEST(Layouts, FieldsAndKeysLieInsideTheirRecordsAndOverlapOnlyWhereDeclared) {
    std::set<std::string> fileNames;
    for (const FileDef* def : allFileDefs()) {
        SCOPED_TRACE(def->name);
        EXPECT_TRUE(fileNames.insert(def->name).second) << "declared twice";
        // An ASSERT leaves the whole test, so the layouts after this one go unchecked in that run;
        // a failed EXPECT only records the failure and the loop goes on.
        ASSERT_GT(def->recordLength, 0);

        std::set<std::string> names;
        // Fields and overlays go through the same name set, so an overlay cannot take the name of
        // a field of its own file either.
        auto checkShape = [&](const Field& f) {
            EXPECT_TRUE(names.insert(f.name).second) << where(*def, f) << ": name used twice";
            EXPECT_GE(f.offset, 0) << where(*def, f);
            EXPECT_GT(f.length, 0) << where(*def, f);
            EXPECT_LE(f.offset + f.length, def->recordLength) << where(*def, f) << ": outside the record";
            if (isNumeric(f.kind)) {
                EXPECT_LE(f.decimals, f.length) << where(*def, f);
                EXPECT_LE(f.length, 36) << where(*def, f) << ": more digits than a decimal holds";
            } else {
                EXPECT_EQ(f.decimals, 0) << where(*def, f) << ": decimals on a field without digits";
            }
        };
        for (const Field* f : def->fields) checkShape(*f);
        for (const Field* f : def->overlays) checkShape(*f);

        // Sorted as a copy, since a definition may list its fields in another order. Comparing
        // neighbours is enough: with positive lengths, if two fields share a byte, the earlier one
        // also overlaps the field right after it in offset order.
        std::vector<const Field*> byOffset = def->fields;
        std::sort(byOffset.begin(), byOffset.end(),
                  [](const Field* a, const Field* b) { return a->offset < b->offset; });
        for (size_t i = 1; i < byOffset.size(); ++i)
            EXPECT_FALSE(overlap(*byOffset[i - 1], *byOffset[i]))
                << where(*def, *byOffset[i - 1]) << " and " << where(*def, *byOffset[i])
                << " share bytes: declare one of them as an overlay";
        // An overlay that lies over no field would be a plain field.
        for (const Field* o : def->overlays)
            EXPECT_TRUE(std::any_of(def->fields.begin(), def->fields.end(),
                                    [&](const Field* f) { return overlap(*o, *f); }))
                << where(*def, *o) << ": an overlay over no field";

        // Has to stop here when there are no keys, because the next line reads keys[0].
        ASSERT_FALSE(def->keys.empty());
        EXPECT_FALSE(def->keys[0].duplicates) << "the primary key allows duplicates";
        for (const Key& k : def->keys) {
            // A key may be split over several places in the record; its first piece and the extra
            // ones are checked alike.
            std::vector<std::pair<int, int>> pieces{{k.offset, k.length}};
            pieces.insert(pieces.end(), k.extraPieces.begin(), k.extraPieces.end());
            for (auto [off, len] : pieces) {
                // Byte 0 (status, deactivated flag) lies outside every key.
                EXPECT_GE(off, 1) << "key piece " << off << "+" << len;
                EXPECT_GT(len, 0) << "key piece " << off << "+" << len;
                EXPECT_LE(off + len, def->recordLength) << "key piece " << off << "+" << len << ": outside the record";
            }
        }
    }
}

TEST(Layouts, RepeatedFieldsAreNumberedFromOneAtTheirStride) {
    namespace C = layout::CONSECUTIVOS;
    namespace P = layout::PRODUCTOS;
    EXPECT_STREQ(C::CONTADOR_DOCUMENTOS[0].name, "CONTADOR-DOCUMENTOS-1");
    EXPECT_STREQ(C::CONTADOR_COMANDAS[11].name, "CONTADOR-COMANDAS-12");
    // Element 8 is entry 9, so eight strides of 8 bytes follow the first entry: 3 + 64 = 67.
    EXPECT_EQ(C::CONTADOR_DOCUMENTOS[8].offset, 3 + 8 * 8);
    EXPECT_EQ(C::CONTADOR_COMANDAS[11].offset, 147 + 8 * 11);
    EXPECT_EQ(P::RECETA_CANTIDAD[19].offset, 677 + 7 * 19);
    // Compares addresses: the lookup by name must return the very Field object of the array, not
    // an equal copy.
    EXPECT_EQ(C::def.field("CONTADOR-CIERRE-9"), &C::CONTADOR_CIERRE[8]);
    EXPECT_EQ(layout::FACTURAS_T::PAGO.MONTO[9].offset, 186 + 40 * 9 + 24);
    EXPECT_STREQ(layout::PEDIDOS_T::PAGO.PORCENTAJE_IGTF[9].name, "PAGO-PORCENTAJE-IGTF-10");
}

// An invoice line holds the order line's bytes 72 to 208 and 217 to 272, 41
// bytes further on, under the same names.
TEST(Layouts, InvoiceLinesCarryTheOrderLineFieldsFortyOneBytesOn) {
    int carried = 0;
    for (const Field* f : layout::PEDIDOS_R::def.fields) {
        const int end = f->offset + f->length;
        // The ends are exclusive, so a field must lie wholly in one range: CONTORNO (272+1) ends
        // at 273 and counts, HORA-PRINCIPAL (273+8) is skipped. The overlay MOTIVO is not in
        // fields and is never visited.
        if (!((f->offset >= 72 && end <= 209) || (f->offset >= 217 && end <= 273))) continue;
        SCOPED_TRACE(f->name);
        const Field* g = layout::FACTURAS_R::def.field(f->name);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->offset, f->offset + 41);
        EXPECT_EQ(g->length, f->length);
        EXPECT_EQ(g->kind, f->kind);
        EXPECT_EQ(g->decimals, f->decimals);
        ++carried;
    }
    // Fifteen fields in the first range and five in the second; without the count, a loop that
    // skipped everything would pass.
    EXPECT_EQ(carried, 20);
}

// One entry is 1 + 3 + 1 + 6 + 26 + 3 = 40 characters, ten of them 400. The closing blanks are the
// two of the fiscal code and the spare byte.
TEST(Layouts, AClearedHeaderHoldsClearedPaymentEntries) {
    // Kind "0", form "000", IGTF flag "0", percentage "000000", two amounts
    // of 13 zeros, three blanks.
    std::string entry = "0" "000" "0" "000000" + std::string(26, '0') + "   ";
    std::string table;
    for (int i = 0; i < layout::kPaymentEntries; ++i) table += entry;
    Record order(layout::PEDIDOS_T::def);
    EXPECT_EQ(order.text(layout::PEDIDOS_T::PAGOS), table);
    Record invoice(layout::FACTURAS_T::def);
    EXPECT_EQ(invoice.text(layout::FACTURAS_T::PAGOS), table);
    EXPECT_EQ(invoice.at(701, 1), "0");
}

} // namespace
} // namespace ludramek
