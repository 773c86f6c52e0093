#include "sales/z_close.h"
#include <algorithm>
#include "data/layouts/cierres.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/gastos_h.h"
#include "data/layouts/historico_r.h"
#include "data/layouts/historico_t.h"
#include "data/record_read.h"
#include "data/store.h"
#include "sales/close_fields.h"
#include "data/layouts/auditorias.h"
#include "data/layouts/conteodinero.h"
#include "data/layouts/cuentasporcobrar.h"
#include "data/layouts/gastos.h"

#include <map>
#include <memory>

namespace ludramek {

namespace T = layout::FACTURAS_T;
namespace R = layout::FACTURAS_R;
namespace CI = layout::CIERRES;
namespace GH = layout::GASTOS_H;
namespace CO = layout::CONSECUTIVOS;
namespace G = layout::GASTOS;
namespace CX = layout::CUENTASPORCOBRAR;

long long nextCloseNumber(long long number) { return number >= 99999999 ? 1 : number + 1; }
long long closeNumberOf(long long counter) { return counter == 0 ? 1 : counter; }

namespace {

const std::string kNotDone = nothingKept("El cierre no se realizó.");
// Documents held, read and moved together.
constexpr size_t kDocumentsTogether = 256;

class ZClose {
public:
    ZClose(Store& store, const ZCloseRequest& req) : store_(store), req_(req) {}

    ZCloseResult run() {
        for (const FileDef* def : {&T::def, &R::def, &layout::HISTORICO_T::def, &layout::HISTORICO_R::def,
                                   &CI::def, &layout::GASTOS::def, &GH::def, &layout::CUENTASPORCOBRAR::def,
                                   &layout::CONTEODINERO::def, &layout::AUDITORIAS::def, &CO::def})
            files_.push_back(store_.connect(*def));
        // The close's own files are made on the first close of an installation.
        for (const FileDef* def : {&layout::HISTORICO_T::def, &layout::HISTORICO_R::def, &CI::def, &GH::def})
            if (const ReadResult made = ensureFile(store_, *def); made.failed()) {
                failed(made, "Problemas al crear " + def->name + "!");
                return result_;
            }

        // No step of the close branches on the status of a change (any
        // failure ends it), so on a server its changes go without waiting
        // for their answers: a failure among them fails the commit.
        auto [work, failure] = beginWork(store_, {.durability = Durability::Synced, .answers = Answers::AtCommit, .ownPart = kNotDone});
        if (!work) {
            stop(failure);
            return result_;
        }
        if (!opened()) return result_;
        if (!counters() || !documents() || !closeRecord() || !expenses() || !receivables() || !count() ||
            !audits())
            return result_;
        if (!work->commit()) {
            failed(*work, "Problemas al grabar el cierre en los archivos!");
            return result_;
        }
        for (auto& f : files_) f->close();
        result_.done = true;
        return result_;
    }

private:
    RecordFile& file(const FileDef& def) {
        for (auto& f : files_)
            if (&f->def() == &def) return *f;
        throw std::logic_error("file not connected: " + def.name);
    }

    // Every file open: one that is not there has nothing to move (the
    // steps pass over it), one that cannot be opened ends the close.
    bool opened() {
        for (auto& f : files_) {
            f->open(OpenMode::InputOutput);
            if (!f->ok() && f->status() != fs_status::FILE_MISSING)
                return heldOrFailed(*f, "Problemas al abrir " + f->def().name + "!");
        }
        return true;
    }

    bool stop(std::string message) {
        result_.message = std::move(message);
        return false;
    }
    // The close's own reason to stop.
    bool fail(const std::string& own) { return stop(own + " " + kNotDone); }
    // A failure of `failing` (a file, a read, the unit): a store fault by its
    // cause, anything else as `own`. A change sent earlier without waiting
    // whose record was there already ("22") is told, whatever operation
    // heard of it, as that change tells it on one machine.
    template <class Failing>
    bool failed(const Failing& failing, const std::string& own) {
        if (const auto change = changeWords_.find(duplicateOf(failing)); change != changeWords_.end())
            return fail(change->second);
        return stop(failureMessage(failing, own + " " + kNotDone, kNotDone));
    }
    // The file of the change whose record was there already, when that is
    // what a failure met ("" otherwise).
    static std::string duplicateOf(const ReadResult& r) {
        return r.outcome == ReadOutcome::Damaged && r.fault == StoreFault::Duplicate ? r.fileName : "";
    }
    static std::string duplicateOf(const RecordFile& f) { return duplicateOf(readResultOf(f)); }
    static std::string duplicateOf(const UnitOfWork& work) {
        return work.fault() == StoreFault::Duplicate ? work.faultSubject() : "";
    }
    bool heldOrFailed(const RecordFile& f, const std::string& whenFailed) {
        if (f.locked()) return fail("Registro de " + f.def().name + " en uso en otra estación!");
        return failed(f, whenFailed);
    }
    // After a change of `f`: true when it answered "00"; else the close
    // stops, told `whenFailed`, the words the change's failure is told by
    // also when it is heard later.
    bool changed(const RecordFile& f, const std::string& whenFailed) {
        changeWords_[f.def().name] = whenFailed;
        return f.ok() || heldOrFailed(f, whenFailed);
    }

    // Reads the record listed as `listed` again, held. True when it is there
    // and unchanged; a record held elsewhere or a failed read fails the close.
    bool stillAsListed(RecordFile& f, Record& rec, const std::string& listed, bool& ok) {
        rec.assign(listed);
        f.read(rec);
        ok = true;
        if (f.status() == fs_status::NOT_FOUND) return false;
        if (!f.ok()) {
            ok = heldOrFailed(f, "Problemas al leer " + f.def().name + "!");
            return false;
        }
        return rec.bytes() == listed;
    }

    bool counters() {
        RecordFile& f = file(CO::def);
        counters_ = Record(CO::def);
        counters_.setText(CO::CLAVE, "01");
        if (!f.isOpen()) return failed(f, "Tabla consecutivos no existe!");
        f.read(counters_);
        if (f.status() == fs_status::NOT_FOUND)
            return fail("Tabla consecutivos no existe!");
        if (!f.ok()) return heldOrFailed(f, "Problemas al leer consecutivos!");
        const int box = std::stoi(req_.caja);
        const Field& counter = CO::CONTADOR_CIERRE[size_t(box - 1)];
        const long long number = std::stoll(req_.numeroCierre);
        if (closeNumberOf(counters_.num(counter).toInt()) != number)
            return fail("El número de cierre " + req_.numeroCierre + " ya fue tomado por otro cierre!");
        counters_.setNum(counter, nextCloseNumber(number));
        if (req_.reiniciaConsecutivos)
            for (const Field& c : CO::CONTADOR_CIERRE) counters_.setNum(c, 1);
        if (req_.reiniciaComandas) {
            for (const Field& c : CO::CONTADOR_COMANDAS) counters_.setNum(c, 1);
            for (const Field& c : CO::CONTADOR_COMANDAS_ALTAS) counters_.setNum(c, 1);
        }
        f.rewrite(counters_);
        return changed(f, "Problemas al actualizar consecutivos!");
    }

    // The documents go a batch at a time: their headers are held and read
    // together, their copies written together, the headers deleted together
    // and their lines moved together (on a server a statement each, whatever
    // the batch's documents). A batch's holds go once it is dealt with: no
    // other workstation can change anything until the unit ends, and a
    // connection holding thousands of records makes every further hold
    // slower (and a server keeps room for only so many).
    bool documents() {
        const std::vector<std::string>& listed = req_.movable->documentos;
        for (size_t from = 0; from < listed.size(); from += kDocumentsTogether)
            if (!documents(listed.begin() + std::ptrdiff_t(from),
                           listed.begin() + std::ptrdiff_t(std::min(listed.size(), from + kDocumentsTogether))))
                return false;
        return true;
    }
    using Listed = std::vector<std::string>::const_iterator;
    bool documents(Listed first, Listed last) {
        RecordFile& headers = file(T::def);
        headers.unlock();
        readAhead(headers, first, last);
        std::vector<Record> copies;
        std::vector<RecordFile::KeyRange> moved, lines;
        Record doc(T::def);
        for (Listed listed = first; listed != last; ++listed) {
            bool ok = true;
            if (!stillAsListed(headers, doc, *listed, ok)) {
                if (!ok) return false;
                ++result_.documentsLeft;
                continue;
            }
            const std::string numero(doc.text(T::DOCUMENTO));
            if (result_.documentsMoved++ == 0) {
                desde_ = numero;
                fechaPrimerDocumento_ = doc.num(T::FECHA);
            }
            hasta_ = numero;
            if (doc.text(T::ESTADO) == "C") monto_ = (monto_ + doc.num(T::TOTAL)).abs();
            if (!req_.sinHistorico) copies.push_back(historyCopy(doc));
            moved.push_back({doc, doc});
            lines.push_back(linesOf(numero));
        }
        if (moved.empty()) return true;
        RecordFile& history = file(layout::HISTORICO_T::def);
        if (!copies.empty()) {
            history.writeEach(copies);
            if (!changed(history, "Problemas al grabar en histórico títulos!")) return false;
        }
        headers.moveRanges(moved, {});
        return changed(headers, "Problemas al eliminar facturas títulos!") && moveLines(lines);
    }

    // The records listed, held and read together ahead of the reads that
    // check them one by one (which tell anything it met).
    static void readAhead(RecordFile& f, Listed first, Listed last) {
        std::vector<Record> recs;
        for (Listed listed = first; listed != last; ++listed) recs.emplace_back(f.def(), *listed);
        f.prefetch(recs);
    }

    // A document's header as history keeps it.
    Record historyCopy(const Record& doc) const {
        Record copy(layout::HISTORICO_T::def, std::string(doc.bytes()));
        copy.setText(T::NUMERO_CIERRE, req_.numeroCierre);
        if (req_.fechaPrimerDocumento)
            for (const Field* f : {&T::FECHA, &T::FECHA_MESONERO, &T::FECHA_MESA, &T::FECHA_CLIENTE})
                copy.setNum(*f, fechaPrimerDocumento_);
        return copy;
    }

    // The key range of a document's lines.
    static RecordFile::KeyRange linesOf(const std::string& numero) {
        Record first(R::def), last(R::def);
        first.setText(R::DOCUMENTO, numero);
        first.put(R::RENGLON.offset, std::string(size_t(R::RENGLON.length), '\x00'));
        last.setText(R::DOCUMENTO, numero);
        last.put(R::RENGLON.offset, std::string(size_t(R::RENGLON.length), '\xFF'));
        return {first, last};
    }

    // The documents' lines go to history (unless the close keeps none) and
    // out of the lines file as a whole, by their key ranges; the move is
    // refused while another workstation holds one of them.
    bool moveLines(const std::vector<RecordFile::KeyRange>& ranges) {
        RecordFile& lines = file(R::def);
        if (!lines.isOpen() || ranges.empty()) return true;
        lines.moveRanges(ranges, {.copyTo = req_.sinHistorico ? nullptr : &file(layout::HISTORICO_R::def)});
        return changed(lines, req_.sinHistorico ? "Problemas al eliminar facturas títulos!"
                                                : "Problemas al grabar en histórico renglones!");
    }

    bool closeRecord() {
        Record c(CI::def);
        c.setText(CI::CAJA, req_.caja);
        c.setText(CI::FECHA, req_.fechaCierre);
        c.setText(CI::NUMERO_CIERRE, req_.numeroCierre);
        c.setText(CI::HORA, req_.horaCierre);
        c.setText(CI::DOCUMENTO_DESDE, desde_);
        c.setText(CI::DOCUMENTO_HASTA, hasta_);
        c.setText(CI::USUARIO, req_.usuario);
        c.setNum(CI::MONTO, monto_);
        RecordFile& f = file(CI::def);
        f.write(c);
        return changed(f, "Problemas al grabar cierres!");
    }

    bool expenses() {
        RecordFile& f = file(layout::GASTOS::def);
        RecordFile& history = file(GH::def);
        readAhead(f, req_.movable->gastos.begin(), req_.movable->gastos.end());
        Record g(layout::GASTOS::def);
        for (const std::string& listed : req_.movable->gastos) {
            bool ok = true;
            if (!stillAsListed(f, g, listed, ok)) {
                if (!ok) return false;
                continue;
            }
            Record h(GH::def);
            h.setNum(GH::ESTATUS, (g.text(G::ESTATUS)[0] & 0x0F) % 10);
            h.setText(GH::FECHA, req_.fechaSistema);
            h.setText(GH::CAJA, g.text(G::CAJA));
            h.setText(GH::HORA, g.text(G::HORA));
            h.setText(GH::CONCEPTO, g.text(G::CONCEPTO));
            h.put(GH::MONTO.offset, g.text(G::MONTO));   // byte for byte, sign and all
            h.setText(GH::USUARIO, g.text(G::USUARIO));
            history.write(h);
            if (!changed(history, "Problemas al grabar gastos históricos!")) return false;
            f.remove(g);
            if (!changed(f, "Problemas al eliminar gastos!")) return false;
        }
        return true;
    }

    bool receivables() {
        RecordFile& f = file(layout::CUENTASPORCOBRAR::def);
        readAhead(f, req_.movable->cuentas.begin(), req_.movable->cuentas.end());
        Record m(layout::CUENTASPORCOBRAR::def);
        for (const std::string& listed : req_.movable->cuentas) {
            bool ok = true;
            if (!stillAsListed(f, m, listed, ok)) {
                if (!ok) return false;
                continue;
            }
            m.setText(CX::NUMERO_CIERRE, req_.numeroCierre);
            f.rewrite(m);
            if (!changed(f, "Problemas al grabar Cuetas x Cobrar!")) return false;
        }
        return true;
    }

    bool count() {
        RecordFile& f = file(layout::CONTEODINERO::def);
        Record c(layout::CONTEODINERO::def);
        c.setText(layout::CONTEODINERO::CAJA, req_.caja);
        if (!f.isOpen()) return true;   // no count was ever saved
        f.read(c);
        if (f.status() == fs_status::NOT_FOUND) return true;
        if (!f.ok()) return heldOrFailed(f, "Problemas al leer conteo dinero!");
        f.remove(c);
        return changed(f, "Problemas al eliminar conteo dinero!");
    }

    bool audits() {
        if (!req_.borraAuditorias) return true;
        RecordFile& f = file(layout::AUDITORIAS::def);
        Record a(layout::AUDITORIAS::def);
        for (const std::string& listed : req_.movable->auditorias) {
            bool ok = true;
            if (!stillAsListed(f, a, listed, ok)) {
                if (!ok) return false;
                continue;
            }
            f.remove(a);
            if (!changed(f, "Problemas al eliminar auditorias!")) return false;
        }
        return true;
    }

    Store& store_;
    const ZCloseRequest& req_;
    std::vector<std::unique_ptr<RecordFile>> files_;
    Record counters_;
    std::string desde_ = "0000000000", hasta_ = "0000000000";
    Decimal monto_{0, 2};
    Decimal fechaPrimerDocumento_;
    ZCloseResult result_;
    std::map<std::string, std::string> changeWords_;   // by file: what its change's failure tells
};

} // namespace

ZCloseResult runZClose(Store& store, const ZCloseRequest& request) {
    static const MovableRecords none;
    ZCloseRequest req = request;
    if (!req.movable) req.movable = &none;
    return ZClose(store, req).run();
}

} // namespace ludramek
